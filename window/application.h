#pragma once

class QStyle;
struct ProgramLayout;

// The windows' style, its controls drawn `zoom` times their designed size; the caller owns it.
QStyle* NewWindowStyle(double zoom = 1.0);

// Sets the application's look as the windows expect it: the style, and the 8-point
// "MS Sans Serif" at 11 pixels, through a face with Cyrillic where it is missing.
void SetUpApplication();

// The whole program: application, its one window, the event loop.
int RunProgram(int argc, char** argv, const ProgramLayout& layout);
