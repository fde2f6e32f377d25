// The frame timer on a virtual clock: step counts after pauses, the step
// cap, steady rates, the frame-rate measurement and its interval choice.
#include "sequencing/Timing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vt {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// A timer on a virtual clock that counts its process steps and renders.
class TimerFixture : public ::testing::Test {
 protected:
  TimerFixture() : timer(clock) {
    timer.SetMayRender(true);
    timer.SetMayProcess(true);
    timer.SetOnRender([this](TPowerTimer&) { ++renders; });
    timer.SetOnProcess([this](TPowerTimer&) { ++steps; });
  }
  // Advances the clock by `counts` and returns the steps that update ran.
  int UpdateAfter(std::int64_t counts) {
    clock.Advance(counts);
    const int before = steps;
    timer.Update();
    return steps - before;
  }

  TVirtualClock clock;
  TPowerTimer timer;
  int renders = 0;
  int steps = 0;
};

TEST(PowerTimer, FpsSetterAcceptsOneTo240Only) {
  TVirtualClock clock;
  TPowerTimer timer(clock);
  EXPECT_EQ(timer.FPS(), 60);
  struct Case {
    std::int32_t value;
    std::int32_t expected;
  };
  const Case cases[] = {{0, 60}, {-5, 60}, {241, 60}, {std::numeric_limits<std::int32_t>::min(), 60},
                        {240, 240}, {1, 1}, {0, 1}, {241, 1}, {60, 60}};
  for (const Case& c : cases) {
    timer.SetFPS(c.value);
    EXPECT_EQ(timer.FPS(), c.expected) << "after SetFPS(" << c.value << ")";
  }
}

TEST(PowerTimer, DoesNothingWhileEveryFlagIsOff) {
  TVirtualClock clock;
  TPowerTimer timer(clock);
  int calls = 0;
  timer.SetOnRender([&](TPowerTimer&) { ++calls; });
  timer.SetOnProcess([&](TPowerTimer&) { ++calls; });
  clock.Advance(kSecond / 10);
  timer.Update();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(timer.FrameCount(), 0);
  EXPECT_EQ(timer.Backlog(), 0.0);
  // No time was measured: the next update still sees the 2.1 s since creation.
  timer.SetMayProcess(true);
  clock.Advance(2 * kSecond);
  timer.Update();
  EXPECT_EQ(timer.Rate(), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerFixture, RendersOnceThenRunsTheSteps) {
  std::vector<std::string> log;
  timer.SetMayRealTime(true);
  timer.SetOnRender([&](TPowerTimer&) { log.push_back("render"); });
  timer.SetOnProcess([&](TPowerTimer&) { log.push_back("process"); });
  timer.SetOnRealTime([&](TPowerTimer&, double delta) { log.push_back("realtime " + std::to_string(delta)); });
  UpdateAfter(kSecond / 20);  // Rate 20: worth three steps
  const std::vector<std::string> expected = {"render", "realtime 3.000000", "process", "process", "process"};
  EXPECT_EQ(log, expected);
}

TEST_F(TimerFixture, UpdatesWithoutClockChangeAddAlmostNothing) {
  UpdateAfter(0);
  EXPECT_EQ(timer.Rate(), 2147483647);
  EXPECT_DOUBLE_EQ(timer.Backlog(), 60.0 / 2147483647.0);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(renders, 1);
}

TEST_F(TimerFixture, PauseOfThreeSecondsRunsExactlyOneStep) {
  EXPECT_EQ(UpdateAfter(kSecond / 120), 0);  // Rate 120: backlog 0.5
  EXPECT_DOUBLE_EQ(timer.Backlog(), 0.5);
  // The backlog is set to 1.0 (not raised by 1.0) after a long pause.
  EXPECT_EQ(UpdateAfter(3 * kSecond), 1);
  EXPECT_EQ(timer.Rate(), 0);
  EXPECT_EQ(timer.Backlog(), 0.0);
}

TEST_F(TimerFixture, PauseOfHalfASecondIsCappedAtEightSteps) {
  EXPECT_EQ(UpdateAfter(kSecond / 2), 8);  // Rate 2 makes it worth 30 steps
  EXPECT_EQ(timer.Rate(), 2);
  EXPECT_EQ(timer.Backlog(), 0.0);
  EXPECT_EQ(renders, 1);
}

TEST_F(TimerFixture, StepsOwedWhileProcessingIsOffAreDropped) {
  timer.SetMayProcess(false);
  UpdateAfter(kSecond / 40);  // worth 1.5 steps
  EXPECT_DOUBLE_EQ(timer.Backlog(), 0.5);
  timer.SetMayProcess(true);
  EXPECT_EQ(UpdateAfter(kSecond / 40), 2);
  EXPECT_EQ(steps, 2);
}

TEST_F(TimerFixture, At240UpdatesASecondEveryFourthUpdateSteps) {
  std::vector<int> perUpdate;
  for (int i = 1; i <= 240; ++i) {
    clock.Set(i * kSecond / 240);
    const int before = steps;
    timer.Update();
    perUpdate.push_back(steps - before);
  }
  EXPECT_EQ(steps, 60);
  for (int i = 0; i < 240; ++i) EXPECT_EQ(perUpdate[i], (i % 4 == 3) ? 1 : 0) << "update " << i + 1;
  EXPECT_EQ(renders, 240);
  // Measured over 31 and then 201 updates: 240 a second.
  EXPECT_EQ(timer.FrameRate(), 240);
}

TEST_F(TimerFixture, FrameRateIsZeroUntilTheThirtyFirstUpdate) {
  for (int i = 0; i < 30; ++i) {
    UpdateAfter(kSecond / 100);
    EXPECT_EQ(timer.FrameRate(), 0) << "update " << i + 1;
  }
  EXPECT_EQ(timer.FpsInterval(), 30);
  UpdateAfter(kSecond / 100);
  EXPECT_EQ(timer.FrameRate(), 100);  // 31 updates in 310 ms
  EXPECT_EQ(timer.FrameCount(), 0);
}

TEST_F(TimerFixture, RestartDropsTheTimeBeforeItAndMeasuresTheRateAfresh) {
  for (int i = 0; i < 31; ++i) UpdateAfter(kSecond / 60);
  EXPECT_EQ(timer.FrameRate(), 60);
  UpdateAfter(kSecond / 120);  // backlog 0.5 carried over
  // A pause of half a second would be worth eight steps; after the restart
  // the next update is worth only its own sixtieth.
  clock.Advance(kSecond / 2);
  timer.Restart();
  EXPECT_EQ(timer.Backlog(), 0.0);
  EXPECT_EQ(UpdateAfter(kSecond / 60), 1);
  EXPECT_EQ(timer.Rate(), 60);
  EXPECT_EQ(timer.FrameRate(), 60) << "the rate shown stays until the next measurement";
  // The next measurement (after 60 updates at this rate) counts the updates
  // after the restart only, not the paused time (which would make it 40).
  for (int i = 0; i < 59; ++i) UpdateAfter(kSecond / 60);
  EXPECT_EQ(timer.FrameCount(), 0) << "measured just now";
  EXPECT_EQ(timer.FrameRate(), 60);
}

// The first measurement counts 31 updates; the elapsed milliseconds choose
// the measured rate and so the next interval.
TEST(PowerTimer, IntervalFollowsTheMeasuredRate) {
  struct Case {
    std::int64_t elapsedMs;
    std::int32_t frameRate;
    std::int32_t interval;
  };
  const Case cases[] = {
      {310, 100, 74},    // 100 is not more than 100
      {307, 101, 200},   // 100.98 rounds to 101
      {3100, 10, 19},    {1500, 21, 29},  {705, 44, 29}, {689, 45, 59},
      {470, 66, 74},     {124, 250, 200}, {123, 252, 500},
  };
  for (const Case& c : cases) {
    TVirtualClock clock;
    TPowerTimer timer(clock);
    timer.SetMayRender(true);
    for (int i = 1; i <= 31; ++i) {
      clock.Set(c.elapsedMs * 1'000'000 * i / 31);
      timer.Update();
    }
    EXPECT_EQ(timer.FrameRate(), c.frameRate) << c.elapsedMs << " ms";
    EXPECT_EQ(timer.FpsInterval(), c.interval) << c.elapsedMs << " ms";
  }
}

TEST(PowerTimer, MeasuresWithTheTickCountWithoutACounter) {
  // Frequency 0: no high-resolution counter; ticks are the clock's value in ms.
  TVirtualClock clock(0, 4294967290);  // six milliseconds before the tick wraps
  TPowerTimer timer(clock);
  EXPECT_FALSE(timer.HighRes());
  int steps = 0;
  timer.SetMayProcess(true);
  timer.SetOnProcess([&](TPowerTimer&) { ++steps; });
  clock.Advance(40);  // across the wrap: 40 ms, Rate 25
  timer.Update();
  EXPECT_EQ(timer.Rate(), 25);
  EXPECT_EQ(steps, 2);  // 60 / 25 = 2.4
  clock.Advance(3);   // 333.3 -> 333
  timer.Update();
  EXPECT_EQ(timer.Rate(), 333);
}

}  // namespace
}  // namespace vt
