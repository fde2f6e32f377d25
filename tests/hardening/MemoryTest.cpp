// Memory: the peak resident size of the whole show played headless (an
// offline recording from the first step to the natural end) stays below
// 64 MiB; a stretch of the show on a terminal with sound, long enough for
// the checkpoint builder's copy of the show to cover the whole show (about
// 5 s), stays below 128 MiB with all the checkpoints.
#include <gtest/gtest.h>

#include "HardeningKit.h"

namespace vt::test {
namespace {

constexpr long kLimitKiB = 64 * 1024;
constexpr long kLiveLimitKiB = 128 * 1024;

TEST(Memory, WholeShowHeadlessStaysBelow64MiB) {
  TScratch scratch("rss-headless");
  const TPlainRun run = RunPlain({(scratch.Show / "vorthalune").string(), "--record", "/dev/null", "--seed", "1"},
                                 scratch.Show, ShowEnvironment(scratch), 600);
  ASSERT_FALSE(run.TimedOut);
  ASSERT_EQ(ShellStatus(run.WaitStatus), 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  RecordProperty("peak_rss_kib", std::to_string(run.Usage.ru_maxrss));
  std::printf("whole show headless: peak resident size %ld KiB\n", run.Usage.ru_maxrss);
  EXPECT_GT(run.Usage.ru_maxrss, 1024);  // measured at all
  EXPECT_LT(run.Usage.ru_maxrss, kLimitKiB);
}

TEST(Memory, ShowOnATerminalWithSoundAndCheckpointsStaysBelow128MiB) {
  TScratch scratch("rss-terminal");
  const TPtyRun run = RunInPty({(scratch.Show / "vorthalune").string(), "--steps", "600"}, scratch.Show,
                               ShowEnvironment(scratch), 80, 52, 120);
  ASSERT_FALSE(run.TimedOut);
  ASSERT_EQ(ShellStatus(run.WaitStatus), 0);
  std::printf("600 steps on a terminal with sound: peak resident size %ld KiB\n", run.Usage.ru_maxrss);
  EXPECT_GT(run.Usage.ru_maxrss, 1024);
  EXPECT_LT(run.Usage.ru_maxrss, kLiveLimitKiB);
}

}  // namespace
}  // namespace vt::test
