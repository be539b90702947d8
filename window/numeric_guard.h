#pragma once

// Call before a run that follows drawing: clears the upper halves of the x86 vector
// registers that Qt's wide vector drawing code can leave dirty. Left dirty, they make every
// scalar instruction of the run pay a transition cost (measured: a run of 20 half-periods
// slowed from 0.3 to 1 ms after a paint). Does nothing on other processors.
void BeforeNumericWork();
