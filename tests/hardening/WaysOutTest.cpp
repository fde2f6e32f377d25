// The real program in tmux, ended every way the show can end besides the
// ones tests/app covers (Escape, Ctrl-C, SIGTERM): the end of a short show,
// SIGHUP, SIGQUIT, a crash, a damaged picture during loading, and a stop
// with Ctrl-Z and a continue with fg in between. Afterwards the terminal's
// modes, title, cursor, screen and colours are as before, the shell sees
// the conventional exit status, and a stop message stays readable.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "HardeningKit.h"

namespace vt::hardening {
namespace {

constexpr const char* kUserTitle = "user title";

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The program started from a script in an 80 by 52 pane: the user's title
// and modes are set and recorded first; with job control on (for the stop)
// the program gets a process group of its own, as in an interactive shell.
class TWayOut {
 public:
  explicit TWayOut(const std::string& name) : Scratch(name) {}

  void Start(const fs::path& program, const std::string& args, bool jobControl, const std::string& env = "") {
    if (program.filename() != "vorthalune") fs::copy_file(program, Scratch.Show / program.filename());
    const std::string run = "sh -c 'echo $$ > ../pid.txt; exec ./" + program.filename().string() + " " + args + "'";
    std::ofstream script(Scratch.Root / "run.sh");
    script << "ulimit -c 0\n"
           << "cd '" << Scratch.Show.string() << "'\n"
           << "printf '\\033]2;" << kUserTitle << "\\007'\n"
           << "echo BEFORE-MARK\n"
           << "stty -a > ../before.txt\n"
           << (jobControl ? "set -m\n" : "") << env << "\n"
           << run << "\n";
    if (jobControl) {
      // Stopped: the shell goes on here until the test lets it continue.
      script << "echo $? > ../stopped-rc.txt\n"
             << "stty -a > ../stopped.txt\n"
             << "echo STOPPED-MARK\n"
             << "while [ ! -e ../go ]; do sleep 0.05; done\n"
             << "fg >/dev/null\n";
    }
    script << "echo $? > ../rc.tmp\n"
           << "stty -a > ../after.txt\n"
           << "mv ../rc.tmp ../rc.txt\n"
           << "echo DONE-MARK\n"
           << "exec sleep 600\n";
    script.close();
    Tmux.emplace("env -i PATH=/usr/bin:/bin HOME=" + Scratch.Home.string() +
                     " TERM=screen LANG=C.UTF-8 SDL_AUDIODRIVER=dummy bash " + (Scratch.Root / "run.sh").string(),
                 80, 52);
  }

  bool Showing() const {
    return Tmux->Display("#{alternate_on}") == "1" && Tmux->Display("#{pane_title}").find("FPS: ") != std::string::npos;
  }
  bool Has(const char* file) const { return fs::exists(Scratch.Root / file); }
  std::string File(const char* file) const { return Trimmed(ReadAll(Scratch.Root / file)); }
  pid_t Pid() const { return std::atoi(File("pid.txt").c_str()); }

  // The terminal as the user left it: modes, screen, cursor, title,
  // colours; `stopModes` names the stty file to compare with the first.
  void ExpectRestored(const char* stopModes = "after.txt") const {
    EXPECT_FALSE(File("before.txt").empty());
    EXPECT_EQ(File("before.txt"), File(stopModes)) << "terminal modes changed";
    EXPECT_EQ(Tmux->Display("#{alternate_on}"), "0") << "still on the alternate screen";
    EXPECT_EQ(Tmux->Display("#{cursor_flag}"), "1") << "cursor hidden";
    EXPECT_EQ(Tmux->Display("#{pane_title}"), kUserTitle) << "title not given back";
    EXPECT_EQ(Tmux->Display("#{insert_flag}#{keypad_cursor_flag}#{keypad_flag}#{origin_flag}#{mouse_any_flag}"), "00000");
    EXPECT_EQ(Tmux->Display("#{wrap_flag}"), "1");
  }

  // The normal screen's text rows, and the marks printed after the end
  // showing in the default colours.
  std::vector<std::string> ScreenAfter() const {
    const std::vector<std::string> coloured = Lines(Tmux->Capture(true));
    if (!coloured.empty()) {
      EXPECT_EQ(coloured.back(), "DONE-MARK") << "colours left set";
    }
    return Lines(Tmux->Capture());
  }

  TScratch Scratch;
  std::optional<TTmux> Tmux;
};

struct TSignalCase {
  const char* Name;
  int Signal;  // 0: the end of the show after its steps
  bool Crash;  // the test build crashes by itself
  int Status;
  const char* Report;  // the shell's words for the signal
};

class WaysOut : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(WaysOut, TerminalIsGivenBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  const TSignalCase& c = GetParam();
  fs::path program = fs::path(VT_SHOW_DIR) / "vorthalune";
  std::string args = "--steps 600", env;
  if (c.Signal == 0) args = "--steps 150";
  if (c.Crash) {
    ASSERT_TRUE(CrashTestProgram()) << "no test build with the crash trigger";
    program = *CrashTestProgram();
    env = "export VORTHALUNE_TEST_CRASH_STEP=150";
  }
  TWayOut run(c.Name);
  run.Start(program, args, false, env);
  ASSERT_TRUE(WaitFor([&] { return run.Showing() || run.Has("rc.txt"); })) << run.Tmux->Capture();
  ASSERT_FALSE(run.Has("rc.txt")) << "ended before the show: " << run.Tmux->Capture();
  if (c.Signal != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
    EXPECT_NE(added.find(std::string(" ") + c.Report + " "), std::string::npos) << added;
    EXPECT_NE(added.find("exec ./vorthalune"), std::string::npos) << added;
  }
}

INSTANTIATE_TEST_SUITE_P(Hardening, WaysOut,
                         ::testing::Values(TSignalCase{"EndOfShow", 0, false, 0, ""},
                                           TSignalCase{"Sighup", SIGHUP, false, 129, "Hangup"},
                                           TSignalCase{"Sigquit", SIGQUIT, false, 131, "Quit"},
                                           TSignalCase{"Crash", 0, true, 128 + SIGSEGV, "Segmentation fault"}),
                         [](const ::testing::TestParamInfo<TSignalCase>& p) { return std::string(p.param.Name); });

TEST(WaysOutOfLoading, DamagedPictureReportsOnTheNormalScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TWayOut run("damaged");
  fs::resize_file(run.Scratch.Show / "gfx" / "Font1.tga", 1000);
  run.Start(fs::path(VT_SHOW_DIR) / "vorthalune", "--steps 600", false);
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "1");
  run.ExpectRestored();
  EXPECT_EQ(run.ScreenAfter(),
            (std::vector<std::string>{"BEFORE-MARK", "Loading...", "vorthalune: Stream read error", "DONE-MARK"}));
}

// Ctrl-Z gives the terminal back while stopped; fg takes it again and the
// whole picture is drawn anew (re-entering the alternate screen blanks it).
TEST(WaysOutAndBack, StopAndContinueRedraws) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TWayOut run("stop");
  run.Start(fs::path(VT_SHOW_DIR) / "vorthalune", "--steps 3000", true);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.Tmux->Keys("C-z");
  ASSERT_TRUE(WaitFor([&] { return run.Tmux->Capture().find("STOPPED-MARK") != std::string::npos; }))
      << run.Tmux->Capture();
  EXPECT_EQ(run.File("stopped-rc.txt"), std::to_string(128 + SIGTSTP));
  run.ExpectRestored("stopped.txt");
  const std::string state = ReadAll("/proc/" + std::to_string(run.Pid()) + "/stat");
  EXPECT_NE(state.find(") T "), std::string::npos) << "not stopped: " << state;

  WriteAll(run.Scratch.Root / "go", "");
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
}  // namespace vt::hardening
