#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Clock, VirtualTicksFollowTheCounterAndWrap) {
  TVirtualClock clock;
  EXPECT_EQ(clock.TickCount(), 0u);
  clock.AdvanceSeconds(1.5);
  EXPECT_EQ(clock.Counter(), 1'500'000'000);
  EXPECT_EQ(clock.TickCount(), 1500u);
  clock.Set(std::int64_t{4294967296} * 1'000'000 + 7'000'000);  // 2^32 ms + 7 ms
  EXPECT_EQ(clock.TickCount(), 7u);
}

TEST(Clock, SteadyClockMovesForward) {
  TSteadyClock clock;
  const auto a = clock.Counter();
  const auto b = clock.Counter();
  EXPECT_GE(b, a);
  EXPECT_EQ(clock.Frequency(), 1'000'000'000);
}

}  // namespace
}  // namespace vt
