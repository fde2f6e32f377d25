// The terminal host on a real terminal (tmux): the picture shows, Escape
// ends it, and every way out - Escape, a stop message, exit(), an uncaught
// exception, SIGINT, SIGTERM, SIGHUP, a crash, stop and continue - leaves
// the terminal's modes, screen and cursor as they were.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// A detached tmux session (80 by 52, its own server named after its fresh
// folder) running the demo from a script that records the terminal modes
// before and after.
class TTmux {
 public:
  TTmux(const std::string& mode, const std::string& colorterm, const std::string& env = "") {
    std::ofstream script(Dir / "run.sh");
    script << "trap 'echo INT-TRAP' INT\n"
           << (colorterm.empty() ? "unset COLORTERM\n" : "export COLORTERM=" + colorterm + "\n")
           << env << "\n"
           << "cd '" << Dir.string() << "'\n"
           << "echo BEFORE-MARK\n"
           << "stty -a > before.txt\n"
           << "'" << VT_CONSOLE_DEMO << "' " << mode << " pid.txt\n"
           << "echo \"rc=$?\" > rc.tmp\n"
           << "stty -a > after.txt\n"
           << "mv rc.tmp rc.txt\n"
           << "echo DONE-MARK\n"
           << "exec sleep 600\n";
    script.close();
    Tmux("-f /dev/null new-session -d -s main -x 80 -y 52 \"sh '" + (Dir / "run.sh").string() + "'\"");
    Tmux("set -sg escape-time 10");
  }
  ~TTmux() { Tmux("kill-server"); }
  std::string Tmux(const std::string& args) const {
    return Shell("tmux -L " + Name_ + " " + args + " 2>/dev/null");
  }
  std::string Capture(bool escapes = false) const {
    return Tmux(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t main");
  }
  std::string Display(const std::string& format) const {
    std::string s = Tmux("display -p -t main '" + format + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int Pid() const { return std::atoi(test::ReadText(Dir / "pid.txt").c_str()); }
  bool ShowsPicture() const { return Capture().find("ROW49") != std::string::npos; }
  bool Finished() const { return fs::exists(Dir / "rc.txt"); }
  std::string ExitCode() const {
    std::string s = test::ReadText(Dir / "rc.txt");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Modes, screen and cursor as before the demo ran.
  void ExpectRestored(const std::string& what) const {
    EXPECT_EQ(test::ReadText(Dir / "before.txt"), test::ReadText(Dir / "after.txt")) << what;
    EXPECT_FALSE(test::ReadText(Dir / "before.txt").empty()) << what;
    EXPECT_EQ(Display("#{alternate_on}"), "0") << what;
    EXPECT_EQ(Display("#{cursor_flag}"), "1") << what;
    const std::string screen = Capture();
    EXPECT_EQ(screen.rfind("BEFORE-MARK", 0), 0u) << what << "\n" << screen;
    EXPECT_NE(screen.find("DONE-MARK"), std::string::npos) << what << "\n" << screen;
    EXPECT_EQ(screen.find("ROW"), std::string::npos) << what << "\n" << screen;
  }

 private:
  test::TTempDir Temp_{"console"};  // before Dir, which is its path

 public:
  const fs::path Dir{Temp_.Path()};

 private:
  const std::string Name_ = Dir.filename().string();
};

bool HaveTmux() { return !Shell("command -v tmux").empty(); }

TEST(TerminalHost, ShowsThePictureAndEscapeEndsIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  struct TCase {
    const char* ColorTerm;
    const char* ColourSequence;  // as tmux reports the cells' colours
  };
  for (const TCase& t : {TCase{"", "\x1b[37m"}, TCase{"truecolor", "38;2;"}}) {
    TTmux tmux("show", t.ColorTerm);
    ASSERT_TRUE(WaitFor([&] { return tmux.ShowsPicture(); })) << tmux.Capture();
    // 50 rows centred in 52: one free row above.
    std::istringstream lines(tmux.Capture());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "");
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("ROW00", 0), 0u) << line;
    EXPECT_NE(line.find("\u2592"), std::string::npos) << line;  // CP437 0xB1 as UTF-8
    EXPECT_NE(tmux.Capture(true).find(t.ColourSequence), std::string::npos) << t.ColorTerm;
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.Display("#{pane_title}").rfind("console demo    FPS: ", 0), 0u);
    // A larger terminal: redrawn, centred again.
    tmux.Tmux("resize-window -t main -x 100 -y 60");
    EXPECT_TRUE(WaitFor([&] {
      std::istringstream rows(tmux.Capture());
      std::string row;
      for (int i = 0; i <= 5; ++i) std::getline(rows, row);
      return row.rfind(std::string(10, ' ') + "ROW00", 0) == 0;
    })) << tmux.Capture();
    // Back to the first size (the modes compared afterwards include it).
    tmux.Tmux("resize-window -t main -x 80 -y 52");
    EXPECT_TRUE(WaitFor([&] { return tmux.Capture().rfind("\nROW00", 0) == 0; })) << tmux.Capture();
    tmux.Tmux("send-keys -t main Escape");
    ASSERT_TRUE(WaitFor([&] { return tmux.Finished(); })) << tmux.Capture();
    EXPECT_EQ(tmux.ExitCode(), "rc=0");
    tmux.ExpectRestored(std::string("Escape, COLORTERM=") + t.ColorTerm);
  }
}

TEST(TerminalHost, SignalsRestoreTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  struct TCase {
    const char* Name;
    const char* Mode;
    std::function<void(const TTmux&)> Deliver;  // nothing: the demo ends itself
    const char* ExitCode;
  };
  const TCase cases[] = {
      {"Ctrl-C", "show", [](const TTmux& t) { t.Tmux("send-keys -t main C-c"); }, "rc=130"},
      {"SIGTERM", "show", [](const TTmux& t) { kill(t.Pid(), SIGTERM); }, "rc=143"},
      {"SIGHUP", "show", [](const TTmux& t) { kill(t.Pid(), SIGHUP); }, "rc=129"},
      {"SIGQUIT", "show", [](const TTmux& t) { kill(t.Pid(), SIGQUIT); }, "rc=131"},
      {"crash", "crash", nullptr, "rc=139"},
      {"uncaught exception", "throw", nullptr, "rc=134"},
  };
  for (const TCase& c : cases) {
    TTmux tmux(c.Mode, "");
    if (c.Deliver) {
      ASSERT_TRUE(WaitFor([&] { return tmux.ShowsPicture(); })) << c.Name;
      c.Deliver(tmux);
    }
    ASSERT_TRUE(WaitFor([&] { return tmux.Finished(); })) << c.Name << "\n" << tmux.Capture();
    EXPECT_EQ(tmux.ExitCode(), c.ExitCode) << c.Name;
    tmux.ExpectRestored(c.Name);
    if (std::string(c.Mode) == "throw") {  // the runtime's report, readable after the restore
      EXPECT_NE(tmux.Capture().find("Demo failure in the loop"), std::string::npos) << tmux.Capture();
    }
  }
}

TEST(TerminalHost, StopAndContinue) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TTmux tmux("job-show", "");
  ASSERT_TRUE(WaitFor([&] { return tmux.ShowsPicture(); }));
  const std::string tty = tmux.Display("#{pane_tty}");
  const std::string before = test::ReadText(tmux.Dir / "before.txt");
  kill(tmux.Pid(), SIGTSTP);
  // Stopped: the user's modes and screen are back.
  EXPECT_TRUE(WaitFor([&] { return tmux.Display("#{alternate_on}") == "0"; }));
  EXPECT_EQ(Shell("stty -a -F " + tty), before);
  kill(tmux.Pid(), SIGCONT);
  // Continued: the show's modes and a full redraw.
  EXPECT_TRUE(WaitFor([&] { return tmux.Display("#{alternate_on}") == "1" && tmux.ShowsPicture(); }));
  EXPECT_NE(Shell("stty -a -F " + tty).find("-icanon"), std::string::npos);
  tmux.Tmux("send-keys -t main Escape");
  ASSERT_TRUE(WaitFor([&] { return tmux.Finished(); })) << tmux.Capture();
  EXPECT_EQ(tmux.ExitCode(), "rc=0");
  tmux.ExpectRestored("stop and continue");
}

TEST(TerminalHost, TextScreensStayReadableAfterTheEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  struct TCase {
    const char* Mode;
    const char* Last;
  };
  for (const TCase& c : {TCase{"stop", "Could not load the music."}, TCase{"exit", "Leaving through exit()"}}) {
    TTmux tmux(c.Mode, "");
    ASSERT_TRUE(WaitFor([&] { return tmux.Finished(); })) << tmux.Capture();
    EXPECT_EQ(tmux.ExitCode(), "rc=0");
    EXPECT_EQ(test::ReadText(tmux.Dir / "before.txt"), test::ReadText(tmux.Dir / "after.txt")) << c.Mode;
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "0");
    // The loading lines follow the shell's own output, the user's screen above them kept.
    const std::string screen = tmux.Capture();
    EXPECT_NE(screen.find("BEFORE-MARK\nLoading...\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find(std::string("Loading...\n") + c.Last + "\nDONE-MARK"), std::string::npos)
        << screen;
  }
}

TEST(TerminalHost, RefusesADumbTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TTmux tmux("show", "", "export TERM=dumb");
  ASSERT_TRUE(WaitFor([&] { return tmux.Finished(); })) << tmux.Capture();
  EXPECT_EQ(tmux.ExitCode(), "rc=1");
  EXPECT_NE(tmux.Capture().find("BEFORE-MARK\nVorthalune needs a terminal that understands escape "
                                "sequences (TERM is dumb)\nDONE-MARK"),
            std::string::npos)
      << tmux.Capture();
  EXPECT_EQ(test::ReadText(tmux.Dir / "before.txt"), test::ReadText(tmux.Dir / "after.txt"));
}

TEST(TerminalHost, RefusesOutputThatIsNoTerminal) {
  // Standard output to a pipe: one plain line, no escape sequences.
  const std::string out = Shell(std::string("'") + VT_CONSOLE_DEMO + "' show /dev/null 2>&1 | cat");
  EXPECT_EQ(out, "Vorthalune needs a terminal: standard output is not a tty\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace vt
