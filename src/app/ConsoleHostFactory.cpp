// The hosts of the program and what each needs around it.
#include "app/ConsoleHostFactory.h"

#include <csignal>

#include "console/TerminalHost.h"

namespace vt {

namespace {

// The signal that stopped the offline run, 0 while none has.
volatile std::sig_atomic_t gStopRequested = 0;

void OnStopSignal(int sig) { gStopRequested = sig; }

// Offline runs have no terminal whose host would take the signals. A
// signal the program was started with ignored (SIGHUP under nohup) stays
// ignored.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

// Closes the recording when the run is over.
class TRecordingCloser final : public TStepObserver {
 public:
  explicit TRecordingCloser(TRecordingHost& host) : Host_(host) {}
  void AfterUpdate(std::int64_t) override {}
  void Finish(const TRunEnd&) override { Host_.Close(); }

 private:
  TRecordingHost& Host_;
};

TProgramHost MakeTerminalHost(TColorMode colorMode, TCellMode cells) {
  TTerminalHostSettings settings;
  settings.ColorMode = colorMode;
  settings.Cells = cells;
  TProgramHost made;
  made.Host = std::make_unique<TTerminalHost>(settings);
  return made;
}

TProgramHost MakeRecordingHost(const TOptions& options, TColorMode colorMode, const std::string& castTitle) {
  // Static: the recording host reads it until the console is freed, which
  // after an error happens in main, once the main block has returned.
  static TVirtualClock offlineClock;
  SetSystemClock(&offlineClock);
  TRecordingHostSettings settings;
  settings.ColorMode = colorMode;
  settings.Cells = options.Cells;
  settings.RecordFile = options.RecordFile;
  settings.CastTitle = castTitle;
  auto recording = std::make_unique<TRecordingHost>(offlineClock, settings);
  recording->SetStopFlag(&gStopRequested);
  CatchStopSignals();
  TProgramHost made;
  made.StepClock = &offlineClock;
  made.Recorder = recording.get();
  made.Observers.push_back(std::make_unique<TRecordingCloser>(*recording));
  made.Host = std::move(recording);
  return made;
}

}  // namespace

int OfflineStopSignal() { return gStopRequested; }

TColorMode ColorModeFor(std::optional<TColorMode> forced, std::string_view colorterm) {
  if (forced) return *forced;
  return AutoColorMode(colorterm);
}

TProgramHost MakeConsoleHost(const TOptions& options, TColorMode colorMode, const std::string& castTitle) {
  if (options.Offline()) return MakeRecordingHost(options, colorMode, castTitle);
  return MakeTerminalHost(colorMode, options.Cells);
}

}  // namespace vt
