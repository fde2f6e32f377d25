// The terminal encoder against a real terminal emulator: whatever the
// frames, the terminal must show exactly the cell buffer.
#include "console/TerminalEncoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/Cp437.h"
#include "console/VtermScreen.h"

namespace vt {
namespace {

using TShown = TVtermScreen::TShown;

std::int32_t ExpectedColor(TColorMode mode, int console) {
  if (mode == TColorMode::cmAnsi16) return AnsiIndex(static_cast<std::uint8_t>(console));
  const TRgb& c = kConsolePalette[console];
  return TVtermScreen::kRgb | (c.R << 16) | (c.G << 8) | c.B;
}

// Every terminal cell: the buffer cell inside the viewport, blank outside;
// the cursor where the console cursor is, hidden when outside.
::testing::AssertionResult Shows(const TVtermScreen& term, TColorMode mode,
                                 const std::vector<TConsoleCell>& cells, TCoord size,
                                 const TViewport& v, TCoord cursor) {
  int mismatches = 0;
  std::string first;
  for (int row = 0; row < term.Rows(); ++row) {
    for (int col = 0; col < term.Columns(); ++col) {
      const int x = col - v.Screen.X, y = row - v.Screen.Y;
      const TShown got = term.At(col, row);
      TShown want{U' ', TVtermScreen::kDefault, TVtermScreen::kDefault};
      if (x >= 0 && y >= 0 && x < v.Size.X && y < v.Size.Y) {
        const TConsoleCell& c =
            cells[static_cast<std::size_t>(v.Source.Y + y) * size.X + v.Source.X + x];
        want = {Cp437ToUnicode(c.Char), ExpectedColor(mode, c.Attr & 15),
                ExpectedColor(mode, (c.Attr >> 4) & 15)};
      }
      if (got.Char != want.Char || got.Fore != want.Fore || got.Back != want.Back) {
        if (mismatches++ == 0)
          first = "cell " + std::to_string(col) + "," + std::to_string(row) + ": got U+" +
                  std::to_string(got.Char) + " " + std::to_string(got.Fore) + "/" +
                  std::to_string(got.Back) + ", want U+" + std::to_string(want.Char) + " " +
                  std::to_string(want.Fore) + "/" + std::to_string(want.Back);
      }
    }
  }
  if (mismatches) return ::testing::AssertionFailure() << mismatches << " mismatches, first " << first;
  const int cx = cursor.X - v.Source.X, cy = cursor.Y - v.Source.Y;
  const bool inside = cx >= 0 && cy >= 0 && cx < v.Size.X && cy < v.Size.Y;
  if (term.CursorVisible() != inside)
    return ::testing::AssertionFailure() << "cursor visible " << term.CursorVisible();
  if (inside && (term.CursorColumn() != v.Screen.X + cx || term.CursorRow() != v.Screen.Y + cy))
    return ::testing::AssertionFailure() << "cursor at " << term.CursorColumn() << ","
                                         << term.CursorRow();
  return ::testing::AssertionSuccess();
}

const TColorMode kModes[] = {TColorMode::cmAnsi16, TColorMode::cmTrueColor};

TEST(TerminalEncoder, AllCharactersUnderAllAttributes) {
  for (const TColorMode mode : kModes) {
    // Column = character, row = attribute: all 65536 combinations at once.
    const TCoord size{256, 256};
    std::vector<TConsoleCell> cells(256 * 256);
    for (int a = 0; a < 256; ++a)
      for (int c = 0; c < 256; ++c)
        cells[a * 256 + c] = {static_cast<std::uint8_t>(c), 0, static_cast<std::uint16_t>(a)};
    TVtermScreen term(256, 256);
    TTerminalEncoder enc(mode);
    const TViewport v = PlaceViewport(size, {0, 0, 255, 255}, size, TPlacement::plTopLeft);
    term.Feed(enc.EncodeFrame(cells, size, v, {0, 0}));
    EXPECT_TRUE(Shows(term, mode, cells, size, v, {0, 0})) << "full redraw";
    // The same through the difference path: every cell changes character.
    for (auto& c : cells) c.Char = static_cast<std::uint8_t>(c.Char + 1);
    term.Feed(enc.EncodeFrame(cells, size, v, {255, 255}));
    EXPECT_TRUE(Shows(term, mode, cells, size, v, {255, 255})) << "changed frame";
  }
}

struct TGeometry {
  const char* Name;
  TCoord Buffer;
  TConsoleRect Window;
  TCoord Terminal;
  TPlacement Placement;
};

TEST(TerminalEncoder, RandomChangedFramesMatchTheBuffer) {
  const TGeometry geometries[] = {
      {"80x50 centred in 80x52", {80, 50}, {0, 0, 79, 49}, {80, 52}, TPlacement::plCentre},
      {"window of a larger buffer, clipped", {100, 60}, {10, 5, 89, 54}, {70, 40}, TPlacement::plCentre},
      {"small buffer centred both ways", {30, 10}, {0, 0, 29, 9}, {41, 17}, TPlacement::plCentre},
  };
  for (const TColorMode mode : kModes) {
    for (const TGeometry& g : geometries) {
      std::mt19937 rng(1234);
      std::vector<TConsoleCell> cells(static_cast<std::size_t>(g.Buffer.X) * g.Buffer.Y);
      TVtermScreen term(g.Terminal.X, g.Terminal.Y);
      TTerminalEncoder enc(mode);
      const TViewport v = PlaceViewport(g.Buffer, g.Window, g.Terminal, g.Placement);
      // Few colours most of the time, so runs of equal colours and gaps occur.
      const std::uint16_t palette[] = {0x07, 0x1F, 0x70, 0x4E, 0x08};
      for (int frame = 0; frame < 150; ++frame) {
        const int changes = frame % 10 == 0 ? static_cast<int>(cells.size())
                                            : static_cast<int>(rng() % (cells.size() / 3));
        for (int i = 0; i < changes; ++i) {
          TConsoleCell& c = cells[rng() % cells.size()];
          c.Char = static_cast<std::uint8_t>(rng() % 4 == 0 ? ' ' : rng());
          c.Attr = rng() % 2 ? palette[rng() % 5] : static_cast<std::uint16_t>(rng() & 0xFF);
        }
        const TCoord cursor{static_cast<std::int32_t>(rng() % (g.Buffer.X + 4)) - 2,
                            static_cast<std::int32_t>(rng() % (g.Buffer.Y + 4)) - 2};
        term.Feed(enc.EncodeFrame(cells, g.Buffer, v, cursor));
        ASSERT_TRUE(Shows(term, mode, cells, g.Buffer, v, cursor))
            << g.Name << ", frame " << frame << ", mode " << static_cast<int>(mode);
      }
    }
  }
}

TEST(TerminalEncoder, ChangedFramesSendOnlyWhatChanged) {
  const TCoord size{10, 3};
  std::vector<TConsoleCell> cells(30, TConsoleCell{' ', 0, 0x07});
  TTerminalEncoder enc(TColorMode::cmAnsi16);
  const TViewport v = PlaceViewport(size, {0, 0, 9, 2}, size, TPlacement::plTopLeft);
  const std::string_view first = enc.EncodeFrame(cells, size, v, {0, 0});
  EXPECT_TRUE(first.starts_with("\x1b[?2026h\x1b[0m\x1b[2J\x1b[H\x1b[37;40m   ")) << first;
  EXPECT_EQ(enc.EncodeFrame(cells, size, v, {0, 0}), "");  // nothing changed: nothing sent
  const char* buffer = first.data();

  cells[13] = {'A', 0, 0x07};  // same colours: no colour sequence
  cells[15] = {'B', 0, 0x0C};  // one cell between: re-sent rather than skipped
  cells[29] = {'C', 0, 0x0C};
  const std::string_view frame = enc.EncodeFrame(cells, size, v, {0, 0});
  EXPECT_EQ(frame, "\x1b[?2026h\x1b[2;4HA \x1b[91mB\x1b[3;10HC\x1b[H\x1b[?2026l");
  EXPECT_EQ(frame.data(), buffer);  // one buffer, reused
  // A cursor move alone between frames.
  EXPECT_EQ(enc.EncodeCursor({4, 1}), "\x1b[2;5H");
}

TEST(TerminalEncoder, TranscriptKeepsTheTextWithItsColours) {
  const TCoord size{12, 6};
  std::vector<TConsoleCell> cells(72);
  auto put = [&](int row, std::string_view text, std::uint16_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
      cells[row * 12 + i] = {static_cast<std::uint8_t>(text[i]), 0, attr};
  };
  put(0, "Loading...", 0x07);
  put(1, "\xDB\xDB", 0x08);
  put(3, "Could not", 0x0C);
  for (const TColorMode mode : kModes) {
    TTerminalEncoder enc(mode);
    TVtermScreen term(20, 8);
    term.Feed(enc.EncodeTranscript(cells, size));
    EXPECT_EQ(term.CursorRow(), 4);  // the rows up to the last written one
    EXPECT_EQ(term.CursorColumn(), 0);
    // Silver on black is plain text in the terminal's own colours.
    EXPECT_EQ(term.At(0, 0).Char, U'L');
    EXPECT_EQ(term.At(0, 0).Fore, TVtermScreen::kDefault);
    EXPECT_EQ(term.At(0, 0).Back, TVtermScreen::kDefault);
    EXPECT_EQ(term.At(1, 1).Char, U'\u2588');
    EXPECT_EQ(term.At(1, 1).Fore, ExpectedColor(mode, 8));
    EXPECT_EQ(term.At(8, 3).Fore, ExpectedColor(mode, 12));
    EXPECT_EQ(term.At(9, 3).Fore, TVtermScreen::kDefault);  // colours reset after the row
  }
}

TEST(TerminalEncoder, PlaceViewport) {
  struct TCase {
    TCoord Buffer;
    TConsoleRect Window;
    TCoord Terminal;
    TPlacement Placement;
    TViewport Expected;
  };
  const TCase cases[] = {
      {{80, 50}, {0, 0, 79, 49}, {80, 52}, TPlacement::plCentre, {{0, 0}, {80, 50}, {0, 1}, {80, 52}}},
      {{80, 50}, {0, 0, 79, 49}, {120, 60}, TPlacement::plTopLeft, {{0, 0}, {80, 50}, {0, 0}, {120, 60}}},
      {{80, 50}, {0, 0, 79, 49}, {121, 61}, TPlacement::plCentre, {{0, 0}, {80, 50}, {20, 5}, {121, 61}}},
      {{80, 50}, {0, 0, 79, 49}, {60, 20}, TPlacement::plCentre, {{0, 0}, {60, 20}, {0, 0}, {60, 20}}},
      {{80, 100}, {0, 30, 79, 54}, {80, 25}, TPlacement::plCentre, {{0, 30}, {80, 25}, {0, 0}, {80, 25}}},
      // A window reaching past the buffer is cut to it.
      {{20, 10}, {5, 2, 40, 40}, {80, 25}, TPlacement::plTopLeft, {{5, 2}, {15, 8}, {0, 0}, {80, 25}}},
  };
  for (const TCase& t : cases)
    EXPECT_EQ(PlaceViewport(t.Buffer, t.Window, t.Terminal, t.Placement), t.Expected)
        << t.Terminal.X << "x" << t.Terminal.Y;
}

TEST(TerminalEncoder, ChooseColorMode) {
  struct TCase {
    const char* Option;
    const char* ColorTerm;
    std::optional<TColorMode> Mode;
  };
  const TCase cases[] = {
      {"auto", "truecolor", TColorMode::cmTrueColor}, {"auto", "24bit", TColorMode::cmTrueColor},
      {"auto", "", TColorMode::cmAnsi16},             {"auto", "yes", TColorMode::cmAnsi16},
      {"16", "truecolor", TColorMode::cmAnsi16},      {"truecolor", "", TColorMode::cmTrueColor},
      {"256", "", std::nullopt},                      {"", "truecolor", std::nullopt},
  };
  for (const TCase& t : cases)
    EXPECT_EQ(ChooseColorMode(t.Option, t.ColorTerm), t.Mode) << t.Option << " " << t.ColorTerm;
}

TEST(TerminalEncoder, TitleSequenceCannotBeBrokenOutOf) {
  std::string out;
  AppendTitleSequence("Vorthalune\x1b]0;x\a\x07\x9b" "FPS", out);
  TVtermScreen term(20, 2);
  term.Feed(out);
  EXPECT_EQ(term.Title(), "Vorthalune\u2190]0;x\u2022\u2022\u00A2FPS");
  EXPECT_EQ(term.At(0, 0).Char, U' ');  // nothing leaked onto the screen
}

}  // namespace
}  // namespace vt
