// The terminal encoder's frames in tmux: the bytes of a full redraw and of
// changed frames (runs of one look, spaces and full blocks in varied
// colours, gaps filled or jumped) played in a tmux pane, read back with
// capture-pane -e and replayed into libvterm, show the buffer as a viewer
// sees it, in both colour modes.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "HardeningKit.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "common/VtermScreen.h"
#include "console/Cp437.h"
#include "console/TerminalEncoder.h"

namespace vt::test {
namespace {

using TShown = TVtermScreen::TShown;

std::int32_t Colour(TColorMode mode, int console) {
  if (mode == TColorMode::cmAnsi16) return AnsiIndex(static_cast<std::uint8_t>(console));
  const TRgb& c = kConsolePalette[console];
  return TVtermScreen::kRgb | (c.R << 16) | (c.G << 8) | c.B;
}

// Frames whose rows hold what the encoder treats apart: runs of one ASCII
// character, spaces and full blocks whose hidden colours differ, three-byte
// characters, mixed colours; the last column never blank (capture-pane
// leaves out trailing blanks).
void Paint(std::vector<TConsoleCell>& cells, int cols, int frame) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = static_cast<int>(i) % cols, y = static_cast<int>(i) / cols;
    const int k = (x / 12 + y + frame) % 5;
    std::uint8_t ch = "=  \xDB\xB1"[k];
    std::uint16_t attr = static_cast<std::uint16_t>(0x10 * ((y + frame) % 8) + (k == 1 ? x % 16 : 14));
    if (k == 3) attr = static_cast<std::uint16_t>(0x0C | ((x % 8) << 4));
    if ((x * 7 + y * 3 + frame) % 11 == 0) ch = static_cast<std::uint8_t>('a' + frame);
    if (x == cols - 1) ch = '|';
    cells[i] = {ch, 0, attr};
  }
}

TEST(EncoderTmux, FramesShowTheBufferInAPane) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux not installed";
  const int cols = 60, rows = 8;
  const TCoord size{cols, rows};
  for (const TColorMode mode : {TColorMode::cmAnsi16, TColorMode::cmTrueColor}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TTempDir dir("encodertmux");
    TTerminalEncoder enc(mode);
    const TViewport v = PlaceViewport(size, {0, 0, cols - 1, rows - 1}, size, TPlacement::plTopLeft);
    std::vector<TConsoleCell> cells(static_cast<std::size_t>(cols) * rows);
    std::string bytes;
    for (int frame = 0; frame < 4; ++frame) {
      Paint(cells, cols, frame);
      bytes += enc.EncodeFrame(cells, size, v, {-1, -1});
    }
    WriteText(dir.File("frames"), bytes);
    // As the show writes to its terminal: no output processing (LF only
    // moves down).
    TTmux tmux("stty -opost; cat " + dir.File("frames") + "; touch " + dir.File("done") + "; exec sleep 60", cols, rows);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.File("done")); }, 20));
    TVtermScreen term(cols, rows);
    std::istringstream lines(tmux.Capture(true));
    std::string line;
    for (int y = 0; y < rows && std::getline(lines, line); ++y) term.Feed((y ? "\r\n" : "") + line);
    int differ = 0;
    std::string first;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        const TConsoleCell& c = cells[static_cast<std::size_t>(y) * cols + x];
        const TShown want{Cp437ToUnicode(c.Char), Colour(mode, c.Attr & 15), Colour(mode, c.Attr >> 4)};
        if (!LookSame(term.At(x, y), want) && differ++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + " U+" + std::to_string(term.At(x, y).Char);
      }
    EXPECT_EQ(differ, 0) << "first at " << first << "\n" << tmux.Capture(true);
  }
}

}  // namespace
}  // namespace vt::test
