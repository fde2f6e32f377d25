// --start-at in the real program: a recording that starts at a time or at
// a scene shows, step for step, the cells of the whole recording from that
// step on; its pictures keep the show's own step numbers; a start the show
// does not have is a command-line error.
#include <gtest/gtest.h>

#include <string>

#include "CastReplay.h"
#include "ProgramFixture.h"

namespace vt {
namespace {

constexpr std::int64_t kSteps = 120;
// --start-at 241.5s.
constexpr std::int64_t kTimeStart = 14490;
// TDemoPartNardun's transition in begins with step 14,371, so its picture
// first shows in the frame of update 14,372 (tests/show/SeekTest checks
// the timeline against a run).
constexpr std::int64_t kSceneStart = 14372;
constexpr std::int64_t kLastStart = kTimeStart;

std::int64_t StepTime(std::int64_t step) { return step * 1'000'000 / 60; }

// The number of steps (1 .. kSteps - 1) after which `late` does not look
// like the cells `whole` shows `start` steps later; the last step's events also
// give the terminal back, so it is not compared.
int DifferentSteps(test::TReplay& whole, test::TReplay& late, std::int64_t start) {
  int failed = 0;
  for (std::int64_t j = 1; j < kSteps; ++j) {
    const test::TVtermScreen& expected = whole.Until(StepTime(start + j));
    const test::TVtermScreen& shown = late.Until(StepTime(j));
    bool same = true;
    for (int y = 0; y < 50 && same; ++y) {
      for (int x = 0; x < 80 && same; ++x) same = test::LookSame(shown.At(x, y), expected.At(x, y));
    }
    if (!same && ++failed <= 3) ADD_FAILURE() << "from " << start << ": step " << start + j << " differs";
  }
  return failed;
}

TEST_F(ProgramFixture, LateStartsRecordTheWholeRecordingsCellsFromTheirStep) {
  const std::string common = " --seed 11 --colors 16";
  const TRun whole = Run("--record ../whole.cast --steps " + std::to_string(kLastStart + kSteps) + common);
  ASSERT_EQ(whole.Status, 0) << whole.Err;
  const TRun timed =
      Run("--record ../time.cast --screenshots ../shots --every 60 --start-at 241.5s --steps 120" + common);
  ASSERT_EQ(timed.Status, 0) << timed.Err;
  const TRun scene = Run("--record ../scene.cast --start-at TDemoPartNardun --steps 120" + common);
  ASSERT_EQ(scene.Status, 0) << scene.Err;

  {
    test::TReplay wholeCast(Dir / "whole.cast");
    test::TReplay late(Dir / "time.cast");
    ASSERT_TRUE(wholeCast.Ok() && late.Ok());
    EXPECT_EQ(DifferentSteps(wholeCast, late, kTimeStart), 0);
  }
  {
    test::TReplay wholeCast(Dir / "whole.cast");
    test::TReplay late(Dir / "scene.cast");
    ASSERT_TRUE(wholeCast.Ok() && late.Ok());
    EXPECT_EQ(DifferentSteps(wholeCast, late, kSceneStart), 0);
  }
  EXPECT_TRUE(fs::exists(Dir / "shots" / "step-014520.png"));
  EXPECT_TRUE(fs::exists(Dir / "shots" / "step-014580.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "shots"), fs::directory_iterator()), 2);
}

TEST_F(ProgramFixture, StartsTheShowLacksAreCommandLineErrors) {
  for (const char* value : {"5:10.55", "9:00", "12", "TDemoPartNope"}) {
    const TRun run = Run(std::string("--record ../late.cast --start-at ") + value);
    EXPECT_EQ(run.Status, 2) << value;
    EXPECT_NE(run.Err.find("vorthalune: invalid value '" + std::string(value) +
                           "' for --start-at (expected a time before 5:10.55, a scene 0-11 or its class name)"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(fs::exists(Dir / "late.cast")) << value;
  }
}

}  // namespace
}  // namespace vt
