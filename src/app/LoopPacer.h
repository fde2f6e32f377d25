// The live main loop's pacing. The show's time advances in whole process
// steps of a wall clock: before each pass the loop sleeps on that clock,
// without spinning, until the next step is due (and, with a pass limit,
// until the pass's share of a second is over), then moves the timer's clock
// on by the steps the wall clock has passed. So each pass draws at most one
// frame per due step, and on time every pass is one frame and one step, as
// in a recording; a pass that comes late runs the steps it missed.
#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace vt {

class TLoopPacer {
 public:
  // Counts steps from now. wall needs a counter (Frequency() > 0);
  // maxPassesPerSecond 0: no limit beyond one pass per step.
  TLoopPacer(TClock& wall, std::int32_t stepsPerSecond, std::int32_t maxPassesPerSecond = 0);

  // Sleeps until step `done` + 1 is due and a pass is allowed; returns the
  // whole steps the wall clock has passed by then (more than `done`).
  std::int64_t NextPass(std::int64_t done);

 private:
  // The first counter value at which `count` whole steps (or passes) of
  // `perSecond` a second have passed since `origin`.
  std::int64_t Due(std::int64_t origin, std::int64_t count, std::int32_t perSecond) const;

  TClock& Wall_;
  std::int64_t Frequency_;
  std::int32_t StepsPerSecond_;
  std::int64_t Origin_;
  std::int32_t MaxPasses_;
  // The pass limit's schedule: passes since its origin.
  std::int64_t PassOrigin_;
  std::int64_t Passes_ = 0;
};

}  // namespace vt
