// The real show through the live main loop's pacing on a virtual wall clock
// whose sleeps wake late (by less than a step, with a render's cost on top):
// the frames that reach the console at steps 600, 2100, 14700 and 15600 are
// the cells of a one-frame-per-step run, the way recordings are made. The
// falling code, the title's trails and the card swirls filter their bitmaps
// at every render, so this holds only when every step gets one render; the
// loop that never waits, drawing several frames a step, shows other cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ShowFolderTest.h"
#include "app/MainLoop.h"
#include "base/Random.h"
#include "common/LateClock.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"
#include "sequencing/Timing.h"

namespace vt {
namespace {

constexpr std::int64_t kStep = 1'000'000'000 / 60;
const std::vector<std::int64_t> kSteps = {600, 2100, 14700, 15600};

using TFrames = std::map<std::int64_t, std::vector<TConsoleCell>>;

enum class TPacing { pcOneFramePerStep, pcLateWakeUps, pcNoWait };

// Plays the show from the start with seed 1 up to `last` steps and keeps
// the console's cells after the updates that end on the steps asked for.
TFrames Play(TPacing pacing, std::int64_t last) {
  RandSeed() = 1;
  TMemoryHostSettings settings;
  settings.Size = {80, 50};
  settings.MaximumWindowSize = {80, 50};
  auto owned = std::make_unique<TMemoryHost>(settings);
  const TMemoryHost& host = *owned;
  TWinConsole console(std::move(owned));
  TDemoMain demo(CreateShowParts);
  demo.SetConsole(&console);
  demo.Initialize();

  TVirtualClock steps;
  test::TLateClock wall(kStep * 3 / 5);  // up to 0.6 of a step late
  TPowerTimer timer(steps);
  timer.SetMayRender(true);
  timer.SetMayProcess(true);
  timer.SetOnRender([&](TPowerTimer&) {
    demo.DoRender();
    wall.Advance(kStep * 3 / 10);  // the render's cost
  });
  timer.SetOnProcess([&](TPowerTimer&) { demo.DoProcess(); });

  TMainLoop loop(timer, console, "Vorthalune");
  loop.SetStepLimit(last);
  TFrames frames;
  TStepFunction keep([&](std::int64_t n) {
    // The loop without waiting: a pass takes a quarter of a step.
    if (pacing == TPacing::pcNoWait) steps.Advance(kStep / 4);
    for (std::int64_t at : kSteps) {
      if (n == at && !frames.contains(at)) frames[at] = host.Screen();
    }
  });
  loop.AddObserver(keep);
  if (pacing != TPacing::pcNoWait) loop.SetStepClock(&steps);
  if (pacing == TPacing::pcLateWakeUps) loop.SetWallClock(&wall);
  loop.Run();
  EXPECT_EQ(loop.Steps(), last);
  if (pacing != TPacing::pcNoWait) {
    EXPECT_EQ(loop.Passes(), last) << "one frame per step";
  }
  return frames;
}

class PacedShow : public test::TShowFolderTest {
 protected:
  void SetUp() override {
    TShowFolderTest::SetUp();
    InitDemoFx();
    ASSERT_TRUE(Archive().Active());
  }
};

TEST_F(PacedShow, FramesAtLateWakeUpsAreTheOneFramePerStepFrames) {
  const TFrames recorded = Play(TPacing::pcOneFramePerStep, kSteps.back());
  const TFrames paced = Play(TPacing::pcLateWakeUps, kSteps.back());
  for (std::int64_t at : kSteps) {
    ASSERT_TRUE(recorded.contains(at) && paced.contains(at)) << at;
    EXPECT_TRUE(paced.at(at) == recorded.at(at)) << "the paced frame at step " << at << " differs";
  }
  // The comparison can fail: without waiting, several renders a step give
  // the opening's code other trails.
  const TFrames unpaced = Play(TPacing::pcNoWait, kSteps.front());
  ASSERT_TRUE(unpaced.contains(kSteps.front()));
  EXPECT_FALSE(unpaced.at(kSteps.front()) == recorded.at(kSteps.front()));
}

}  // namespace
}  // namespace vt
