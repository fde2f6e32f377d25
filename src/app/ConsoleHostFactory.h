// The console host the command line asks for: the terminal, or for offline
// runs the recording host on a virtual clock. Each kind of host is one
// function of the factory; the program only sees what they make.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/StepObserver.h"
#include "console/ConsoleHost.h"
#include "console/TerminalEncoder.h"
#include "console/recording/RecordingHost.h"
#include "platform/Clock.h"

namespace vt {

// The colour mode --colors forces, or the one COLORTERM (empty when unset)
// chooses.
TColorMode ColorModeFor(std::optional<TColorMode> forced, std::string_view colorterm);

struct TProgramHost {
  std::unique_ptr<TConsoleHost> Host;  // for the console
  // Offline runs: the clock the main loop moves one process step per update
  // (it outlives the console), and the recorded terminal the extras take
  // their pictures and times from. Both null on the terminal.
  TVirtualClock* StepClock = nullptr;
  TRecordingHost* Recorder = nullptr;
  // What the host itself does at the end, before any extra finishes: the
  // recording's close, so an unwritable recording is the error reported.
  TStepObservers Observers;
};

// Makes the host, presenting the cells as options.Cells asks. Offline: the system clock becomes the virtual clock, and
// an interrupt, SIGTERM or SIGHUP ends the run like Escape (a second one
// kills as usual), so the recording is complete; one the program was
// started with ignored stays ignored. Raises as the host's constructor does.
TProgramHost MakeConsoleHost(const TOptions& options, TColorMode colorMode, const std::string& castTitle);

// The signal that ended an offline run early (the run is cut, not a
// success), 0 if none did.
int OfflineStopSignal();

}  // namespace vt
