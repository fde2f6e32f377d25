// Sleeping on the wall clock until the next process step is due.
#include "app/LoopPacer.h"

#include <algorithm>

#include "base/Numeric.h"

namespace vt {

TLoopPacer::TLoopPacer(TClock& wall, std::int32_t stepsPerSecond, std::int32_t maxPassesPerSecond)
    : Wall_(wall),
      Frequency_(wall.Frequency()),
      StepsPerSecond_(stepsPerSecond),
      Origin_(wall.Counter()),
      MaxPasses_(maxPassesPerSecond),
      PassOrigin_(Origin_) {}

std::int64_t TLoopPacer::Due(std::int64_t origin, std::int64_t count, std::int32_t perSecond) const {
  // Rounded up, so that the whole steps at that counter are `count`.
  const __int128 product = static_cast<__int128>(count) * Frequency_;
  return origin + static_cast<std::int64_t>((product + perSecond - 1) / perSecond);
}

std::int64_t TLoopPacer::NextPass(std::int64_t done) {
  std::int64_t at = Due(Origin_, done + 1, StepsPerSecond_);
  if (MaxPasses_ > 0) at = std::max(at, Due(PassOrigin_, Passes_ + 1, MaxPasses_));
  std::int64_t now = Wall_.Counter();
  while (now < at) {
    Wall_.SleepUntil(at);
    now = Wall_.Counter();
  }
  if (MaxPasses_ > 0) {
    // A pass later than a whole share starts the schedule again from now,
    // so late passes are not followed by a burst of quick ones.
    if (now - at >= Frequency_ / MaxPasses_) {
      PassOrigin_ = now;
      Passes_ = 0;
    } else {
      ++Passes_;
    }
  }
  return MulDiv64(now - Origin_, StepsPerSecond_, Frequency_);
}

}  // namespace vt
