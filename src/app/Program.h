// The main block: start-up in its fixed order, the main loop, shutdown.
#pragma once

#include "app/Options.h"

namespace vt {

// Plays the show (on the terminal, or offline into a recording and
// pictures) and returns the exit status. Start-up failures that stop the
// show end the process through HaltDemo; other failures raise. An offline
// run cut by a signal ends by that signal once its outputs are written.
int RunProgram(const TOptions& options);

}  // namespace vt
