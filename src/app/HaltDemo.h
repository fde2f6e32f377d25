// The program's global objects and the stop routine used when start-up
// cannot go on, a failure: it ends the process with exit status 1. Both
// globals are empty until created.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/WinConsole.h"
#include "music/MusicSystem.h"

namespace vt {

// The console: created first in the main block, freed last.
extern std::unique_ptr<TWinConsole> Console;

// The soundtrack: created after the timer, freed before the console.
extern std::unique_ptr<TMusicSystem> Music;

// A line for standard error once the terminal has been given back (a hint
// after a failed start); printed by HaltDemo.
void SetExitHint(std::string hint);

// Where HaltDemo writes the console's text (the stop message) as plain
// lines: standard error for offline runs, which have no terminal to leave
// it on. Null (the default): nowhere, the terminal shows it.
void SetStopTextOut(std::FILE* out);

// Writes the console's text to the stop text's stream (when there is one),
// frees the music (when there is any), then the console (which gives the
// terminal back with the stop message readable; offline it removes the
// unfinished recording), prints the exit hint, then ends the process with
// exit status 1.
[[noreturn]] void HaltDemo();

// Frees the music, then the console. What HaltDemo and the normal shutdown
// do before the process ends; also used to give the terminal back before an
// error report.
void FreeGlobals();

}  // namespace vt
