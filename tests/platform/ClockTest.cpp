/*
 * Holds the virtual clock to exact counts, since the tests move it by hand, and the steady clock's
 * readings to bounds, since real time passes between calls.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>

namespace vt {
namespace {

TEST(Clock, VirtualTicksFollowTheCounterAndWrap) {
  TVirtualClock clock;
  EXPECT_EQ(clock.TickCount(), 0u);
  clock.AdvanceSeconds(1.5);
  EXPECT_EQ(clock.Counter(), 1'500'000'000);
  EXPECT_EQ(clock.TickCount(), 1500u);
  // The tick count keeps the low 32 bits of the milliseconds, so 4294967303 reads as 7.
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

TEST(Clock, VirtualSleepMovesOnToTheTimeAndNeverBack) {
  // Frequency 1000, starting at count 50; SleepUntil takes an absolute count, so 120 gives 120,
  // not 170.
  TVirtualClock clock(1000, 50);
  clock.SleepUntil(120);
  EXPECT_EQ(clock.Counter(), 120);
  clock.SleepUntil(80);  // already past
  EXPECT_EQ(clock.Counter(), 120);
}

// CPU time of this process in microseconds.
std::int64_t CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1'000'000 + t.tv_usec; };
  // System time is added to user time so that a wait spinning in system calls shows up too.
  return us(usage.ru_utime) + us(usage.ru_stime);
}

TEST(Clock, SteadySleepReachesItsTimeWithoutSpinning) {
  TSteadyClock clock;
  const std::int64_t cpu = CpuMicroseconds();
  const std::int64_t start = clock.Counter();
  const std::int64_t until = start + 200'000'000;  // 0.2 s
  clock.SleepUntil(until);
  EXPECT_GE(clock.Counter(), until);
  EXPECT_LT(CpuMicroseconds() - cpu, 50'000) << "a busy wait uses the whole 0.2 s";
  const std::int64_t before = clock.Counter();
  clock.SleepUntil(start);  // already past: back at once
  EXPECT_LT(clock.Counter() - before, 50'000'000);
}

}  // namespace
}  // namespace vt
