// The main block. Start-up order: archive opened, generator seed, console,
// "Loading...", archive check, sequencer, timer, music; then the main loop;
// then the timer, the music and the console are freed in that order.
#include "app/Program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/HaltDemo.h"
#include "app/MainLoop.h"
#include "app/OfflinePictures.h"
#include "app/SoundtrackTaker.h"
#include "base/Random.h"
#include "console/TerminalHost.h"
#include "console/recording/RecordingHost.h"
#include "parts/ShowParts.h"
#include "platform/Clock.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"
#include "sequencing/Timing.h"

namespace vt {

namespace {

constexpr const char* kDefaultTitleText = "Vorthalune";

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) { g_stopRequested = 1; }

// Offline runs have no terminal whose host would take the signals: an
// interrupt ends the run like Escape, so the recording is complete. A
// second one kills as usual.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// A forced mode, or the one COLORTERM chooses.
TColorMode ColorModeFor(std::optional<TColorMode> forced) {
  if (forced) return *forced;
  const char* colorterm = std::getenv("COLORTERM");
  return ChooseColorMode("auto", colorterm ? colorterm : "").value_or(TColorMode::cmAnsi16);
}

// What an offline run writes besides the recording, each after every update
// and once at the end. Made where the music starts, so the soundtrack starts
// there too.
void AddOfflineExtras(TStepObservers& extras, const TOptions& o, const TRecordingHost& recorder, const TDemoMain& demo) {
  const auto add = [&extras](std::unique_ptr<TStepObserver> extra) { extras.push_back(std::move(extra)); };
  if (!o.AudioOutFile.empty()) add(std::make_unique<TSoundtrackTaker>(o.AudioOutFile, recorder));
  if (!o.ScreenshotDir.empty()) add(std::make_unique<TScreenshotter>(o.ScreenshotDir, o.Every, recorder));
  if (!o.ContactSheetFile.empty()) {
    add(std::make_unique<TContactSheetTaker>(o.ContactSheetFile, o.Every, o.SheetColumns, o.SheetScale, recorder, demo));
  }
}

}  // namespace

int RunProgram(const TOptions& options) {
  // The part unit's initialisation: the archive is opened before the main
  // block proper; the check comes after "Loading...".
  InitDemoFx();

  const std::string titleText = options.Title.value_or(kDefaultTitleText);
  const TColorMode colorMode = ColorModeFor(options.Colors);

  // Offline runs live on a virtual clock that the loop moves one process
  // step per update; the clock outlives the console (HaltDemo frees the
  // console before the process ends).
  static TVirtualClock offlineClock;
  TRecordingHost* recorder = nullptr;
  TStepObservers extras;

  // The shared generator: from the clock, unless a seed was given.
  if (options.Seed) {
    RandSeed() = *options.Seed;
  } else {
    Randomize();
  }

  std::unique_ptr<TConsoleHost> host;
  if (options.Offline()) {
    SetSystemClock(&offlineClock);
    TRecordingHostSettings settings;
    settings.ColorMode = colorMode;
    settings.RecordFile = options.RecordFile;
    settings.CastTitle = titleText;
    auto recording = std::make_unique<TRecordingHost>(offlineClock, settings);
    recorder = recording.get();
    recording->SetStopFlag(&g_stopRequested);
    CatchStopSignals();
    host = std::move(recording);
  } else {
    TTerminalHostSettings settings;
    settings.ColorMode = colorMode;
    host = std::make_unique<TTerminalHost>(settings);
  }
  Console = std::make_unique<TWinConsole>(std::move(host));
  Console->WriteLn("Loading...");

  if (!Archive().Active()) {
    Console->WriteLn("Could not load vorthalune.gfx!");
    HaltDemo();
  }

  // The sequencer creates the parts (each loads its pictures), builds the
  // converters, sizes the console to 80 by 50 and turns AutoFlush and
  // MoveCursor off. Not freed before the console: it ends with the process.
  auto demo = std::make_unique<TDemoMain>(CreateShowParts);
  demo->SetConsole(Console.get());
  demo->Initialize();

  auto timer = std::make_unique<TPowerTimer>();
  timer->SetMayProcess(true);
  timer->SetMayRender(true);
  timer->SetOnRender([&demo](TPowerTimer&) { demo->DoRender(); });
  timer->SetOnProcess([&demo](TPowerTimer&) { demo->DoProcess(); });

  // Offline runs are silent: their time is not the listener's.
  const bool silent = options.NoSound || options.Offline();
  Music = std::make_unique<TMusicSystem>(silent ? TSoundMode::smSilent : TSoundMode::smDevice);
  if (!Music->Start(*Console)) {
    Console->Flush();  // the message is in the cells; AutoFlush is off by now
    SetExitHint(std::string(NoSoundHint));
    HaltDemo();
  }

  if (recorder) AddOfflineExtras(extras, options, *recorder, *demo);

  TMainLoop loop(*timer, *Console, titleText);
  loop.SetStepLimit(options.Steps);
  loop.SetMaxPassesPerSecond(options.MaxFps);
  if (recorder) loop.SetStepClock(&offlineClock);
  loop.SetFinished([&demo] { return demo->Finished(); });
  for (const auto& extra : extras) loop.AddObserver(*extra);
  loop.Run();

  // Shutdown: the timer, the music, the console. An unwritable recording,
  // sound file or sheet is an error, reported before the console goes; the
  // recording is closed first.
  timer.reset();
  if (recorder) recorder->Close();
  FinishObservers(extras, TRunEnd{demo->Finished()});
  FreeGlobals();
  return 0;
}

}  // namespace vt
