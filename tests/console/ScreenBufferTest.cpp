// The block write both hosts share (memory host and terminal screen): which
// source cell lands in which screen cell when the region or the source
// position reaches past either buffer, and the region given back.
#include "console/ScreenBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/MemoryHost.h"
#include "console/TerminalScreen.h"

namespace vt {
namespace {

// A 6 by 4 screen of '.' and a 4 by 3 source "abcd" / "efgh" / "ijkl".
constexpr TCoord kScreen{6, 4};
constexpr TCoord kSource{4, 3};

// Letters run row by row, so source cell (x, y) holds 'a' + 4 * y + x.
std::vector<TConsoleCell> Source() {
  std::vector<TConsoleCell> cells(12);
  for (int i = 0; i < 12; ++i) cells[i] = {static_cast<std::uint8_t>('a' + i), 0, 0x07};
  return cells;
}

// Keeps the characters only, so the comparisons below say nothing about attributes.
std::vector<std::string> Rows(std::span<const TConsoleCell> screen, TCoord size) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < size.Y; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < size.X; ++x) row.push_back(static_cast<char>(screen[y * size.X + x].Char));
    rows.push_back(row);
  }
  return rows;
}

// Runs each case through the shared function first, then through both hosts, and expects the same
// picture and the same returned region from all three.
TEST(ScreenBuffer, BlockWriteClipsToBothBuffersAlikeInBothHosts) {
  struct TCase {
    const char* Name;
    TConsoleRect Region;
    TCoord From;
    std::vector<std::string> Screen;
    TConsoleRect Returned;
  };
  // Screen cell (x, y) takes source cell (From.X + x - Left, From.Y + y - Top), and stays a dot if
  // that lies outside the source. With region {-2, -1, 2, 1}, screen cell (0, 0) takes source cell
  // (2, 1), 'g'. The returned region is cut at the screen's right and bottom, as {3, 2, 9, 9}
  // becomes {3, 2, 5, 3}, but negative left and top edges come back unchanged, and a source too
  // small for the region does not shrink it.
  const TCase cases[] = {
      {"whole source at the top left", {0, 0, 3, 2}, {0, 0}, {"abcd..", "efgh..", "ijkl..", "......"}, {0, 0, 3, 2}},
      {"region past the screen's right and bottom", {3, 2, 9, 9}, {0, 0}, {"......", "......", "...abc", "...efg"},
       {3, 2, 5, 3}},
      {"region left of and above the screen", {-2, -1, 2, 1}, {0, 0}, {"gh....", "kl....", "......", "......"},
       {-2, -1, 2, 1}},
      {"source from an offset", {1, 1, 4, 3}, {2, 1}, {"......", ".gh...", ".kl...", "......"}, {1, 1, 4, 3}},
      {"source position left of the source", {0, 0, 3, 0}, {-2, 0}, {"..ab..", "......", "......", "......"},
       {0, 0, 3, 0}},
      {"source position above the source", {0, 0, 1, 2}, {0, -1}, {"......", "ab....", "ef....", "......"},
       {0, 0, 1, 2}},
      {"source position past the source", {0, 0, 3, 2}, {4, 0}, {"......", "......", "......", "......"},
       {0, 0, 3, 2}},
  };
  const std::vector<TConsoleCell> source = Source();
  for (const TCase& c : cases) {
    std::vector<TConsoleCell> screen(24, TConsoleCell{'.', 0, 0x07});
    // The write changes the region in place, so it gets a copy and the case keeps the original for
    // the hosts.
    TConsoleRect region = c.Region;
    // Success does not mean that a cell was written: from {4, 0} every column is past the source's
    // last, 3, and the call still returns true.
    ASSERT_TRUE(WriteScreenBlock(screen, kScreen, source, kSource, c.From, region)) << c.Name;
    EXPECT_EQ(Rows(screen, kScreen), c.Screen) << c.Name;
    EXPECT_EQ(region, c.Returned) << c.Name;

    // The hosts follow the same rule.
    TMemoryHost memory({kScreen, kScreen, "t", {}});
    TTerminalScreen terminal(kScreen, TColorMode::cmAnsi16, "t");
    const std::vector<TConsoleCell> dots(24, TConsoleCell{'.', 0, 0x07});
    // Edges are inclusive, so this is the whole 6 by 4 screen. Filling both hosts with dots first
    // makes untouched cells match the expected rows.
    TConsoleRect all{0, 0, 5, 3};
    ASSERT_TRUE(memory.WriteOutput(dots, kScreen, {0, 0}, all, TScreenContent::scPicture));
    ASSERT_TRUE(terminal.Write(dots, kScreen, {0, 0}, all, TScreenContent::scPicture));
    TConsoleRect r1 = c.Region, r2 = c.Region;
    ASSERT_TRUE(memory.WriteOutput(source, kSource, c.From, r1, TScreenContent::scPicture));
    ASSERT_TRUE(terminal.Write(source, kSource, c.From, r2, TScreenContent::scPicture));
    EXPECT_EQ(Rows(memory.Screen(), kScreen), c.Screen) << c.Name << ", memory host";
    EXPECT_EQ(Rows(terminal.Screen(), kScreen), c.Screen) << c.Name << ", terminal screen";
    EXPECT_EQ(r1, c.Returned) << c.Name;
    EXPECT_EQ(r2, c.Returned) << c.Name;
  }
}

TEST(ScreenBuffer, BlockWriteRefusesTooFewCellsAndWritesNothing) {
  std::vector<TConsoleCell> screen(24, TConsoleCell{'.', 0, 0x07});
  const std::vector<TConsoleCell> source = Source();
  TConsoleRect region{0, 0, 3, 2};
  // A 4 by 3 source needs 12 cells, so 11 are refused outright instead of being written as far as
  // they go.
  EXPECT_FALSE(WriteScreenBlock(screen, kScreen, std::span(source).first(11), kSource, {0, 0}, region));
  // Here all 12 cells are present, but a source of zero width is refused as well.
  EXPECT_FALSE(WriteScreenBlock(screen, kScreen, source, {0, 3}, {0, 0}, region));
  EXPECT_EQ(Rows(screen, kScreen), (std::vector<std::string>(4, "......")));
  // Both refused calls were given this same variable, and it must still hold what was passed in.
  EXPECT_EQ(region, (TConsoleRect{0, 0, 3, 2}));
}

}  // namespace
}  // namespace vt
