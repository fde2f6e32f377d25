// The real program's progress line: under `script` (stderr a terminal 60
// columns wide) each offline mode redraws one line in place and completes
// it at the end, or says where a signal or an error stopped the run; with
// stderr a file nothing but errors is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <vector>

#include "ProgramFixture.h"

namespace vt {
namespace {

constexpr const char* kModes[] = {"--record ../a.cast", "--screenshots ../shots --every 100",
                                  "--contact-sheet ../sheet.png --every 100"};
constexpr std::size_t kColumns = 60;

struct ProgramProgressFixture : ProgramFixture {
  // Runs `body` (shell lines, in the show folder, the program as $vt) with
  // stdin, stdout and stderr a terminal of 60 by 20 cells; what the
  // terminal was sent is in `.Out`.
  TRun RunInTerminal(const std::string& body) const {
    test::WriteText(Dir / "run.sh", "stty cols " + std::to_string(kColumns) + " rows 20\nvt='" +
                                        (Dir / "show" / "vorthalune").string() +
                                        "'\nexport SDL_AUDIODRIVER=dummy\nunset VORTHALUNE_DATA\n" + body + "\n");
    const std::string command = "cd '" + (Dir / "show").string() + "' && script -qec 'sh ../run.sh' /dev/null </dev/null >'" +
                                (Dir / "tty").string() + "' 2>&1";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = test::ReadText(Dir / "tty");
    return run;
  }
};

// The states the terminal was sent, each "\r" + text + erase to the end of
// the line, then the newline (sent as "\r\n" by the terminal) that completes
// the line; the texts, or nothing when the bytes are not that.
std::vector<std::string> Draws(const std::string& tty) {
  const std::string erase = "\x1b[K";
  if (!tty.ends_with(erase + "\r\n") || tty.empty() || tty[0] != '\r') return {};
  std::vector<std::string> draws;
  for (std::size_t at = 0; at + 2 < tty.size();) {
    const std::size_t end = tty.find(erase, at);
    if (tty[at] != '\r' || end == std::string::npos) return {};
    draws.push_back(tty.substr(at + 1, end - at - 1));
    at = end + erase.size();
  }
  return draws;
}

TEST_F(ProgramProgressFixture, EachOfflineModeRedrawsOneLineInPlaceInATerminal) {
  for (const char* mode : kModes) {
    const TRun run = RunInTerminal(std::string("\"$vt\" ") + mode + " --steps 300 --seed 1 >/dev/null");
    ASSERT_EQ(run.Status, 0) << mode << run.Out;
    const std::vector<std::string> draws = Draws(run.Out);
    ASSERT_GE(draws.size(), 2u) << mode << run.Out;  // the first step's state and the last
    for (std::size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].size(), kColumns - 1) << mode << draws[i];  // every state is longer: cut to the terminal
      EXPECT_EQ(draws[i].find('\n'), std::string::npos) << mode << draws[i];
      if (i + 1 == draws.size()) continue;
      EXPECT_TRUE(std::regex_search(draws[i], std::regex("^\\[[#-]{20}\\] +[0-9]+%  [0-9]+/300 steps  T"))) << mode << draws[i];
    }
    EXPECT_EQ(draws.front().substr(0, 40), "[--------------------]   0%  1/300 steps") << mode;
    EXPECT_EQ(draws.back().substr(0, 45), "[####################] 100%  300/300 steps  T") << mode;
  }
}

TEST_F(ProgramProgressFixture, ASignalOrAnErrorLeavesTheLineSayingWhereTheRunStopped) {
  // SIGTERM once the line is there (a background job of a script ignores
  // SIGINT); the shell's own report of the signal goes elsewhere.
  const TRun signalled = RunInTerminal("\"$vt\" --record ../a.cast >/dev/null & pid=$!\nexec 2>/dev/null\n"
                                       "i=0; while ! grep -q steps ../tty && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
                                       "kill -TERM $pid; wait $pid");
  EXPECT_EQ(signalled.Status, 143) << signalled.Out;
  const std::vector<std::string> draws = Draws(signalled.Out);
  ASSERT_GE(draws.size(), 2u) << signalled.Out;
  EXPECT_TRUE(std::regex_search(draws[draws.size() - 2], std::regex("  [0-9,]+/18,633 steps  T"))) << draws[draws.size() - 2];
  EXPECT_TRUE(std::regex_search(draws.back(), std::regex("^stopped at step [1-9][0-9,]* of 18,633  T"))) << draws.back();

  // The screenshot of step 20 cannot be written: a folder stands in its place.
  fs::create_directories(Dir / "shots" / "step-000020.png");
  const TRun failed = RunInTerminal("\"$vt\" --screenshots ../shots --every 10 --steps 60 >/dev/null");
  EXPECT_EQ(failed.Status, 1);
  const std::string stopped = "\rstopped at step 19 of 60  ";
  const std::size_t at = failed.Out.rfind(stopped);
  ASSERT_NE(at, std::string::npos) << failed.Out;
  const std::size_t end = failed.Out.find("\x1b[K\r\nvorthalune: Could not write picture ", at);
  EXPECT_NE(end, std::string::npos) << "the line is completed before the error: " << failed.Out;
  EXPECT_TRUE(failed.Out.ends_with(".png\r\n")) << failed.Out;
}

TEST_F(ProgramProgressFixture, WithStderrAFileOnlyErrorsAreWritten) {
  for (const char* mode : kModes) {
    const TRun run = Run(std::string(mode) + " --steps 300 --seed 1");
    EXPECT_EQ(run.Status, 0) << mode;
    EXPECT_EQ(run.Out + run.Err, "") << mode;
  }
  fs::create_directories(Dir / "shots" / "step-000020.png");
  const TRun failed = Run("--screenshots ../shots --every 10 --steps 60");
  EXPECT_EQ(failed.Status, 1);
  EXPECT_TRUE(std::regex_match(failed.Err, std::regex("vorthalune: Could not write picture [^\r\n]*\n"))) << failed.Err;
}

}  // namespace
}  // namespace vt
