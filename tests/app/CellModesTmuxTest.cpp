// The presentation modes of the real program in tmux panes: auto chooses
// wide in 170 by 55, text in 80 by 52 and blocks in 80 by 26; resizing
// the pane while the show plays switches the mode and leaves no cell of
// the mode before; the loading text reaches a wide pane as text. The
// panes are read with capture-pane -e, replayed into libvterm.
#include <gtest/gtest.h>

#include <sstream>

#include "HardeningKit.h"
#include "common/VtermScreen.h"
#include "console/CellModes.h"

namespace vt::test {
namespace {

using TShown = TVtermScreen::TShown;

// The pane's capture replayed into term (of the pane's size).
void ReadPane(const TTmux& tmux, TVtermScreen& term) {
  std::istringstream lines(tmux.Capture(true));
  std::string line;
  for (int y = 0; y < term.Rows() && std::getline(lines, line); ++y) term.Feed((y ? "\r\n" : "") + line);
}

bool Blank(const TShown& s) {
  return s.Char == U' ' && s.Fore == TVtermScreen::kDefault && s.Back == TVtermScreen::kDefault;
}

// "" when the pane shows the 80 by 50 console in mode, centred, with
// something drawn and nothing around it; else what is wrong.
std::string ShowsMode(const TTmux& tmux, int cols, int rows, TCellMode mode) {
  TVtermScreen term(cols, rows);
  ReadPane(tmux, term);
  const TCoord size = ModeSize(mode, {80, 50});
  const int left = (cols - size.X) / 2, top = (rows - size.Y) / 2;
  int drawn = 0, differentNeighbours = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const TShown s = term.At(x, y);
      const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
      if (x < left || y < top || x >= left + size.X || y >= top + size.Y) {
        if (!Blank(s)) return "a cell outside the console" + where;
        continue;
      }
      if ((ShownColours(s.Char).Back ? s.Back : s.Fore) == TVtermScreen::kDefault) return "an undrawn cell" + where;
      drawn += s.Char != U' ';
      if (mode == TCellMode::ceBlocks && s.Char != U'\u2580') return "no half block" + where;
      if ((x - left) % 2 == 1) {
        const TShown l = term.At(x - 1, y);
        // A full block beside a blank share no colour that shows.
        const bool pair = LookSame(l, s) || (l.Char == U'\u2588' && s.Char == U' ') ||
                          (l.Char == U' ' && s.Char == U'\u2588');
        if (mode == TCellMode::ceWide && !pair) return "no wide pair" + where;
        differentNeighbours += !pair;
      }
    }
  }
  if (drawn < 100) return "little drawn yet";
  if (mode == TCellMode::ceText && differentNeighbours == 0) return "text cells all in pairs";
  return "";
}

TEST(CellModesTmux, AutoChoosesByThePaneAndSwitchesWhenItIsResized) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  TShowSession run("cells");
  // The program waits until everything it writes goes into the log too.
  run.Start(ShowProgram(), "while [ ! -e ../piped ]; do sleep 0.02; done; exec PROGRAM --steps 30000", false, "",
            170, 55);
  run.Tmux->Run("pipe-pane -o -t main 'cat >> " + (run.Scratch.Root / "pane.log").string() + "'");
  WriteText(run.Scratch.Root / "piped", "");
  ASSERT_TRUE(WaitFor([&] { return run.Showing(); }, 30)) << run.Tmux->Capture();

  struct TPane {
    int Cols, Rows;
    TCellMode Mode;
  };
  for (const TPane& p : {TPane{170, 55, TCellMode::ceWide}, TPane{80, 26, TCellMode::ceBlocks},
                         TPane{80, 52, TCellMode::ceText}, TPane{170, 55, TCellMode::ceWide},
                         TPane{80, 52, TCellMode::ceText}}) {
    run.Tmux->Resize(p.Cols, p.Rows);
    std::string why;
    EXPECT_TRUE(WaitFor([&] { return (why = ShowsMode(*run.Tmux, p.Cols, p.Rows, p.Mode)).empty(); }, 10))
        << p.Cols << "x" << p.Rows << ": " << why << "\n" << run.Tmux->Capture();
  }
  run.Tmux->Keys("Escape");
  ASSERT_TRUE(WaitFor([&] { return run.Has("rc.txt"); })) << run.Tmux->Capture();
  EXPECT_EQ(run.File("rc.txt"), "0");
  run.ExpectRestored();

  // Frame by frame, the 170 by 55 pane showed the loading lines as text at
  // its top left before the first picture.
  const std::string log = ReadText(run.Scratch.Root / "pane.log");
  TVtermScreen term(170, 55);
  bool loadingShown = false;
  for (std::size_t at = 0, end; at < log.size() && !loadingShown; at = end) {
    end = log.find("\x1b[?2026l", at);
    end = end == std::string::npos ? log.size() : end + 8;
    term.Feed(std::string_view(log).substr(at, end - at));
    loadingShown = term.RowText(0) == "Loading..." && term.RowText(1) == "Creating ASCII shade table:";
  }
  EXPECT_TRUE(loadingShown);
}

}  // namespace
}  // namespace vt::test
