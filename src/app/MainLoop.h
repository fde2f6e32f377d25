// The main loop: one timer update, the title with the measured frame rate,
// the player's keys, then the Escape test and the finished test, until one
// of them ends it. How the passes are paced is set from outside: one step
// per pass offline, the next due step of a wall clock live, or no waiting
// at all.
//
// The keys (hosts without a keyboard have none): q ends the run as Escape
// does. Space pauses and resumes: while paused the loop runs no update (no
// step and no render), polls the keys every 30 ms on the wall clock (the
// system clock without one) and the music is paused through the show's
// position. The seeking keys (PlayerMoves.h) move the show through its
// position: the loop's step count becomes the target and the target's
// frame, which the seek leaves composed in the console, is shown by a
// flush. A resume and a seek start the pacing and the timer again from
// that moment, so the paused time and the seek's own time are not caught
// up; a seek while paused stays paused. While paused and for 2 s of show
// after a seek the title shows the position (LoopTitle.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LoopPacer.h"
#include "app/LoopTitle.h"
#include "app/ShowPosition.h"
#include "app/StepObserver.h"
#include "console/WinConsole.h"
#include "platform/Clock.h"
#include "sequencing/Timing.h"

namespace vt {

// The Escape key as a 16-bit key state: the top bit means "down now", the
// low bit "pressed since the last query". A terminal only reports presses,
// so the top bit is never set.
std::uint16_t EscapeKeyState(TConsoleHost& host);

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
  // Where the show is, for the seeking keys, the music's pause and the
  // position in the title; it must outlive Run. Without it the seeking keys
  // do nothing and Space pauses the picture only.
  void SetShowPosition(TShowPosition* position) { Position_ = position; }

  // Runs until Escape, the end of the show or the step limit. Wraps the
  // timer's OnProcess handler to count the steps (set the handler first).
  void Run();

  std::int64_t Steps() const { return Steps_; }
  // Updates run (paused polls are not passes).
  std::int64_t Passes() const { return Passes_; }
  bool Paused() const { return Paused_; }

 private:
  // One update on the paced step clock, the title and the observers.
  void Pass();
  // A paused poll: a short sleep, and the title sent when it changed.
  void Rest();
  void TakeKeys();
  void SetPaused(bool paused);
  void Seek(std::int64_t target);
  // The step clock's pacing counts from now on.
  void StartPacing();
  bool Ended();
  // The title for the timer's rate and, while paused or just after a seek,
  // the position (TLoopTitle builds it only when its text changes).
  const std::string& Title();

  TPowerTimer& Timer_;
  TWinConsole& Console_;
  TLoopTitle Title_;
  std::optional<std::int64_t> StepLimit_;
  std::int32_t MaxPasses_ = 0;
  TVirtualClock* StepClock_ = nullptr;
  TClock* WallClock_ = nullptr;
  std::function<bool()> Finished_;
  std::vector<TStepObserver*> Observers_;
  TShowPosition* Position_ = nullptr;
  std::int64_t Steps_ = 0;
  std::int64_t Passes_ = 0;
  // The step clock's pacing: the pacer (live), the clock's value at its
  // start and the whole steps it has moved on since.
  std::optional<TLoopPacer> Pacer_;
  std::int64_t ClockOrigin_ = 0;
  std::int64_t ClockSteps_ = 0;
  bool Paused_ = false;
  bool Quit_ = false;
  std::int64_t PlaceUntil_ = -1;  // the title shows the position before this step count
};

}  // namespace vt
