// The main block. Start-up order: archive opened, generator seed, console,
// "Loading...", archive check, sequencer, timer, music; then the main loop;
// then the timer, the music and the console are freed in that order.
#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/ConsoleHostFactory.h"
#include "app/HaltDemo.h"
#include "app/MainLoop.h"
#include "app/OfflinePictures.h"
#include "app/ProgressLine.h"
#include "app/ShowSeeker.h"
#include "app/ShowFolder.h"
#include "app/SoundtrackTaker.h"
#include "app/VideoTaker.h"
#include "base/Exception.h"
#include "base/Random.h"
#include "console/recording/OutputFile.h"
#include "platform/Files.h"
#include "platform/Signals.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"
#include "sequencing/ShowTimeline.h"
#include "sequencing/Timing.h"

namespace vt {

namespace {

constexpr const char* kDefaultTitleText = "Vorthalune";

// What an offline run writes besides the recording, each after every update
// and once at the end. Made where the music starts, so the soundtrack starts
// there too. The sound files come first: without a module it stops the
// program (HaltDemo, which frees no local), before any other file is begun.
// A run that starts at step `start` has the music from the same moment.
void AddOfflineExtras(TStepObservers& extras, const TOptions& o, const TRecordingHost& recorder, const TDemoMain& demo,
                      std::int64_t start) {
  const auto add = [&extras](std::unique_ptr<TStepObserver> extra) { extras.push_back(std::move(extra)); };
  if (!o.AudioOutFile.empty()) add(std::make_unique<TSoundtrackTaker>(o.AudioOutFile, recorder, ShowSeconds(start)));
  if (!o.VideoFile.empty()) add(std::make_unique<TVideoTaker>(o.VideoFile, o.VideoScale, start, recorder));
  if (!o.ScreenshotDir.empty()) add(std::make_unique<TScreenshotter>(o.ScreenshotDir, o.Every, recorder, start));
  if (!o.ContactSheetFile.empty()) {
    add(std::make_unique<TContactSheetTaker>(o.ContactSheetFile, o.Every, o.SheetColumns, o.SheetScale, recorder, demo,
                                             start));
  }
}

// The sequencer creates the parts (each loads its pictures), builds the
// converters, sizes the console to 80 by 50 and turns AutoFlush and
// MoveCursor off. A picture that does not load stops the start with its
// loader's text and the file and folder it was read from.
std::unique_ptr<TDemoMain> StartSequencer() {
  try {
    auto demo = std::make_unique<TDemoMain>(CreateShowParts);
    demo->SetConsole(Console.get());
    demo->Initialize();
    return demo;
  } catch (const Exception& error) {
    if (LastShowFile().empty()) throw;
    throw Exception(std::string(error.what()) + " (reading " + LastShowFile() + " in " + DataFolder() + ")");
  }
}

}  // namespace

int RunProgram(const TOptions& options) {
  // The part unit's initialisation: the archive is opened before the main
  // block proper; the check comes after "Loading...".
  InitDemoFx();

  const std::string titleText = options.Title.value_or(kDefaultTitleText);
  const char* colorterm = std::getenv("COLORTERM");
  const TColorMode colorMode = ColorModeFor(options.Colors, colorterm ? colorterm : "");

  // The shared generator: from the clock, unless a seed was given.
  if (options.Seed) {
    RandSeed() = *options.Seed;
  } else {
    Randomize();
  }

  TProgramHost host = MakeConsoleHost(options, colorMode, titleText);
  if (options.Offline()) SetStopTextOut(stderr);  // no terminal to leave a stop message on
  TStepObservers observers = std::move(host.Observers);
  Console = std::make_unique<TWinConsole>(std::move(host.Host));
  Console->WriteLn("Loading...");

  if (!Archive().Active()) {
    Console->WriteLn("Could not load vorthalune.gfx!");
    SetExitHint(ArchiveHint());
    HaltDemo();
  }

  // Not freed before the console: it ends with the process. The seed the
  // parts are made with is the checkpoint builder's too.
  const std::uint32_t partsSeed = RandSeed();
  std::unique_ptr<TDemoMain> demo = StartSequencer();
  // Live: the player's keys seek through it (its fresh checkpoint is the
  // show as started).
  std::optional<TShowSeeker> seeker;
  if (!options.Offline()) seeker.emplace(*demo, nullptr);

  // --start-at: a step the show has, else a command-line error. The show
  // plays forward to it unseen, before the music starts.
  const TShowTimeline timeline = ShowTimelineOf(*demo);
  std::int64_t start = 0;
  if (options.StartAt) {
    const std::optional<std::int64_t> step = ResolveStartAt(*options.StartAt, timeline);
    if (!step) {
      FreeGlobals();
      std::fprintf(stderr, "vorthalune: %s\n", StartAtRangeError(*options.StartAt, timeline).c_str());
      return 2;
    }
    start = *step;
    PlayUnseen(*demo, start);
  }

  // The timer's clock. Offline: the recording's, one step per update. Live
  // and paced (the default): a clock of whole process steps of the system
  // clock, which the loop sleeps on until each step is due, so every frame
  // shows one step as in a recording. --max-fps 0: the system clock itself,
  // read as often as the loop can spin.
  const bool paced = !options.Offline() && options.MaxFps != 0;
  TVirtualClock pacedSteps;
  TVirtualClock* stepClock = host.StepClock ? host.StepClock : paced ? &pacedSteps : nullptr;
  auto timer = std::make_unique<TPowerTimer>(stepClock ? *stepClock : SystemClock());
  timer->SetMayProcess(true);
  timer->SetMayRender(true);
  timer->SetOnRender([&demo](TPowerTimer&) { demo->DoRender(); });
  timer->SetOnProcess([&demo](TPowerTimer&) { demo->DoProcess(); });

  // Offline runs are silent: their time is not the listener's.
  const bool silent = options.NoSound || options.Offline();
  Music = std::make_unique<TMusicSystem>(silent ? TSoundMode::smSilent : TSoundMode::smDevice);
  if (!Music->Start(*Console)) {
    Console->Flush();  // the message is in the cells; AutoFlush is off by now
    SetExitHint(std::string(kNoSoundHint));
    HaltDemo();
  }

  if (start > 0) Music->SetPositionSeconds(ShowSeconds(start));
  if (host.Recorder) {
    AddOfflineExtras(observers, options, *host.Recorder, *demo, start);
    // Last, so it completes once every output is written, or says where the
    // run stopped when one fails.
    if (auto progress = MakeTerminalProgressLine(RunSteps(options, start, timeline.Length), *demo)) observers.push_back(std::move(progress));
  }

  TMainLoop loop(*timer, *Console, titleText);
  loop.SetStartStep(start);
  if (options.Steps) loop.SetStepLimit(start + *options.Steps);
  if (seeker) {
    // Everything is loaded: the builder's copy may read the archive now.
    seeker->SetMusic(Music.get());
    seeker->SetStepsRun([&loop] { return loop.Steps(); });
    seeker->StartBuilder(CreateShowParts, partsSeed, kCheckpointEvery);
    loop.SetShowPosition(&*seeker);
  }
  loop.SetStepClock(stepClock);
  if (paced) {
    loop.SetWallClock(&SystemClock());
    loop.SetMaxPassesPerSecond(options.MaxFps.value_or(0));
  }
  loop.SetFinished([&demo] { return demo->Finished(); });
  for (const auto& observer : observers) loop.AddObserver(*observer);
  loop.Run();

  // Shutdown: the timer, the music, the console. What the host and the
  // extras still have to write is written before the console goes, so an
  // unwritable recording, sound file or sheet is an error. Signals wait
  // meanwhile: each output is renamed into place or removed first.
  timer.reset();
  {
    const TDeferredSignals deferred;
    try {
      FinishObservers(observers, TRunEnd{demo->Finished()});
    } catch (...) {
      observers.clear();
      throw;
    }
    observers.clear();
  }
  FreeGlobals();
  // A run cut by a signal ends by that signal, its outputs complete.
  if (const int sig = OfflineStopSignal()) {
    std::fflush(nullptr);
    return EndBySignal(sig);
  }
  return 0;
}

}  // namespace vt
