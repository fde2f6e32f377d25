// The main loop: one timer update, the title with the measured frame rate,
// then the Escape test and the finished test, until one of them ends it.
// How the passes are paced is set from outside: one step per pass offline,
// the next due step of a wall clock live, or no waiting at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/StepObserver.h"
#include "console/WinConsole.h"
#include "platform/Clock.h"
#include "sequencing/Timing.h"

namespace vt {

// The Escape key as a 16-bit key state: the top bit means "down now", the
// low bit "pressed since the last query". A terminal only reports presses,
// so the top bit is never set.
std::uint16_t EscapeKeyState(TConsoleHost& host);

// "Vorthalune    FPS: 60"
std::string FrameRateTitle(const std::string& titleText, std::int32_t frameRate);

class TMainLoop {
 public:
  TMainLoop(TPowerTimer& timer, TWinConsole& console, std::string titleText);

  // Stop after this many process steps; steps beyond it are not run.
  void SetStepLimit(std::optional<std::int64_t> steps) { StepLimit_ = steps; }
  // The steps the show has run before Run (a show brought to its start
  // with --start-at); Steps counts on from there and the limit counts them.
  void SetStartStep(std::int64_t steps) { Steps_ = steps; }
  // The timer's clock, which the loop moves on in whole process steps
  // before each update. Without a wall clock (offline runs) it moves on by
  // exactly one step, so every update renders one frame and runs one step.
  // Without a step clock the timer reads its own clock and the loop never
  // waits.
  void SetStepClock(TVirtualClock* clock) { StepClock_ = clock; }
  // Live runs with a step clock: before each update the loop sleeps on this
  // clock until the next step is due (TLoopPacer), and the step clock moves
  // on by the whole steps it has passed. It must outlive Run.
  void SetWallClock(TClock* clock) { WallClock_ = clock; }
  // With a wall clock: at most this many passes a second as well; 0 for
  // no limit beyond one pass per step.
  void SetMaxPassesPerSecond(std::int32_t passes) { MaxPasses_ = passes; }
  // The sequencer's Finished flag.
  void SetFinished(std::function<bool()> finished) { Finished_ = std::move(finished); }
  // Called after each update, in the order added; it must outlive Run.
  void AddObserver(TStepObserver& observer) { Observers_.push_back(&observer); }

  // Runs until Escape, the end of the show or the step limit. Wraps the
  // timer's OnProcess handler to count the steps (set the handler first).
  void Run();

  std::int64_t Steps() const { return Steps_; }
  std::int64_t Passes() const { return Passes_; }

 private:
  bool Ended();
  // FrameRateTitle for the timer's rate, built again only when the rate
  // changes (about once a second), so a pass builds no string.
  const std::string& Title();

  TPowerTimer& Timer_;
  TWinConsole& Console_;
  std::string TitleText_;
  std::string Title_;
  std::optional<std::int32_t> TitleRate_;  // the rate Title_ shows
  std::optional<std::int64_t> StepLimit_;
  std::int32_t MaxPasses_ = 0;
  TVirtualClock* StepClock_ = nullptr;
  TClock* WallClock_ = nullptr;
  std::function<bool()> Finished_;
  std::vector<TStepObserver*> Observers_;
  std::int64_t Steps_ = 0;
  std::int64_t Passes_ = 0;
};

}  // namespace vt
