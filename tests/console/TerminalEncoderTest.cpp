// The terminal encoder against a real terminal emulator: whatever the
// frames, the terminal must show exactly the cell buffer.
#include "console/TerminalEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "common/VtermScreen.h"
#include "console/Cp437.h"

namespace vt {
namespace {

using test::TVtermScreen;
using TShown = TVtermScreen::TShown;

std::int32_t ExpectedColor(TColorMode mode, int console) {
  if (mode == TColorMode::cmAnsi16) return AnsiIndex(static_cast<std::uint8_t>(console));
  const TRgb& c = kConsolePalette[console];
  return TVtermScreen::kRgb | (c.R << 16) | (c.G << 8) | c.B;
}


// A cell as read back, for failure messages: U+2588 7/#000000.
std::string Describe(const TShown& s) {
  auto color = [](std::int32_t c) {
    char text[16];
    if (c == TVtermScreen::kDefault) return std::string("default");
    if (c & TVtermScreen::kRgb) std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
    else std::snprintf(text, sizeof text, "%d", static_cast<int>(c));
    return std::string(text);
  };
  char ch[16];
  std::snprintf(ch, sizeof ch, "U+%04X ", static_cast<unsigned>(s.Char));
  return ch + color(s.Fore) + "/" + color(s.Back);
}

// Every terminal cell: want(x, y) for the buffer cell (x, y) of the
// viewport inside it, blank outside; the cursor where the console cursor
// is, hidden when outside.
template <typename Want>
::testing::AssertionResult ShowsCells(const TVtermScreen& term, const TViewport& v, TCoord cursor, Want&& want) {
  int mismatches = 0;
  std::string first;
  for (int row = 0; row < term.Rows(); ++row) {
    for (int col = 0; col < term.Columns(); ++col) {
      const int x = col - v.Screen.X, y = row - v.Screen.Y;
      const TShown got = term.At(col, row);
      TShown wanted{U' ', TVtermScreen::kDefault, TVtermScreen::kDefault};
      if (x >= 0 && y >= 0 && x < v.Size.X && y < v.Size.Y) wanted = want(v.Source.X + x, v.Source.Y + y);
      if (!test::LookSame(got, wanted) && mismatches++ == 0)
        first = "cell " + std::to_string(col) + "," + std::to_string(row) + ": got " + Describe(got) +
                ", want " + Describe(wanted);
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

::testing::AssertionResult Shows(const TVtermScreen& term, TColorMode mode,
                                 const std::vector<TConsoleCell>& cells, TCoord size,
                                 const TViewport& v, TCoord cursor) {
  return ShowsCells(term, v, cursor, [&](int x, int y) {
    const TConsoleCell& c = cells[static_cast<std::size_t>(y) * size.X + x];
    return TShown{Cp437ToUnicode(c.Char), ExpectedColor(mode, c.Attr & 15), ExpectedColor(mode, (c.Attr >> 4) & 15)};
  });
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

// Terminal cells as libvterm shows them after the transcript of the
// buffer on a fresh screen: the rows up to the last one that is not blank,
// each up to its last cell that is not blank (a space or no-break space on
// black), silver on black in the terminal's own colours; the cursor at the
// start of the row after them.
::testing::AssertionResult ShowsTranscript(const TVtermScreen& term, TColorMode mode,
                                           const std::vector<TConsoleCell>& cells, TCoord size) {
  auto blank = [&](const TConsoleCell& c) {
    const char32_t ch = Cp437ToUnicode(c.Char);
    return (ch == U' ' || ch == U'\u00A0') && (c.Attr & 0xF0) == 0;
  };
  std::vector<int> ends(static_cast<std::size_t>(size.Y), 0);
  int rows = 0;
  for (int y = 0; y < size.Y; ++y) {
    for (int x = 0; x < size.X; ++x)
      if (!blank(cells[static_cast<std::size_t>(y) * size.X + x])) ends[y] = x + 1;
    if (ends[y] > 0) rows = y + 1;
  }
  for (int row = 0; row < term.Rows(); ++row) {
    for (int col = 0; col < term.Columns(); ++col) {
      TShown want{U' ', TVtermScreen::kDefault, TVtermScreen::kDefault};
      if (row < size.Y && col < ends[row]) {
        const TConsoleCell& c = cells[static_cast<std::size_t>(row) * size.X + col];
        const int fore = c.Attr & 15, back = (c.Attr >> 4) & 15;
        want = {Cp437ToUnicode(c.Char), fore == 7 ? TVtermScreen::kDefault : ExpectedColor(mode, fore),
                back == 0 ? TVtermScreen::kDefault : ExpectedColor(mode, back)};
      }
      const TShown got = term.At(col, row);
      if (!test::LookSame(got, want))
        return ::testing::AssertionFailure() << "transcript cell " << col << "," << row << ": got "
                                             << Describe(got) << ", want " << Describe(want);
    }
  }
  if (term.CursorRow() != rows || term.CursorColumn() != 0)
    return ::testing::AssertionFailure() << "transcript cursor at " << term.CursorColumn() << ","
                                         << term.CursorRow() << ", want 0," << rows;
  return ::testing::AssertionSuccess();
}

// A cell from a small alphabet of characters and colours, so that equal
// neighbours and colours (gaps worth re-sending, runs) are common, as in
// the show's frames; now and then anything at all.
TConsoleCell RandomCell(std::mt19937& rng) {
  static const std::uint8_t chars[] = {' ', 0, 0xFF, 0xB0, 0xB1, 0xB2, 0xDB, 'a', 0x01, 0x7F};
  static const std::uint16_t attrs[] = {0x07, 0x1F, 0x70, 0x4E, 0x08};
  if (rng() % 16 == 0) return {static_cast<std::uint8_t>(rng()), 0, static_cast<std::uint16_t>(rng() & 0xFF)};
  const std::uint16_t attr = rng() % 2 ? attrs[rng() % 5]
                                       : static_cast<std::uint16_t>((rng() % 3) | ((rng() % 3) << 4) | ((rng() % 2) << 3));
  return {chars[rng() % 10], 0, attr};
}

// One frame's changes: none, a few, many or all cells new, and often a
// run, a stretch of cells copied from the one before it.
void ChangeCells(std::vector<TConsoleCell>& cells, std::mt19937& rng) {
  static const double kShares[] = {0.0, 0.002, 0.02, 0.2, 0.6, 1.0};
  const double share = kShares[rng() % 6];
  for (auto& cell : cells)
    if (std::uniform_real_distribution<double>(0, 1)(rng) < share) cell = RandomCell(rng);
  if (rng() % 2) {
    const std::size_t at = rng() % cells.size();
    const std::size_t end = std::min(cells.size(), at + 1 + rng() % 30);
    for (std::size_t i = at + 1; i < end; ++i) cells[i] = cells[at];
  }
}

struct TLayout {
  const char* Name;
  TCoord Buffer;
  TConsoleRect Window;
  TCoord Terminal;
  TPlacement Placement;
  bool Scrolls = false;  // the window moves up and down the buffer between frames
};

const TLayout kLayouts[] = {
    {"80x50 centred in 80x52", {80, 50}, {0, 0, 79, 49}, {80, 52}, TPlacement::plCentre},
    {"exact fit", {80, 50}, {0, 0, 79, 49}, {80, 50}, TPlacement::plCentre},
    {"wide terminal, odd margins", {80, 50}, {0, 0, 79, 49}, {101, 61}, TPlacement::plCentre},
    {"top left of a larger terminal", {80, 25}, {0, 0, 79, 24}, {120, 40}, TPlacement::plTopLeft},
    {"clipped by a smaller terminal", {80, 50}, {0, 0, 79, 49}, {57, 31}, TPlacement::plCentre},
    {"window of a larger buffer, clipped", {100, 60}, {10, 5, 89, 54}, {70, 40}, TPlacement::plCentre},
    {"small buffer centred both ways", {30, 10}, {0, 0, 29, 9}, {41, 17}, TPlacement::plCentre},
    {"window scrolling a tall buffer", {80, 100}, {0, 30, 79, 54}, {80, 25}, TPlacement::plCentre, true},
    {"wider than three change masks", {200, 6}, {0, 0, 199, 5}, {200, 6}, TPlacement::plTopLeft},
    {"tiny", {3, 2}, {0, 0, 2, 1}, {5, 4}, TPlacement::plCentre},
    {"one cell", {1, 1}, {0, 0, 0, 0}, {1, 1}, TPlacement::plTopLeft},
};

// Random frame sequences in every layout and both colour modes: after each
// frame, and after each cursor move between frames, the terminal shows the
// buffer; after the last one the transcript shows it on the normal screen.
// Full redraws come with the first frame, after Invalidate and whenever
// the window moves. Only the effect is judged: how few bytes it takes is
// a benchmark figure (compare_bench, scripts/perf/compare-callgrind.sh).
TEST(TerminalEncoder, RandomFramesInEveryLayoutShowTheBuffer) {
  for (const TColorMode mode : kModes) {
    for (const TLayout& l : kLayouts) {
      for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        std::vector<TConsoleCell> cells(static_cast<std::size_t>(l.Buffer.X) * l.Buffer.Y);
        for (auto& cell : cells) cell = RandomCell(rng);
        TVtermScreen term(l.Terminal.X, l.Terminal.Y);
        TTerminalEncoder enc(mode);
        TConsoleRect window = l.Window;
        for (int frame = 0; frame < 100; ++frame) {
          const std::string where = std::string(l.Name) + ", seed " + std::to_string(seed) + ", frame " +
                                    std::to_string(frame) + ", mode " + std::to_string(static_cast<int>(mode));
          ChangeCells(cells, rng);
          if (l.Scrolls && rng() % 4 == 0) {
            const std::int32_t top = static_cast<std::int32_t>(rng() % (l.Buffer.Y - window.Bottom + window.Top));
            window = {window.Left, top, window.Right, top + l.Window.Bottom - l.Window.Top};
          }
          if (rng() % 20 == 0) enc.Invalidate();
          const TViewport v = PlaceViewport(l.Buffer, window, l.Terminal, l.Placement);
          // Inside and outside the buffer, and outside the window.
          const TCoord cursor{static_cast<std::int32_t>(rng() % (l.Buffer.X + 4)) - 2,
                              static_cast<std::int32_t>(rng() % (l.Buffer.Y + 4)) - 2};
          term.Feed(enc.EncodeFrame(cells, l.Buffer, v, cursor));
          ASSERT_TRUE(Shows(term, mode, cells, l.Buffer, v, cursor)) << where;
          if (rng() % 8 == 0) {
            const TCoord moved{static_cast<std::int32_t>(rng() % l.Buffer.X),
                               static_cast<std::int32_t>(rng() % l.Buffer.Y)};
            term.Feed(enc.EncodeCursor(moved));
            ASSERT_TRUE(Shows(term, mode, cells, l.Buffer, v, moved)) << where << ", cursor moved after it";
          }
        }
        TVtermScreen normal(l.Buffer.X + 1, l.Buffer.Y + 1);
        normal.Feed(enc.EncodeTranscript(cells, l.Buffer));
        ASSERT_TRUE(ShowsTranscript(normal, mode, cells, l.Buffer)) << l.Name << ", seed " << seed;
      }
    }
  }
}

// A half block from a few colours, so that equal neighbours and colour
// runs are common; now and then any colour.
TBlockCell RandomBlock(std::mt19937& rng) {
  static const std::uint32_t colours[] = {0x000000, 0xC0C0C0, 0x102030, 0xFFFFFF, 0x800000};
  auto colour = [&] { return rng() % 8 == 0 ? static_cast<std::uint32_t>(rng() & 0xFFFFFF) : colours[rng() % 5]; };
  const std::uint32_t upper = colour();
  return {upper, rng() % 3 == 0 ? upper : colour()};
}

// Frames of 24-bit half blocks in every layout, with now and then a frame
// of console cells between them: after each, the terminal shows the
// buffer, whatever the colour mode and with nothing left of the other kind.
TEST(TerminalEncoder, RandomHalfBlockFramesInEveryLayoutShowTheBuffer) {
  for (const TColorMode mode : kModes) {
    for (const TLayout& l : kLayouts) {
      std::mt19937 rng(5);
      const std::size_t count = static_cast<std::size_t>(l.Buffer.X) * l.Buffer.Y;
      std::vector<TBlockCell> blocks(count);
      std::vector<TConsoleCell> cells(count);
      for (auto& b : blocks) b = RandomBlock(rng);
      TVtermScreen term(l.Terminal.X, l.Terminal.Y);
      TTerminalEncoder enc(mode);
      const TViewport v = PlaceViewport(l.Buffer, l.Window, l.Terminal, l.Placement);
      for (int frame = 0; frame < 40; ++frame) {
        const std::string where = std::string(l.Name) + ", frame " + std::to_string(frame) + ", mode " +
                                  std::to_string(static_cast<int>(mode));
        const TCoord cursor{static_cast<std::int32_t>(rng() % (l.Buffer.X + 2)) - 1,
                            static_cast<std::int32_t>(rng() % (l.Buffer.Y + 2)) - 1};
        if (frame % 9 == 4) {
          for (auto& c : cells) c = RandomCell(rng);
          term.Feed(enc.EncodeFrame(cells, l.Buffer, v, cursor));
          ASSERT_TRUE(Shows(term, mode, cells, l.Buffer, v, cursor)) << where;
          continue;
        }
        for (auto& b : blocks)
          if (rng() % 4 == 0) b = RandomBlock(rng);
        if (rng() % 15 == 0) enc.Invalidate();
        term.Feed(enc.EncodeBlocks(blocks, l.Buffer, v, cursor));
        ASSERT_TRUE(ShowsCells(term, v, cursor, [&](int x, int y) {
          const TBlockCell& b = blocks[static_cast<std::size_t>(y) * l.Buffer.X + x];
          return TShown{U'\u2580', TVtermScreen::kRgb | static_cast<std::int32_t>(b.Upper),
                        TVtermScreen::kRgb | static_cast<std::int32_t>(b.Lower)};
        })) << where;
      }
      EXPECT_EQ(enc.EncodeBlocks(blocks, l.Buffer, v, {-1, -1}).find("\xE2\x96\x80"), std::string_view::npos)
          << l.Name << ": an unchanged frame sends no cell";
    }
  }
}

// Two changed cells, in one colour group or two, at every pair of places
// on a grid of columns (around tab stops, the last column) and rows, over
// a dithered frame whose cells the encoder may write again in between:
// whichever way the cursor takes from the one to the other, the terminal
// shows the buffer. The viewport is centred in a terminal of a width no
// multiple of 8, and every kind of way is taken somewhere.
TEST(TerminalEncoder, EveryWayBetweenTwoChangesShowsTheBuffer) {
  const TCoord size{37, 12}, terminal{41, 15};
  const TViewport v = PlaceViewport(size, {0, 0, size.X - 1, size.Y - 1}, terminal, TPlacement::plCentre);
  const int cols[] = {0, 1, 2, 4, 5, 6, 7, 13, 14, 22, 30, 33, 35, 36};
  const int rows[] = {0, 1, 3, 4, 5, 6, 11};
  // A dithered frame: shades, spaces and full blocks in two colour pairs.
  std::vector<TConsoleCell> before(static_cast<std::size_t>(size.X) * size.Y);
  std::mt19937 rng(7);
  const TConsoleCell kinds[] = {{0xB0, 0, 0x1E}, {0xB2, 0, 0x1E}, {' ', 0, 0x10}, {0xDB, 0, 0x0E},
                                {0xB1, 0, 0x4A}, {'a', 0, 0x1E}};
  for (TConsoleCell& c : before) c = kinds[rng() % 6];
  // A control character, or the final of a cursor sequence.
  const std::pair<const char*, char> ways[] = {{"HT", '\t'},     {"BS", '\b'},  {"LF", '\n'}, {"CR", '\r'},
                                               {"forward", 'C'}, {"down", 'B'}, {"up", 'A'},  {"absolute", 'H'}};
  const std::regex cursorSequence("\x1b\\[[0-9;]*([ABCH])");
  std::map<std::string, int> taken;
  for (const TColorMode mode : kModes) {
    TTerminalEncoder enc(mode);
    TVtermScreen term(terminal.X, terminal.Y);
    for (const std::uint16_t secondAttr : {std::uint16_t{0x1E}, std::uint16_t{0x4A}}) {
      for (const int r1 : rows)
        for (const int c1 : cols)
          for (const int r2 : rows)
            for (const int c2 : cols) {
              if (r1 == r2 && c1 == c2) continue;
              std::vector<TConsoleCell> after = before;
              after[static_cast<std::size_t>(r1) * size.X + c1] = {'X', 0, 0x1E};
              after[static_cast<std::size_t>(r2) * size.X + c2] = {'Y', 0, secondAttr};
              enc.Invalidate();
              term.Feed(enc.EncodeFrame(before, size, v, {-1, -1}));
              const std::string bytes(enc.EncodeFrame(after, size, v, {-1, -1}));
              term.Feed(bytes);
              ASSERT_TRUE(Shows(term, mode, after, size, v, {-1, -1}))
                  << "X at " << c1 << "," << r1 << ", Y at " << c2 << "," << r2 << " attribute " << secondAttr;
              std::string finals;
              for (std::sregex_iterator m(bytes.begin(), bytes.end(), cursorSequence), end; m != end; ++m)
                finals += (*m)[1].str();
              for (const auto& [name, mark] : ways)
                taken[name] += (mark < ' ' ? bytes : finals).find(mark) != std::string::npos;
            }
    }
  }
  for (const auto& [name, mark] : ways) EXPECT_GT(taken[name], 0) << name << " never taken";
}

// In a changed frame of a dithered picture each colour pair is set once:
// no more colour sequences than colour pairs among the changed cells.
TEST(TerminalEncoder, ChangedCellsAreSentInColourGroups) {
  const TCoord size{80, 50};
  const TViewport v = PlaceViewport(size, {0, 0, 79, 49}, size, TPlacement::plTopLeft);
  std::mt19937 rng(3);
  const std::uint8_t shades[] = {0xB0, 0xB1, 0xB2};
  auto dithered = [&] {
    return TConsoleCell{shades[rng() % 3], 0, static_cast<std::uint16_t>(rng() % 4 | (rng() % 3) << 4)};
  };
  std::vector<TConsoleCell> cells(4000);
  for (TConsoleCell& c : cells) c = dithered();
  for (const TColorMode mode : kModes) {
    TTerminalEncoder enc(mode);
    TVtermScreen term(size.X, size.Y);
    term.Feed(enc.EncodeFrame(cells, size, v, {-1, -1}));
    for (int i = 0; i < 1500; ++i) cells[rng() % 4000] = dithered();
    const std::string bytes(enc.EncodeFrame(cells, size, v, {-1, -1}));
    term.Feed(bytes);
    ASSERT_TRUE(Shows(term, mode, cells, size, v, {-1, -1}));
    std::size_t colourSequences = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
      const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
      colourSequences += end != std::string::npos && bytes[end] == 'm';
    }
    EXPECT_LE(colourSequences, 12u) << "12 colour pairs";
    EXPECT_GE(colourSequences, 6u);
  }
}

TEST(TerminalEncoder, ChangedFramesSendOnlyWhatChanged) {
  const TCoord size{10, 3};
  std::vector<TConsoleCell> cells(30, TConsoleCell{' ', 0, 0x07});
  for (const TColorMode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    TTerminalEncoder enc(mode);
    TVtermScreen term(size.X, size.Y);
    const TViewport v = PlaceViewport(size, {0, 0, 9, 2}, size, TPlacement::plTopLeft);
    const std::string_view first = enc.EncodeFrame(cells, size, v, {0, 0});
    term.Feed(first);
    EXPECT_TRUE(Shows(term, mode, cells, size, v, {0, 0}));
    const char* buffer = first.data();
    EXPECT_EQ(enc.EncodeFrame(cells, size, v, {0, 0}), "");  // nothing changed: nothing sent

    // Marks written behind the encoder's back on unchanged cells, in the
    // unchanged first row and beside the changes of the others, survive the
    // next frame: cells that did not change are not sent again.
    term.Feed("\x1b[1;1HZ\x1b[1;10HZ\x1b[2;9HZ\x1b[3;1HZ\x1b[H");
    cells[13] = {'A', 0, 0x07};
    cells[15] = {'B', 0, 0x0C};
    cells[29] = {'C', 0, 0x1C};
    const std::string_view frame = enc.EncodeFrame(cells, size, v, {0, 0});
    EXPECT_EQ(frame.data(), buffer);  // one buffer, reused
    const std::size_t frameSize = frame.size();
    term.Feed(frame);
    EXPECT_EQ(term.At(0, 0).Char, U'Z');
    EXPECT_EQ(term.At(9, 0).Char, U'Z');
    EXPECT_EQ(term.At(8, 1).Char, U'Z');
    EXPECT_EQ(term.At(0, 2).Char, U'Z');
    cells[0] = cells[9] = cells[18] = cells[20] = {'Z', 0, 0x07};
    EXPECT_TRUE(Shows(term, mode, cells, size, v, {0, 0}));

    // A cursor move alone between frames moves the cursor and draws nothing.
    term.Feed(enc.EncodeCursor({4, 1}));
    EXPECT_TRUE(Shows(term, mode, cells, size, v, {4, 1}));

    // Less than drawing the changed buffer afresh.
    cells[0] = cells[9] = cells[18] = cells[20] = {' ', 0, 0x07};
    TTerminalEncoder fresh(mode);
    EXPECT_LT(frameSize, fresh.EncodeFrame(cells, size, v, {0, 0}).size());
    cells[13] = cells[15] = cells[29] = {' ', 0, 0x07};
  }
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

TEST(TerminalEncoder, AutoColorMode) {
  struct TCase {
    const char* ColorTerm;
    TColorMode Mode;
  };
  const TCase cases[] = {
      {"truecolor", TColorMode::cmTrueColor}, {"24bit", TColorMode::cmTrueColor},
      {"", TColorMode::cmAnsi16},             {"yes", TColorMode::cmAnsi16},
      {"256color", TColorMode::cmAnsi16},     {"TRUECOLOR", TColorMode::cmAnsi16},
  };
  for (const TCase& t : cases) EXPECT_EQ(AutoColorMode(t.ColorTerm), t.Mode) << t.ColorTerm;
}

TEST(TerminalEncoder, TitleSequenceCannotBeBrokenOutOf) {
  std::string out;
  AppendTitleSequence("Vorthalune\x1b]0;x\a\x07\x9b" "FPS", out);
  TVtermScreen term(20, 2);
  term.Feed(out);
  EXPECT_EQ(term.Title(), "Vorthalune]0;x\uFFFDFPS");  // controls left out, 0x9b invalid UTF-8
  EXPECT_EQ(term.At(0, 0).Char, U' ');  // nothing leaked onto the screen
}

}  // namespace
}  // namespace vt
