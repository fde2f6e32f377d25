// The table builders against the plain reference algorithm, their named
// entries and counts, the candidate order, the grid search on lists made to
// provoke ties and near misses, and the progress bar.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "ReferenceTables.h"
#include "ShowMappers.h"
#include "ascii/ColorGrid.h"
#include "ascii/ShowMapperIndex.h"
#include "base/Exception.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"

namespace vt {
namespace {

using test::ShowMappers;

std::uint16_t Cell(std::uint8_t ch, std::uint8_t attr) { return static_cast<std::uint16_t>(ch + 256 * attr); }

TEST(TableBuilders, MatchTheReferenceEntryForEntry) {
  static const char* kNames[5] = {"shade 64", "shade 96", "colour", "all greys", "light grey"};
  static const std::int32_t kCounts[5] = {513, 278, 5782, 80, 39};
  const auto reference = reference::ShowTables();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kNames[i]);
    EXPECT_EQ(ShowMappers().Counts[i], kCounts[i]);
    EXPECT_EQ(static_cast<std::int32_t>(reference[i].Kept.size()), kCounts[i]);
    int differing = 0;
    for (int e = 0; e < kTableSize; ++e) differing += ShowMappers().Mappers[i].Entry(e) != reference[i].Table[e];
    EXPECT_EQ(differing, 0);
  }
}

TEST(TableBuilders, NamedEntries) {
  for (int shade = 0; shade < 2; ++shade) {
    const TASCIIMapper& m = ShowMappers().Mappers[shade];
    EXPECT_EQ(m.Entry(0), Cell(32, 0)) << shade;      // space on black
    EXPECT_EQ(m.Entry(15), Cell(219, 12)) << shade;   // pure red: full block, bright red
    EXPECT_EQ(m.Entry(4095), Cell(219, 15)) << shade; // white
  }
  // Light grey only: the first candidate (class 0's first character) wins black.
  EXPECT_EQ(ShowMappers().Mappers[kLightGrayMapper].Entry(0), Cell(0, 7));
}

TEST(TableBuilders, RebuildReplacesTheWholeTable) {
  TASCIIMapper m;
  EXPECT_EQ(m.Entry(4095), 0);
  m.BuildGrayTable(glLightGrayOnly, nullptr);
  m.BuildShadeTable(1, nullptr);
  EXPECT_EQ(m.Table(), ShowMappers().Mappers[kShades64Mapper].Table());
}

TEST(ColorArithmetic, IndexAndColor) {
  EXPECT_EQ(TASCIIMapper::ColorIndex(0xFFFFFFFFu), 4095);
  EXPECT_EQ(TASCIIMapper::ColorIndex(RGB(255, 128, 0)), 143);
  EXPECT_EQ(TASCIIMapper::ColorIndex(RGB(0x1F, 0x2F, 0x3F) | 0xAB000000u), 0x321);
  const TColorVec c = TASCIIMapper::IndexToColor(0x3F0);
  EXPECT_DOUBLE_EQ(c.R, 0.0);
  EXPECT_DOUBLE_EQ(c.G, 1.0);
  EXPECT_DOUBLE_EQ(c.B, 3 / 15.0);
  const TColorVec mixed = MixColors({0, 0, 0.5}, {1, 1, 1}, 16, 64);
  EXPECT_DOUBLE_EQ(mixed.R, 0.25);
  EXPECT_DOUBLE_EQ(mixed.B, 0.625);
  // Weighted: a full step of red counts 0.3125, of green 0.5.
  EXPECT_DOUBLE_EQ(ColorDistance({1, 0, 0}, {0, 0, 0}), 0.3125);
  EXPECT_DOUBLE_EQ(ColorDistance({0, 1, 0}, {0, 0, 0}), 0.5);
  EXPECT_TRUE(SameColor({0.5, 0.5, 0.5}, {0.5, 0.5 + 1.9e-5, 0.5}));   // 0.95e-5 apart
  EXPECT_FALSE(SameColor({0.5, 0.5, 0.5}, {0.5, 0.5 + 2.1e-5, 0.5}));  // 1.05e-5 apart
}

TEST(ColorArithmetic, FindNearestTakesTheEarliestOfEquals) {
  const std::vector<TMixEntry> list = {{{1, 0, 0}, 1, 'a'}, {{0, 0, 0.2}, 2, 'b'}, {{0, 0, 0.2}, 3, 'c'}};
  EXPECT_EQ(TASCIIMapper::FindNearest({0, 0, 0}, list).Char, 'b');
  EXPECT_EQ(TASCIIMapper::FindNearest({0.9, 0, 0}, list).Char, 'a');
  try {
    TASCIIMapper::FindNearest({0, 0, 0}, {});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Could not find any color for table generation!");
  }
}

TEST(Candidates, OrderAndRotatingCharacters) {
  const auto shades = TASCIIMapper::ShadeCandidates(1);
  ASSERT_EQ(shades.size(), 16u * 16u * 5u);
  // Background 1 (navy), foreground 12 (red), dark shade: 40 of 64 ink.
  const TMixEntry& e = shades[(1 * 16 + 12) * 5 + 3];
  EXPECT_EQ(e.Char, 178);
  EXPECT_EQ(e.Attr, 0x1C);
  EXPECT_DOUBLE_EQ(e.Color.R, 40.0 / 64.0);
  EXPECT_DOUBLE_EQ(e.Color.B, 0.5 - 0.5 * 40 / 64);
  // Out of 96: black background, white ink, light shade 32 of 96.
  EXPECT_DOUBLE_EQ(TASCIIMapper::ShadeCandidates(0)[15 * 5 + 1].Color.G, 1.0 / 3.0);

  const auto colors = TASCIIMapper::ColorCandidates();
  ASSERT_EQ(colors.size(), 16u * 16u * 39u);
  EXPECT_EQ(colors[0].Char, 0x00);
  EXPECT_EQ(colors[1].Char, 0xFA);
  EXPECT_EQ(colors[38].Char, 0xDB);
  // Class 0 moves on for every candidate: 00, 20, FF, 00, ...
  EXPECT_EQ(colors[39].Char, 0x20);
  EXPECT_EQ(colors[78].Char, 0xFF);
  EXPECT_EQ(colors[117].Char, 0x00);
  EXPECT_EQ(colors[39 * 17].Attr, 0x11);  // background 1, foreground 1

  const auto allGrays = TASCIIMapper::GrayCandidates(glAllGrays);
  const auto lightGray = TASCIIMapper::GrayCandidates(glLightGrayOnly);
  ASSERT_EQ(allGrays.size(), 4u * 39u);
  ASSERT_EQ(lightGray.size(), 4u * 39u);
  EXPECT_EQ(allGrays[0].Attr, 0);
  EXPECT_EQ(allGrays[39 * 3 + 38].Attr, 15);
  EXPECT_DOUBLE_EQ(allGrays[39 * 2 + 38].Color.G, 0.5);
  for (const TMixEntry& g : lightGray) EXPECT_EQ(g.Attr, 7);
  EXPECT_EQ(lightGray[39].Char, 0x20);  // second pass: class 0's second character
}

// Lists built to stress the grid: clusters of exact duplicates (ties) and
// points a hair either side of the SameColor threshold, queried at random
// places and exactly at stored points, over several cell sizes.
TEST(ColorGrid, AnswersLikeTheLinearScan) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double perCell : {0.25, 1.0, 4.0, 50.0}) {
    for (std::size_t count : {1u, 7u, 300u, 3000u}) {
      std::vector<TMixEntry> list;
      while (list.size() < count) {
        TColorVec c{unit(rng), unit(rng), unit(rng)};
        if (list.size() % 5 == 4) c = list[rng() % list.size()].Color;  // exact duplicate
        if (list.size() % 7 == 6) c.G = list.back().Color.G + (rng() % 2 ? 2.0e-5 : 1.99e-5);
        list.push_back({c, 0, 0});
      }
      TColorGrid grid(TColorGrid::CellSizeFor(list.size(), perCell));
      for (const TMixEntry& e : list) grid.Add(e.Color);
      for (int q = 0; q < 400; ++q) {
        TColorVec query{unit(rng), unit(rng), unit(rng)};
        if (q % 3 == 0) query = list[rng() % list.size()].Color;
        if (q % 3 == 1) query = TASCIIMapper::IndexToColor(static_cast<std::int32_t>(rng() % 4096));
        const TMixEntry* linear = &TASCIIMapper::FindNearest(query, list);
        ASSERT_EQ(grid.FindNearest(query), linear - list.data()) << perCell << " " << count << " " << q;
        bool same = false;
        for (const TMixEntry& e : list) same = same || SameColor(query, e.Color);
        TColorVec shifted = query;
        shifted.G += 1.99e-5;
        bool sameShifted = false;
        for (const TMixEntry& e : list) sameShifted = sameShifted || SameColor(shifted, e.Color);
        ASSERT_EQ(grid.HasSameColor(query), same);
        ASSERT_EQ(grid.HasSameColor(shifted), sameShifted);
      }
    }
  }
  EXPECT_EQ(TColorGrid(0.1).FindNearest({0, 0, 0}), -1);
}

class ProgressBar : public ::testing::Test {
 protected:
  ProgressBar() {
    auto host = std::make_unique<TMemoryHost>();
    Host = host.get();
    Console = std::make_unique<TWinConsole>(std::move(host));
  }
  // Filled cells of the bar drawn at the start of row 0.
  std::string Bar() const {
    std::string s;
    for (int x = 0; x < 8; ++x) {
      const TConsoleCell c = Host->ScreenCell(x, 0);
      s += c.Char != 219 ? '?' : c.Attr == 7 ? '#' : c.Attr == 8 ? '.' : '!';
    }
    return s;
  }
  TMemoryHost* Host;
  std::unique_ptr<TWinConsole> Console;
};

TEST_F(ProgressBar, CellsKeepStateAndFlushOnce) {
  struct TCase {
    std::int32_t Pos, Max;
    const char* Expected;
  };
  for (const TCase& c : {TCase{0, 8, "#......."}, TCase{15, 15, "########"}, TCase{7, 15, "#####..."},
                         TCase{0, 4095, "#......."}, TCase{4095, 4095, "########"}}) {
    Console->SetTextPos({0, 0});
    Console->SetTextColor(clRed);
    Console->SetMoveCursor(true);
    const std::size_t writes = Host->WriteCount();
    TASCIIMapper::DrawProgress(clSilver, clGray, c.Pos, c.Max, 8, *Console);
    EXPECT_EQ(Bar(), c.Expected) << c.Pos << "/" << c.Max;
    EXPECT_EQ(Host->WriteCount(), writes + 1);
    EXPECT_EQ(Console->TextColor(), clRed);
    EXPECT_TRUE(Console->AutoFlush());
    EXPECT_TRUE(Console->MoveCursor());
    EXPECT_EQ(Console->TextPos(), (TCoord{8, 0}));
  }
}

}  // namespace
}  // namespace vt
