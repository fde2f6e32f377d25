// The real program in tmux, ended every way the show can end: the end of a
// short show, Escape, SIGINT, SIGTERM, SIGHUP, SIGQUIT, a crash, a damaged
// picture during loading, and a stop with Ctrl-Z and a continue with fg in
// between (tests/app runs Escape, Ctrl-C and SIGTERM too, without the
// title, colour and keyboard-mode checks made here). Afterwards the terminal's
// modes, title, cursor, screen and colours are as before, the shell sees
// the conventional exit status, and a stop message stays readable.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

#include "HardeningKit.h"
#include "common/StartReports.h"

namespace vt::test {
namespace {

constexpr int kEscape = -1;

struct TSignalCase {
  const char* Name;
  int Signal;  // 0: the end of the show after its steps; kEscape: the key
  bool Crash;  // the test build crashes by itself
  int Status;
  const char* Report;  // the shell's words for the signal
};
void PrintTo(const TSignalCase& c, std::ostream* os) { *os << c.Name; }

class WaysOut : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(WaysOut, TerminalIsGivenBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  const TSignalCase& c = GetParam();
  fs::path program = ShowProgram();
  std::string args = "--steps 600", env;
  if (c.Signal == 0) args = "--steps 150";
  if (c.Crash) {
    ASSERT_TRUE(CrashTestProgram()) << "no test build with the crash trigger";
    program = *CrashTestProgram();
    env = "export VORTHALUNE_TEST_CRASH_STEP=150";
  }
  TShowSession run(c.Name);
  run.Start(program, "exec PROGRAM " + args, false, env);
  ASSERT_TRUE(WaitFor([&] { return run.Showing() || run.Has("rc.txt"); })) << run.Tmux->Capture();
  ASSERT_FALSE(run.Has("rc.txt")) << "ended before the show: " << run.Tmux->Capture();
  if (c.Signal != 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (c.Signal == kEscape) {
    run.Tmux->Keys("Escape");
  } else if (c.Signal > 0) {
    ASSERT_EQ(::kill(run.Pid(), c.Signal), 0);
  }
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), std::to_string(c.Status));
  run.ExpectRestored();
  // After a picture the normal screen returns as it was; the shell's
  // report of the signal is all that was added.
  const std::vector<std::string> screen = run.ScreenAfter();
  ASSERT_GE(screen.size(), 2u);
  EXPECT_EQ(screen.front(), "BEFORE-MARK");
  EXPECT_EQ(screen.back(), "DONE-MARK");
  std::string added;
  for (std::size_t i = 1; i + 1 < screen.size(); ++i) added += screen[i];
  if (c.Report[0] == '\0') {
    EXPECT_EQ(added, "");
  } else {
    EXPECT_NE(added.find(c.Report), std::string::npos) << added;
    EXPECT_EQ(added.find("Loading"), std::string::npos) << added;
  }
}

INSTANTIATE_TEST_SUITE_P(Hardening, WaysOut,
                         ::testing::Values(TSignalCase{"EndOfShow", 0, false, 0, ""},
                                           TSignalCase{"Escape", kEscape, false, 0, ""},
                                           TSignalCase{"Sigint", SIGINT, false, 130, ""},
                                           TSignalCase{"Sigterm", SIGTERM, false, 143, "Terminated"},
                                           TSignalCase{"Sighup", SIGHUP, false, 129, "Hangup"},
                                           TSignalCase{"Sigquit", SIGQUIT, false, 131, "Quit"},
                                           TSignalCase{"Crash", 0, true, 128 + SIGSEGV, "Segmentation fault"}),
                         [](const ::testing::TestParamInfo<TSignalCase>& p) { return std::string(p.param.Name); });

TEST(WaysOutOfLoading, DamagedPictureReportsOnTheNormalScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("damaged");
  fs::resize_file(run.Scratch.Show / "gfx" / "Font1.tga", 1000);
  run.Start(ShowProgram(), "exec PROGRAM --steps 600");
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "1");
  run.ExpectRestored();
  std::vector<std::string> expected = {"BEFORE-MARK", "Loading..."};
  for (const std::string& row : TerminalRows({PictureReport("Stream read error", "gfx/Font1.tga", run.Scratch.Show)}))
    expected.push_back(row);
  expected.push_back("DONE-MARK");
  EXPECT_EQ(run.ScreenAfter(), expected);
}

// Ctrl-Z gives the terminal back while stopped; fg takes it again and the
// whole picture is drawn anew (re-entering the alternate screen blanks it).
TEST(WaysOutAndBack, StopAndContinueRedraws) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("stop");
  run.Start(ShowProgram(), "exec PROGRAM --steps 3000", true);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.Tmux->Keys("C-z");
  ASSERT_TRUE(WaitFor([&] { return run.Tmux->Capture().find("STOPPED-MARK") != std::string::npos; }))
      << run.Tmux->Capture();
  EXPECT_EQ(run.File("stopped-rc.txt"), std::to_string(128 + SIGTSTP));
  run.ExpectRestored("stopped.txt");
  const std::string state = ReadText("/proc/" + std::to_string(run.Pid()) + "/stat");
  EXPECT_NE(state.find(") T "), std::string::npos) << "not stopped: " << state;

  WriteText(run.Scratch.Root / "go", "");
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  // Centred in 52 rows: rows 1 to 50 hold the picture, every cell painted.
  auto paintedPicture = [&] {
    const auto painted = PaintedCells(run.Tmux->Capture(true), 80, 52);
    int count = 0;
    for (int y = 1; y <= 50; ++y)
      for (int x = 0; x < 80; ++x) count += painted[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return count;
  };
  EXPECT_TRUE(WaitFor([&] { return paintedPicture() == 80 * 50; }, 5)) << paintedPicture() << " cells painted";
  EXPECT_TRUE(WaitFor([&] { return run.Tmux->Capture() != run.Tmux->Capture(); }, 5)) << "the show stands still";

  run.Tmux->Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "0");
  run.ExpectRestored();
}

}  // namespace
}  // namespace vt::test
