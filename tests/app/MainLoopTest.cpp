// The main loop on the memory host: the title after every update, the
// Escape and finished tests in their order, step limits and offline time.
#include "app/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/MemoryHost.h"

namespace vt {
namespace {

struct LoopFixture : ::testing::Test {
  LoopFixture() {
    auto owned = std::make_unique<TMemoryHost>();
    host = owned.get();
    console = std::make_unique<TWinConsole>(std::move(owned));
    timer.SetMayRender(true);
    timer.SetMayProcess(true);
    timer.SetOnRender([this](TPowerTimer&) { ++renders; });
    timer.SetOnProcess([this](TPowerTimer&) { ++steps; });
    host->ClearCalls();
  }
  std::size_t Count(TConsoleCall call) const {
    return static_cast<std::size_t>(std::count(host->Calls().begin(), host->Calls().end(), call));
  }

  TVirtualClock clock;
  TPowerTimer timer{clock};
  TMemoryHost* host = nullptr;
  std::unique_ptr<TWinConsole> console;
  int renders = 0;
  int steps = 0;
};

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
  const std::vector<TConsoleCall> expected = {TConsoleCall::ccSetTitle, TConsoleCall::ccEscapePressed};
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

}  // namespace
}  // namespace vt
