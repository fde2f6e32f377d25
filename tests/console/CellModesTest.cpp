// The presentation modes: their sizes and the auto choice, the ink the
// wide pairs and the blocks' colours carry, and the terminal screen in
// every mode against a terminal emulator: whatever the frames, it shows
// the console's cells as the mode's rules map them (common/ModeShown.h),
// and nothing else, also after the terminal is resized.
#include "console/CellModes.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "common/ModeShown.h"
#include "common/VtermScreen.h"
#include "console/Cp437Ink.h"
#include "console/TerminalScreen.h"
#include "console/recording/PsfFont.h"

namespace vt {
namespace {

using test::ModeShown;
using test::TModeView;
using test::TVtermScreen;

constexpr TCellMode kWide = TCellMode::ceWide, kText = TCellMode::ceText, kBlocks = TCellMode::ceBlocks;

TEST(CellModes, SizesAndTheAutoChoice) {
  EXPECT_EQ(ModeSize(kWide, {80, 50}), (TCoord{160, 50}));
  EXPECT_EQ(ModeSize(kText, {80, 50}), (TCoord{80, 50}));
  EXPECT_EQ(ModeSize(kBlocks, {80, 50}), (TCoord{80, 25}));
  EXPECT_EQ(ModeSize(kBlocks, {80, 51}), (TCoord{80, 26}));
  EXPECT_EQ(ConsoleTerminal(kWide, {171, 55}), (TCoord{85, 55}));
  EXPECT_EQ(ConsoleTerminal(kText, {80, 24}), (TCoord{80, 24}));
  EXPECT_EQ(ConsoleTerminal(kBlocks, {80, 26}), (TCoord{80, 52}));
  struct TCase {
    TCoord Terminal;
    TCellMode Chosen;
  };
  const TCase cases[] = {
      {{170, 55}, kWide}, {{160, 50}, kWide},   {{159, 50}, kText},   {{200, 49}, kBlocks},
      {{80, 52}, kText},  {{80, 50}, kText},    {{79, 50}, kBlocks},  {{80, 26}, kBlocks},
      {{80, 25}, kBlocks}, {{80, 24}, kBlocks}, {{1, 1}, kBlocks},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ChooseCellMode({80, 50}, c.Terminal), c.Chosen) << c.Terminal.X << "x" << c.Terminal.Y;
  }
  EXPECT_EQ(ChooseCellMode({40, 20}, {80, 20}), kWide);
}

TEST(Cp437Ink, EveryCodeInOneClassLightestFirstShadesAsTheConsoleFontDrawsThem) {
  std::multiset<int> codes;
  int weight = -1;
  for (const TInkClass& k : kInkClasses) {
    EXPECT_GT(k.Weight, weight);
    weight = k.Weight;
    for (const char c : k.Chars) {
      codes.insert(static_cast<std::uint8_t>(c));
      EXPECT_EQ(Cp437Ink(static_cast<std::uint8_t>(c)), k.Weight);
    }
  }
  ASSERT_EQ(codes.size(), 256u);
  EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), 256u);
  EXPECT_EQ(weight, 64);
  // Blank, the shades, the full block and the side half blocks: the ink of
  // their glyphs in the console font, exactly.
  const TPsfFont font = TPsfFont::LoadFromFile("/usr/share/consolefonts/default8x16.psf.gz");
  for (const std::uint8_t code : {0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0xDD, 0xDE}) {
    int pixels = 0;
    for (const std::uint8_t row : font.Glyph(code)) pixels += std::popcount(row);
    EXPECT_EQ(Cp437Ink(code) * 8 * font.Height(), pixels * 64) << int(code);
  }
}

TEST(CellModes, WidePairsCarryTheCellsInk) {
  for (int code = 0; code < 256; ++code) {
    const TWidePair p = WidePair(static_cast<std::uint8_t>(code));
    EXPECT_EQ(Cp437Ink(p.Left) + Cp437Ink(p.Right), 2 * Cp437Ink(static_cast<std::uint8_t>(code))) << code;
    if (code != 0xDD && code != 0xDE) {
      EXPECT_TRUE(p.Left == code && p.Right == code) << code;
    }
  }
  // The half blocks keep their side: a full block beside a blank.
  EXPECT_TRUE(WidePair(0xDD).Left == 0xDB && WidePair(0xDD).Right == ' ');
  EXPECT_TRUE(WidePair(0xDE).Left == ' ' && WidePair(0xDE).Right == 0xDB);
}

TEST(CellModes, BlockColoursMixByInkAndTakeTheNearestConsoleColour) {
  struct TCase {
    std::uint8_t Char;
    std::uint32_t Attr;
    TRgb Mixed;
    std::uint8_t Nearest;
  };
  const TCase cases[] = {
      {0xDB, 0x0C, {255, 0, 0}, 12},        // full block: the foreground
      {' ', 0x4F, {128, 0, 0}, 4},          // blank: the background
      {0xB1, 0x0F, {128, 128, 128}, 8},     // half ink: 127.5 rounds up
      {0xB0, 0x1F, {64, 64, 160}, 1},       // a quarter of white over navy
      {0xB2, 0x07, {144, 144, 144}, 8},     // three quarters of silver on black
      {'.', 0x02, {0, 8, 0}, 0},            // little ink: the background wins
      {0xDB, 0xF0, {0, 0, 0}, 0},           // the foreground is black
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(BlockColor(c.Char, c.Attr), c.Mixed) << int(c.Char) << "/" << c.Attr;
    EXPECT_EQ(NearestConsoleColor(c.Mixed), c.Nearest) << int(c.Char) << "/" << c.Attr;
  }
  for (std::uint8_t c = 0; c < 16; ++c) EXPECT_EQ(NearestConsoleColor(kConsolePalette[c]), c);
}

// Cells from the characters the converters put in frames, the half blocks
// and blanks among them, in any colours.
TConsoleCell RandomCell(std::mt19937& rng) {
  static const std::uint8_t chars[] = {' ', 0, 0xFF, 0xB0, 0xB1, 0xB2, 0xDB, 0xDD, 0xDE, 0xDF, 0xDC, 'a', '#', 0x01};
  return {chars[rng() % std::size(chars)], 0, static_cast<std::uint16_t>(rng() & 0xFF)};
}

// A terminal screen in mode on a terminal, fed to a libvterm screen of
// the terminal's size.
struct TShownScreen {
  TShownScreen(TCoord terminal, TColorMode colors, TCellMode mode)
      : Screen(terminal, colors, "t", mode), Term(terminal.X, terminal.Y) {}
  void Write(const std::vector<TConsoleCell>& cells, TCoord size, TScreenContent content) {
    TConsoleRect region{0, 0, size.X - 1, size.Y - 1};
    ASSERT_TRUE(Screen.Write(cells, size, {0, 0}, region, content));
    Term.Feed(Screen.FrameBytes());
  }
  void Resize(TCoord terminal) {
    Screen.SetTerminal(terminal);
    Term.Resize(terminal.X, terminal.Y);
  }
  TTerminalScreen Screen;
  TVtermScreen Term;
};

// Random frames, pictures and now and then a text screen, in each mode,
// both colour modes, on terminals that fit the picture with room, exactly
// or clip it; the console cursor shown at its mapped place.
TEST(TerminalScreen, EveryModeShowsTheConsoleCellsAsItMapsThem) {
  struct TCase {
    TCellMode Mode;
    TCoord Terminal;
  };
  const TCase cases[] = {
      {kWide, {170, 55}}, {kWide, {160, 50}}, {kWide, {101, 30}}, {kText, {80, 52}}, {kText, {57, 31}},
      {kBlocks, {80, 26}}, {kBlocks, {80, 25}}, {kBlocks, {91, 20}}, {kBlocks, {100, 40}},
  };
  const TCoord size{80, 50};
  for (const TColorMode colors : {TColorMode::cmAnsi16, TColorMode::cmTrueColor}) {
    for (const TCase& c : cases) {
      const std::string where = std::to_string(static_cast<int>(c.Mode)) + " on " + std::to_string(c.Terminal.X) + "x" +
                                std::to_string(c.Terminal.Y) + ", colours " + std::to_string(static_cast<int>(colors));
      TShownScreen s(c.Terminal, colors, c.Mode);
      ASSERT_TRUE(s.Screen.SetScreenBufferSize(size));
      ASSERT_TRUE(s.Screen.SetWindowInfo({0, 0, size.X - 1, size.Y - 1}));
      EXPECT_EQ(s.Screen.Mode(), c.Mode);
      std::mt19937 rng(7);
      std::vector<TConsoleCell> cells(static_cast<std::size_t>(size.X) * size.Y);
      for (int frame = 0; frame < 12; ++frame) {
        for (auto& cell : cells)
          if (frame == 0 || rng() % 4 == 0) cell = RandomCell(rng);
        const auto content = frame % 5 == 3 ? TScreenContent::scText : TScreenContent::scPicture;
        const TCoord cursor{static_cast<std::int32_t>(rng() % size.X), static_cast<std::int32_t>(rng() % size.Y)};
        ASSERT_TRUE(s.Screen.SetCursorPosition(cursor));
        s.Write(cells, size, content);
        const TModeView view{c.Mode, colors, content, c.Terminal, true};
        ASSERT_EQ(test::Difference(s.Term, ModeShown(cells, size, view)), "") << where << ", frame " << frame;
        // The cursor on its cell: the left column of a wide cell, the half
        // block holding a blocks cell.
        const bool text = c.Mode == kText || (c.Mode == kWide && content == TScreenContent::scText);
        const TCoord place = text ? cursor : c.Mode == kWide ? TCoord{2 * cursor.X, cursor.Y} : TCoord{cursor.X, cursor.Y / 2};
        const TCoord grid = text ? size : ModeSize(c.Mode, size);
        const TCoord at{std::max((c.Terminal.X - grid.X) / 2, 0) + place.X, std::max((c.Terminal.Y - grid.Y) / 2, 0) + place.Y};
        const bool inside = at.X < c.Terminal.X && at.Y < c.Terminal.Y;
        EXPECT_EQ(s.Term.CursorVisible(), inside) << where << ", frame " << frame;
        if (inside) {
          EXPECT_TRUE(s.Term.CursorColumn() == at.X && s.Term.CursorRow() == at.Y) << where << ", frame " << frame;
        }
      }
    }
  }
}

// Auto: the mode follows the terminal's size; every switch redraws the
// whole terminal, so no cell of the mode before stays behind. Before the
// program sizes its buffer, the buffer is the terminal in the console
// cells of the show's mode.
TEST(TerminalScreen, AutoFollowsTheTerminalWithoutStaleCells) {
  struct TStep {
    TCoord Terminal;
    TCellMode Mode;
  };
  const TStep steps[] = {{{170, 55}, kWide}, {{80, 26}, kBlocks}, {{80, 52}, kText}, {{170, 55}, kWide},
                         {{80, 52}, kText},  {{81, 26}, kBlocks}, {{40, 20}, kBlocks}, {{200, 60}, kWide}};
  for (const TColorMode colors : {TColorMode::cmAnsi16, TColorMode::cmTrueColor}) {
    TShownScreen s({170, 55}, colors, TCellMode::ceAuto);
    TScreenBufferInfo info;
    s.Screen.GetScreenBufferInfo(info);
    EXPECT_EQ(info.Size, (TCoord{85, 55}));
    EXPECT_EQ(info.MaximumWindowSize, (TCoord{85, 55}));
    const TCoord size{80, 50};
    ASSERT_TRUE(s.Screen.SetScreenBufferSize(size));
    std::mt19937 rng(3);
    std::vector<TConsoleCell> cells(static_cast<std::size_t>(size.X) * size.Y);
    for (const TStep& step : steps) {
      const std::string where = std::to_string(step.Terminal.X) + "x" + std::to_string(step.Terminal.Y);
      s.Resize(step.Terminal);
      EXPECT_EQ(s.Screen.Mode(), step.Mode) << where;
      s.Screen.GetScreenBufferInfo(info);
      EXPECT_EQ(info.MaximumWindowSize, ConsoleTerminal(step.Mode, step.Terminal)) << where;
      for (int frame = 0; frame < 3; ++frame) {
        for (auto& cell : cells)
          if (rng() % 3 == 0) cell = RandomCell(rng);
        s.Write(cells, size, TScreenContent::scPicture);
        const TModeView view{step.Mode, colors, TScreenContent::scPicture, step.Terminal, true};
        ASSERT_EQ(test::Difference(s.Term, ModeShown(cells, size, view)), "") << where << ", frame " << frame;
      }
    }
  }
  // The other first sizes.
  for (const auto& [terminal, buffer] : {std::pair{TCoord{80, 26}, TCoord{80, 52}}, std::pair{TCoord{80, 52}, TCoord{80, 52}}}) {
    const TTerminalScreen screen(terminal, TColorMode::cmAnsi16, "t", TCellMode::ceAuto);
    EXPECT_EQ(screen.Size(), buffer);
  }
}

}  // namespace
}  // namespace vt
