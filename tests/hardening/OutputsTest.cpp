// The outputs against a hostile or unlucky user, on the real program in a
// copy of the show: each case is a way the program used to lose or corrupt
// a file (written in place, two outputs on one file, an output on an
// input, a sheet too large found out after the run, a full device seen at
// the end, a symlink planted at the path). The whole scratch tree, every
// file's bytes, is compared before and after.
#include <gtest/gtest.h>

#include <chrono>

#include "HardeningKit.h"

namespace vt::test {
namespace {

struct TOutputCase {
  const char* Name;
  std::string Command;  // shell text in the show folder; PROGRAM is the program
  int Status;
  std::string Message;  // in standard error
  double MaxSeconds;
};
void PrintTo(const TOutputCase& c, std::ostream* os) { *os << c.Name; }

class OutputsTest : public ::testing::TestWithParam<TOutputCase> {};

TEST_P(OutputsTest, RefusedOrFailedRunsLeaveEveryFileAsItWas) {
  const TOutputCase& c = GetParam();
  TScratch scratch("outputs");
  // An earlier run's outputs, beside the show.
  WriteText(scratch.Root / "old.cast", std::string(3000, 'c'));
  WriteText(scratch.Root / "old.wav", std::string(3000, 'w'));
  WriteText(scratch.Root / "old.png", std::string(3000, 'p'));
  const TTreeState before = SnapshotTree(scratch.Root);
  std::string command = c.Command;
  command.replace(command.find("PROGRAM"), 7, "./vorthalune");
  const auto start = std::chrono::steady_clock::now();
  const TPlainRun run = RunPlain({"/bin/sh", "-c", command}, scratch.Show, ShowEnvironment(scratch));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ShellStatus(run.WaitStatus), c.Status) << run.Err;
  EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
  EXPECT_LT(seconds, c.MaxSeconds);
  EXPECT_EQ(TreeChanges(before, SnapshotTree(scratch.Root)), std::vector<std::string>{});
}

const std::string kOld = " ../old.cast --audio-out ../old.wav --contact-sheet ../old.png";

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputsTest,
    ::testing::Values(
        // Files limited to 32 KiB (SIGXFSZ ignored: writes fail with EFBIG),
        // as a full disk: the first failed write stops the run.
        TOutputCase{"full_disk", "ulimit -f 64; trap '' XFSZ; exec PROGRAM --record" + kOld + " --steps 600", 1,
                    "vorthalune: Could not write", 30},
        TOutputCase{"record_and_audio_on_one_file", "PROGRAM --record ../old.cast --audio-out ../old.cast", 2,
                    "vorthalune: --record and --audio-out name the same file ../old.cast", 5},
        TOutputCase{"record_and_sheet_on_one_file", "PROGRAM --record ../old.png --contact-sheet ./../old.png", 2,
                    "vorthalune: --record and --contact-sheet name the same file ./../old.png", 5},
        TOutputCase{"record_on_the_module", "PROGRAM --record vorthalune.it", 2,
                    "vorthalune: --record vorthalune.it is one of the show's own files", 5},
        TOutputCase{"record_on_the_archive", "PROGRAM --record gfx/vorthalune.gfx", 2,
                    "vorthalune: --record gfx/vorthalune.gfx is one of the show's own files", 5},
        TOutputCase{"sheet_too_large", "PROGRAM --contact-sheet ../old.png --every 1", 2,
                    "vorthalune: --contact-sheet ../old.png: 18633 pictures", 5},
        TOutputCase{"record_on_a_full_device", "PROGRAM --record /dev/full --audio-out ../old.wav", 1,
                    "vorthalune: Could not write recording /dev/full", 5}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(Outputs, ASymlinkPlantedAtTheOutputIsReplacedNotFollowed) {
  TScratch scratch("outputs-link");
  WriteText(scratch.Root / "victim", "someone else's file");
  fs::create_symlink(scratch.Root / "victim", scratch.Root / "a.cast");
  const TPlainRun run = RunPlain({"./vorthalune", "--record", "../a.cast", "--steps", "60"}, scratch.Show,
                                 ShowEnvironment(scratch));
  ASSERT_EQ(ShellStatus(run.WaitStatus), 0) << run.Err;
  EXPECT_EQ(ReadText(scratch.Root / "victim"), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(scratch.Root / "a.cast"));
  EXPECT_EQ(ReadText(scratch.Root / "a.cast").rfind("{\"version\": 2", 0), 0u);
}

}  // namespace
}  // namespace vt::test
