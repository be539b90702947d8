#pragma once

#include "run/texts.h"

class QStyle;
struct ProgramEntry;
struct ProgramLayout;

// The windows' style, its controls drawn `zoom` times their designed size; the caller owns it.
QStyle* NewWindowStyle(double zoom = 1.0);

// Sets the application's look as the windows expect it: the style, and the 8-point
// "MS Sans Serif" at 11 pixels, through a face with Cyrillic where it is missing.
void SetUpApplication();

// Qt's own texts (the file dialog, the standard buttons) in a language, from the
// translations Qt is installed with; English, Qt's own, where it has none.
void UseQtTranslations(Lang lang);

// The whole program: application, its one window, the event loop. An argument is a teacher's
// link (a whole address, "pontel.html#…", "#…" or "lang=en"), whose setting the window opens;
// the window's language is the one it names, else the user's. --help (-h) and --version print
// the usage in that language or the version, and end without a window.
int RunProgram(int argc, char** argv, const ProgramEntry& program);
