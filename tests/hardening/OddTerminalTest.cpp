// The real program on odd terminals: tiny ones, smaller and larger than
// the picture, resized while loading and while playing, a keyboard that is
// no terminal, and no usable terminal at all.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HardeningKit.h"

namespace vt::test {
namespace {

using Clock = std::chrono::steady_clock;

// Painted cells inside and outside a rectangle of the pane.
struct TPaint {
  int Inside = 0, Outside = 0;
};
TPaint CountPainted(const TTmux& tmux, int cols, int rows, int left, int top, int width, int height) {
  const auto painted = PaintedCells(tmux.Capture(true), cols, rows);
  TPaint count;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const bool in = x >= left && x < left + width && y >= top && y < top + height;
      (in ? count.Inside : count.Outside) += painted[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
  }
  return count;
}

// The whole 80 by 50 picture, centred, and nothing around it.
bool ShowsCentredPicture(const TTmux& tmux, int cols, int rows) {
  const TPaint p = CountPainted(tmux, cols, rows, (cols - 80) / 2, (rows - 50) / 2, 80, 50);
  return p.Inside == 80 * 50 && p.Outside == 0;
}

void EndWithEscape(TShowSession& run) {
  run.Tmux->Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "0");
  run.ExpectRestored();
}

TEST(OddTerminal, TinyTerminalsPlayAndEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  for (const auto& [cols, rows] : {std::pair{1, 1}, std::pair{10, 2}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    TShowSession run("tiny" + std::to_string(cols));
    run.Start(ShowProgram(), "exec PROGRAM --steps 150", false, "", cols, rows);
    EXPECT_TRUE(WaitFor([&] { return run.Showing() || run.Has("rc.txt"); }));
    EXPECT_TRUE(run.Showing() || run.File("rc.txt") == "0");
    // Still playing, clipped to what fits: every cell painted.
    if (run.Showing()) {
      EXPECT_TRUE(WaitFor([&] { return CountPainted(*run.Tmux, cols, rows, 0, 0, cols, rows).Inside == cols * rows; }, 5));
    }
    ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
    EXPECT_EQ(run.File("rc.txt"), "0");
    run.ExpectRestored();
  }
}

TEST(OddTerminal, SmallerTerminalClipsThenRecoversWhenEnlarged) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("small");
  // One terminal cell per console cell, so the picture is larger than the terminal.
  run.Start(ShowProgram(), "exec PROGRAM --steps 6000 --cells text", false, "", 40, 20);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  // The top left of the picture fills the terminal, and the show goes on.
  EXPECT_TRUE(WaitFor([&] { return CountPainted(*run.Tmux, 40, 20, 0, 0, 40, 20).Inside == 40 * 20; }, 5));
  EXPECT_TRUE(WaitFor([&] { return run.Tmux->Capture() != run.Tmux->Capture(); }, 5)) << "the show stands still";
  run.Tmux->Resize(80, 52);
  EXPECT_TRUE(WaitFor([&] { return ShowsCentredPicture(*run.Tmux, 80, 52); }, 5)) << run.Tmux->Capture();
  run.Tmux->Resize(30, 10);
  EXPECT_TRUE(WaitFor([&] { return CountPainted(*run.Tmux, 30, 10, 0, 0, 30, 10).Inside == 30 * 10; }, 5));
  run.Tmux->Resize(1, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Tmux->Resize(80, 52);
  EXPECT_TRUE(WaitFor([&] { return ShowsCentredPicture(*run.Tmux, 80, 52); }, 5)) << run.Tmux->Capture();
  ASSERT_FALSE(run.Has("rc.txt")) << run.Tmux->Capture();
  EndWithEscape(run);
}

TEST(OddTerminal, LargerTerminalCentresThePictureOnBlack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("large");
  run.Start(ShowProgram(), "exec PROGRAM --steps 6000 --cells text", false, "", 200, 70);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  EXPECT_TRUE(WaitFor([&] { return ShowsCentredPicture(*run.Tmux, 200, 70); }, 5));
  // Around the picture: blank cells in the terminal's own background.
  const std::vector<std::string> lines = Lines(run.Tmux->Capture());
  for (std::size_t y = 0; y < lines.size(); ++y) {
    const bool pictureRow = y >= 10 && y < 60;
    for (std::size_t x = 0, cell = 0; x < lines[y].size(); ++x) {
      if ((static_cast<unsigned char>(lines[y][x]) & 0xC0) == 0x80) continue;
      if (!pictureRow || cell < 60 || cell >= 140) {
        ASSERT_EQ(lines[y][x], ' ') << "row " << y << " cell " << cell;
      }
      ++cell;
    }
  }
  EndWithEscape(run);
}

// A storm of resizes from the start, through loading into the show, ending
// on a size other than the first.
TEST(OddTerminal, ResizedWhileLoadingAndPlaying) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("resize");
  run.Start(ShowProgram(), "exec PROGRAM --steps 6000");
  const std::pair<int, int> sizes[] = {{1, 1}, {200, 70}, {10, 2}, {40, 20}, {81, 51}, {120, 40}, {80, 52}};
  const auto end = Clock::now() + std::chrono::seconds(3);
  for (int i = 0; Clock::now() < end; ++i) {
    run.Tmux->Resize(sizes[i % 7].first, sizes[i % 7].second);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  run.Tmux->Resize(100, 60);
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); })) << run.Tmux->Capture();
  EXPECT_TRUE(WaitFor([&] { return ShowsCentredPicture(*run.Tmux, 100, 60); }, 5)) << run.Tmux->Capture();
  ASSERT_FALSE(run.Has("rc.txt")) << run.Tmux->Capture();
  EndWithEscape(run);
}

// Keys come from the terminal only: bytes on a standard input that is no
// terminal are not keys, and without any terminal to read (no controlling
// terminal) Escape does nothing; the show ends by itself after its steps.
TEST(OddTerminal, InputThatIsNoTerminalIsNoKeyboard) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  struct TCase {
    const char* Name;
    const char* Command;
    bool EscapeIgnored;
  };
  for (const TCase& c : {TCase{"null", "exec PROGRAM --steps 180 </dev/null", false},
                         TCase{"pipe", "printf \"\\\\033\\\\033x\\\\033\" | PROGRAM --steps 180", false},
                         TCase{"nottyatall", "exec setsid -w PROGRAM --steps 180 </dev/null", true}}) {
    SCOPED_TRACE(c.Name);
    TShowSession run(c.Name);
    const auto start = Clock::now();
    run.Start(ShowProgram(), c.Command);
    ASSERT_TRUE(WaitFor([&] { return run.Showing() || run.Has("rc.txt"); })) << run.Tmux->Capture();
    if (c.EscapeIgnored) run.Tmux->Keys("Escape");
    ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
    // 180 steps at 60 a second: not ended early by a stray byte.
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(run.File("rc.txt"), "0");
    run.ExpectRestored();
  }
}

// Without a terminal that takes escape sequences the program says so in one
// line and writes nothing else anywhere; its own output gets no escapes.
TEST(OddTerminal, NoUsableTerminalIsOneClearLine) {
  TScratch scratch("noterminal");
  const std::vector<std::string> program = {(scratch.Show / "vorthalune").string(), "--steps", "60"};
  const TTreeState before = SnapshotTree(scratch.Root);
  const std::string notTty = "vorthalune: Vorthalune needs a terminal: standard output is not a tty\n";
  const std::string dumb = "vorthalune: Vorthalune needs a terminal that understands escape sequences (TERM is dumb)\r\n";
  const std::string unset = "vorthalune: Vorthalune needs a terminal that understands escape sequences (TERM is unset)\r\n";

  // Standard output a pipe (and no controlling terminal).
  const TPlainRun piped = RunPlain(program, scratch.Show, ShowEnvironment(scratch));
  EXPECT_EQ(ShellStatus(piped.WaitStatus), 1);
  EXPECT_EQ(piped.Out, "");
  EXPECT_EQ(piped.Err, notTty);

  // Standard output a file, and closed, from a shell on a terminal.
  const std::string shell = "'" + program[0] + "' --steps 60 >../out.txt; echo \" rc=$?\"; '" + program[0] +
                            "' --steps 60 >&-; echo \" rc=$?\"";
  const TPtyRun fromShell = RunInPty({"/bin/sh", "-c", shell}, scratch.Show, ShowEnvironment(scratch));
  EXPECT_EQ(fromShell.Output, notTty.substr(0, notTty.size() - 1) + "\r\n rc=1\r\n" +
                                  notTty.substr(0, notTty.size() - 1) + "\r\n rc=1\r\n");
  EXPECT_EQ(ReadText(scratch.Root / "out.txt"), "");
  fs::remove(scratch.Root / "out.txt");

  // A terminal that understands no escape sequences, or none named.
  for (const auto& [term, message] : {std::pair<std::string, std::string>{"TERM=dumb", dumb}, {"TERM=", unset}}) {
    const TPtyRun run = RunInPty(program, scratch.Show, ShowEnvironment(scratch, {term}));
    EXPECT_EQ(ShellStatus(run.WaitStatus), 1) << term;
    EXPECT_EQ(run.Output, message) << term;
    EXPECT_TRUE(SameModes(run.Before, run.After)) << term;
  }
  EXPECT_EQ(TreeChanges(before, SnapshotTree(scratch.Root)), std::vector<std::string>{});
}

}  // namespace
}  // namespace vt::test
