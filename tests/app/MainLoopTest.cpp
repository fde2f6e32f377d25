// The main loop on the memory host: the title after every update, the
// Escape and finished tests in their order, step limits, offline time, and
// the live pacing on a wall clock whose sleeps wake late.
#include "app/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/LoopPacer.h"
#include "LoopFixture.h"
#include "common/LateClock.h"

namespace vt {
namespace {

using test::LoopFixture;

TEST(MainLoopText, TitleIsTheTextThenTheFrameRate) {
  EXPECT_EQ(FrameRateTitle("Vorthalune", 0), "Vorthalune    FPS: 0");
  EXPECT_EQ(FrameRateTitle("", 1234), "    FPS: 1234");
}

TEST_F(LoopFixture, EscapePressedDuringLoadingEndsAfterTheFirstPass) {
  host->PressEscape();
  bool finishedAsked = false;
  TMainLoop loop(timer, *console, "Vorthalune");
  loop.SetFinished([&] { return finishedAsked = true; });
  loop.Run();
  EXPECT_EQ(loop.Passes(), 1);
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(finishedAsked);  // Escape is tested first
  EXPECT_EQ(host->Title(), "Vorthalune    FPS: 0");
  // The keys are taken before the Ended tests.
  const std::vector<TConsoleCall> expected = {TConsoleCall::ccSetTitle, TConsoleCall::ccTakeKey,
                                              TConsoleCall::ccEscapePressed};
  EXPECT_EQ(host->Calls(), expected);
}

TEST_F(LoopFixture, FinishedIsTestedAfterEscapeAndEndsTheLoop) {
  int passes = 0;
  TMainLoop loop(timer, *console, "T");
  loop.SetFinished([&] {
    // By now this pass has updated the title and queried the key.
    EXPECT_EQ(host->Calls().back(), TConsoleCall::ccEscapePressed);
    return ++passes == 3;
  });
  loop.Run();
  EXPECT_EQ(loop.Passes(), 3);
  EXPECT_EQ(renders, 3);
  EXPECT_EQ(Count(TConsoleCall::ccSetTitle), 3u);
  EXPECT_EQ(Count(TConsoleCall::ccEscapePressed), 3u);
}

TEST_F(LoopFixture, StepLimitCutsTheStepsOfAnUpdate) {
  // Each render stalls half a second, so every later update owes 8 steps.
  timer.SetOnRender([this](TPowerTimer&) {
    ++renders;
    clock.AdvanceSeconds(0.5);
  });
  TMainLoop loop(timer, *console, "T");
  loop.SetStepLimit(10);
  loop.Run();
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(loop.Steps(), 10);
  EXPECT_EQ(loop.Passes(), 3);  // 0, 8, then 2 of 8
}

TEST_F(LoopFixture, OfflineEveryUpdateIsOneFrameAndOneStep) {
  // Two observers, each told the step count after every update, in the
  // order they were added.
  std::vector<std::pair<char, std::int64_t>> after;
  TMainLoop loop(timer, *console, "T");
  loop.SetStepClock(&clock);
  loop.SetStepLimit(120);
  TStepFunction first([&](std::int64_t n) { after.emplace_back('a', n); });
  TStepFunction second([&](std::int64_t n) { after.emplace_back('b', n); });
  loop.AddObserver(first);
  loop.AddObserver(second);
  loop.Run();
  EXPECT_EQ(renders, 120);
  EXPECT_EQ(steps, 120);
  ASSERT_EQ(after.size(), 240u);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i], std::pair(i % 2 ? 'b' : 'a', static_cast<std::int64_t>(i / 2 + 1))) << i;
  }
  EXPECT_EQ(clock.Now(), 2'000'000'000);  // exactly two seconds of show
  EXPECT_EQ(host->Title(), "T    FPS: 60");
}

TEST_F(LoopFixture, EventlessTimerStillUpdatesTheTitleAndStopsOnEscape) {
  TPowerTimer bare(clock);
  bare.SetMayRender(true);
  bare.SetMayProcess(true);
  TMainLoop loop(bare, *console, "Vorthalune");
  TStepFunction tick([&](std::int64_t) {
    clock.AdvanceSeconds(0.01);
    if (loop.Passes() == 40) host->PressEscape();
  });
  loop.AddObserver(tick);
  loop.Run();
  EXPECT_EQ(loop.Passes(), 40);
  EXPECT_EQ(host->Title(), "Vorthalune    FPS: 103");  // 31 updates within 300 ms
}

constexpr std::int64_t kStep = 1'000'000'000 / 60;  // a process step in nanoseconds, rounded down

TEST(LoopPacer, SleepsToTheFirstCounterOfTheNextStepAndCountsTheStepsPassed) {
  TVirtualClock wall(1'000'000'000, 5000);
  TLoopPacer pacer(wall, 60);
  EXPECT_EQ(pacer.NextPass(0), 1);
  EXPECT_EQ(wall.Now(), 5000 + 16'666'667);  // 1/60 s rounded up: step 1 has passed exactly there
  EXPECT_EQ(pacer.NextPass(1), 2);
  EXPECT_EQ(wall.Now(), 5000 + 33'333'334);
  wall.Advance(60'000'000);  // a pass 3.6 steps long: no sleep, the steps it missed
  EXPECT_EQ(pacer.NextPass(2), 5);
  EXPECT_EQ(wall.Now(), 5000 + 93'333'334);
}

// The live loop: the timer runs on the fixture's step clock, the loop sleeps
// on a wall clock whose sleeps wake up to `late` late, and each render costs
// `render` of wall time.
struct TPacedCase {
  const char* Name;
  std::int64_t Late, Render;  // nanoseconds
  std::int32_t MaxPasses;     // 0: one pass per step
  std::int32_t Frames;        // expected frames in the 600 steps
  const char* Title;
};
void PrintTo(const TPacedCase& c, std::ostream* os) { *os << c.Name; }

struct PacedLoop : LoopFixture, ::testing::WithParamInterface<TPacedCase> {};

TEST_P(PacedLoop, DrawsAtMostOneFramePerStepAndKeepsTheWallClocksTime) {
  const TPacedCase& c = GetParam();
  test::TLateClock wall(c.Late);
  timer.SetOnRender([&](TPowerTimer&) {
    ++renders;
    wall.Advance(c.Render);
  });
  TMainLoop loop(timer, *console, "T");
  loop.SetStepClock(&clock);
  loop.SetWallClock(&wall);
  loop.SetMaxPassesPerSecond(c.MaxPasses);
  loop.SetStepLimit(600);
  loop.Run();
  EXPECT_EQ(steps, 600);
  EXPECT_EQ(renders, loop.Passes());
  EXPECT_EQ(loop.Passes(), c.Frames);
  EXPECT_LE(wall.Sleeps(), loop.Passes()) << "at most one sleep a pass: no spinning";
  // Ten seconds of show in ten seconds of wall time, give or take a pass.
  EXPECT_GE(wall.Now(), 600 * kStep);
  EXPECT_LT(wall.Now(), 600 * kStep + 2 * kStep + c.Render);
  EXPECT_EQ(host->Title(), c.Title);
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, PacedLoop,
    ::testing::Values(
        // Late by less than a step, even with a render's cost: every pass
        // is one frame and one step, as offline.
        TPacedCase{"OnTime", 0, 0, 0, 600, "T    FPS: 60"},
        TPacedCase{"LateWakeUps", kStep * 9 / 10, 0, 0, 600, "T    FPS: 60"},
        TPacedCase{"LateAndRenderCost", kStep / 2, kStep * 2 / 5, 0, 600, "T    FPS: 60"},
        // A render longer than a step: passes run the steps they missed.
        TPacedCase{"SlowRender", 0, kStep * 3 / 2, 0, 401, "T    FPS: 40"},
        // A pass limit lowers the rate; above the step rate it changes nothing.
        TPacedCase{"AtMost30", kStep / 2, 0, 30, 300, "T    FPS: 30"},
        TPacedCase{"AtMost45", 0, 0, 45, 450, "T    FPS: 45"},
        TPacedCase{"AtMost120", 0, 0, 120, 600, "T    FPS: 60"}),
    [](const ::testing::TestParamInfo<TPacedCase>& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace vt
