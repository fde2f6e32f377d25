// The fire: palette and brush, the two ways of planting heat at the map's
// edges, the in-place burn rule, the phases by step count and its saved
// state.
#include "effects/Fire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/Random.h"
#include "base/StateVisitor.h"

namespace vt {
namespace {

constexpr int kW = TFireEffect2::kHeatWidth;
constexpr int kRows = TFireEffect2::kHeatRows;

std::uint32_t AdvanceSeed(std::uint32_t seed, int draws) {
  for (int i = 0; i < draws; ++i) seed = seed * 134775813u + 1u;
  return seed;
}

int CountHot(const TFireEffect2& fire) {
  int n = 0;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kW; ++x) n += fire.Heat(x, y) != 0 ? 1 : 0;
  }
  return n;
}

TEST(FirePalette, KeysAndRoundedInterpolation) {
  const auto& palette = TFireEffect2::Palette();
  struct Case {
    int Index;
    std::uint32_t Raw;  // $AARRGGBB
  };
  const Case cases[] = {
      {0, 0x00FDFDFDu},    {266, 0xFF00FF00u},  {953, 0x00000000u},
      {1396, 0x7FFF00FFu}, {4095, 0xFF010100u},
      {133, 0x807EFE7Eu},  // half-way 0..266: red 126.5 -> 126, alpha 127.5 -> 128
      {1, 0x01FCFDFCu},    {952, 0x01010100u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(palette[static_cast<std::size_t>(c.Index)], c.Raw) << "entry " << c.Index;
  }
}

TEST(FireBrush, SoftDiscSummingTo4039) {
  const TFireEffect2 fire;
  EXPECT_EQ(fire.Brush(15, 15), 7);
  for (auto [i, j] : {std::pair{0, 15}, {30, 15}, {15, 0}, {15, 30}}) EXPECT_EQ(fire.Brush(i, j), 4);
  for (auto [i, j] : {std::pair{0, 0}, {0, 30}, {30, 0}, {30, 30}}) EXPECT_EQ(fire.Brush(i, j), 0);
  int sum = 0;
  for (int i = 0; i < 31; ++i) {
    for (int j = 0; j < 31; ++j) sum += fire.Brush(i, j);
  }
  EXPECT_EQ(sum, 4039);
}

TEST(FireSpark, PlantsAndDrawsNothingOutsideTheInnerFrame) {
  const std::pair<int, int> outside[] = {{1, 50}, {159, 50}, {80, 1}, {80, 99}, {0, 0}, {-7, 300}};
  for (auto [x, y] : outside) {
    TFireEffect2 fire;  // StepCount 0: the spark form
    RandSeed() = 4242;
    fire.AddSpark(x, y);
    EXPECT_EQ(CountHot(fire), 0) << x << "," << y;
    EXPECT_EQ(RandSeed(), 4242u) << x << "," << y;
  }
}

// A seed whose eight arm draws (after the unused first one) are all hot,
// so every arm that is planted shows.
std::uint32_t AllArmsHotSeed() {
  for (std::uint32_t s = 1;; ++s) {
    RandSeed() = s;
    RandomInt(2);
    bool hot = true;
    for (int k = 0; k < 8; ++k) hot = (RandomInt(2) == 1) && hot;
    if (hot) return s;
  }
}

TEST(FireSpark, CrossAtTheInnerEdgesStaysInItsRowAndColumn) {
  struct Case {
    int X, Y;
    int Cells;  // cells planted: 9, less the arms that would leave the row
  };
  const Case cases[] = {{2, 2, 9}, {2, 50, 9}, {158, 50, 8}, {158, 98, 8}, {80, 98, 9}};
  const std::uint32_t seed = AllArmsHotSeed();
  for (const Case& c : cases) {
    TFireEffect2 fire;
    RandSeed() = seed;
    fire.AddSpark(c.X, c.Y);
    // All nine draws are made even when an arm is dropped.
    EXPECT_EQ(RandSeed(), AdvanceSeed(seed, 9)) << c.X << "," << c.Y;
    EXPECT_EQ(fire.Heat(c.X, c.Y), 4095);
    EXPECT_EQ(CountHot(fire), c.Cells) << c.X << "," << c.Y;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (fire.Heat(x, y) == 0) continue;
        const bool onCross = (y == c.Y && std::abs(x - c.X) <= 2) || (x == c.X && std::abs(y - c.Y) <= 2);
        EXPECT_TRUE(onCross) << "stray heat at " << x << "," << y << " from " << c.X << "," << c.Y;
        EXPECT_EQ(fire.Heat(x, y), 4095);
      }
    }
  }
}

TEST(FireBrush, StampAtTheOriginAddsOnlyItsLowerRightQuarter) {
  TFireEffect2 fire;
  fire.SetStepCount(2000);
  RandSeed() = 99;
  fire.AddSpark(0, 0);
  EXPECT_EQ(RandSeed(), 99u);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int expected = (x <= 15 && y <= 15) ? fire.Brush(15 + y, 15 + x) : 0;
      ASSERT_EQ(fire.Heat(x, y), expected) << x << "," << y;
    }
  }
}

TEST(FireBrush, StampsStopAtRow99AndAtTheRowEnds) {
  struct Case {
    int X, Y;
  };
  const Case cases[] = {{80, 99}, {80, 112}, {159, 50}, {170, 50}, {-10, 60}, {159, 99}};
  for (const Case& c : cases) {
    TFireEffect2 fire;
    fire.SetStepCount(5000);
    fire.AddSpark(c.X, c.Y);
    int expectedSum = 0;
    for (int i = 0; i < 31; ++i) {
      for (int j = 0; j < 31; ++j) {
        const int x = c.X + j - 15, y = c.Y + i - 15;
        if (x >= 0 && x < kW && y >= 0 && y < 100) expectedSum += fire.Brush(i, j);
      }
    }
    int sum = 0;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int h = fire.Heat(x, y);
        sum += h;
        if (h != 0) {
          EXPECT_LT(y, 100) << c.X << "," << c.Y;
          EXPECT_LE(std::abs(x - c.X), 15) << "wrapped to column " << x;
          EXPECT_LE(std::abs(y - c.Y), 15);
        }
      }
    }
    EXPECT_EQ(sum, expectedSum) << c.X << "," << c.Y;
  }
}

TEST(FireBrush, ManyStampsSaturateAt4094) {
  TFireEffect2 fire;
  fire.SetStepCount(2000);
  fire.SetHeat(75, 50, 4095);  // a spark centre under the brush
  for (int k = 0; k < 1000; ++k) fire.AddSpark(80, 50);
  EXPECT_EQ(fire.Heat(80, 50), 4094);
  EXPECT_EQ(fire.Heat(75, 50), 4094);
  EXPECT_EQ(fire.Heat(65, 35), 0);  // a brush corner adds nothing
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_LE(fire.Heat(x, y), 4094);
  }
}

// One hot cell at (80, 60), one Burn: the rows are updated in place from
// the left, so the heat runs right along its row and rises one row only.
TEST(FireBurn, CoolsByFourAndSpreadsRightInPlace) {
  struct Case {
    std::uint16_t Hot;
    int Above, AboveRight1, AboveRight2, AboveRight3, Left, Self, Right1, Right2, Right3;
  };
  const Case cases[] = {
      {19, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // every sum below 20 becomes 0
      {20, 1, 0, 0, 0, 1, 1, 0, 0, 0},
      {4095, 1019, 250, 58, 10, 1019, 1274, 314, 74, 14},
  };
  for (const Case& c : cases) {
    TFireEffect2 fire;
    fire.SetHeat(80, 60, c.Hot);
    fire.Burn();
    const struct {
      int X, Y, V;
    } cells[] = {{80, 59, c.Above},  {81, 59, c.AboveRight1}, {82, 59, c.AboveRight2},
                 {83, 59, c.AboveRight3}, {79, 60, c.Left}, {80, 60, c.Self},
                 {81, 60, c.Right1}, {82, 60, c.Right2}, {83, 60, c.Right3}};
    int expectedHot = 0;
    for (auto cell : cells) {
      EXPECT_EQ(fire.Heat(cell.X, cell.Y), cell.V) << "hot " << c.Hot << " at " << cell.X << "," << cell.Y;
      EXPECT_EQ(fire.ColorBuffer().Pixels(cell.X, cell.Y),
                TFireEffect2::Palette()[static_cast<std::size_t>(cell.V)]);
      expectedHot += cell.V != 0 ? 1 : 0;
    }
    EXPECT_EQ(CountHot(fire), expectedHot) << "hot " << c.Hot;
  }
}

TEST(FireBurn, RowEndsMeetThroughTheBlockAndRows0And103Stay) {
  TFireEffect2 fire;
  fire.SetHeat(0, 61, 4095);
  fire.SetHeat(5, 0, 1000);
  fire.SetHeat(5, 103, 1000);
  fire.Burn();
  EXPECT_EQ(fire.Heat(159, 60), 1019);  // its right neighbour is column 0 of row 61
  EXPECT_EQ(fire.Heat(0, 60), 1019);
  EXPECT_EQ(fire.Heat(0, 61), 1274);    // its left neighbour is row 60's last cell
  EXPECT_EQ(fire.Heat(5, 0), 1000);
  EXPECT_EQ(fire.Heat(5, 103), 1000);
  EXPECT_EQ(fire.Heat(5, 102), 246);
  EXPECT_EQ(fire.Heat(5, 1), 0);
}

TEST(FirePhases, StepCountAdvancesByNineWhileDrawing) {
  const std::pair<int, int> cases[] = {{0, 1}, {1049, 1050}, {1050, 1059}, {11994, 12003}, {12003, 12004}};
  for (auto [start, after] : cases) {
    TFireEffect2 fire;
    fire.SetStepCount(start);
    fire.Process();
    EXPECT_EQ(fire.StepCount(), after) << "from " << start;
  }
}

TEST(FirePhases, MapFreezesWhileDrawingAndBurnsOtherwise) {
  for (auto [start, frozen] : {std::pair{5000, true}, {500, false}, {1090, false}, {1091, true}}) {
    TFireEffect2 fire;
    fire.SetStepCount(start);
    fire.SetHeat(10, 101, 3000);  // a row no stroke reaches
    fire.Process();
    EXPECT_EQ(fire.Heat(10, 101) == 3000, frozen) << "from " << start;
    EXPECT_EQ(fire.ColorBuffer().Pixels(10, 101),
              TFireEffect2::Palette()[fire.Heat(10, 101)]);
  }
}

TEST(FirePhases, FeedGroupsThenClearedThenLeftAlone) {
  TFireEffect2 fed;
  RandSeed() = 7;
  fed.Process();  // s = 1
  int hotGroups = 0;
  for (int k = 0; k < 40; ++k) {
    const int v = fed.Heat(4 * k, 103);
    EXPECT_TRUE(v == 0 || v == 4095);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(fed.Heat(4 * k + i, 103), v) << "group " << k;
    hotGroups += v != 0 ? 1 : 0;
  }
  EXPECT_GT(hotGroups, 0);

  TFireEffect2 cleared;
  cleared.SetStepCount(849);
  for (int x = 0; x < kW; ++x) cleared.SetHeat(x, 103, 4095);
  cleared.Process();  // s = 850
  for (int x = 0; x < kW; ++x) ASSERT_EQ(cleared.Heat(x, 103), 0);

  TFireEffect2 idle;
  idle.SetStepCount(1009);
  for (int x = 0; x < kW; ++x) idle.SetHeat(x, 103, 777);
  idle.Process();  // s = 1010: no feed, still burning
  for (int x = 0; x < kW; ++x) ASSERT_EQ(idle.Heat(x, 103), 777);
}

TEST(FireOutput, ColdFireIsTransparentAndHotCellsAreAveraged) {
  TFireEffect2 fire;
  fire.SetStepCount(909);
  fire.Process();  // s = 910: feed cleared, no spark, burning a cold map
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(fire.Output().Pixels(x, y) >> 24, 0u) << x << "," << y;
  }
  // The 2 x 2 block of Output pixel (40, 40) holds heats 266 (opaque
  // green) and 0 (transparent near-white).
  fire.SetHeat(80, 80, 266);
  fire.SetHeat(81, 80, 266);
  fire.Show();
  fire.Reduce();
  // alpha (255 + 255) / 4, red and blue (253 + 253) / 4, green (255 * 2 + 253 * 2) / 4.
  EXPECT_EQ(fire.Output().Pixels(40, 40), 0x7F7EFE7Eu);
}

// A fire loaded from a checkpoint shows the saved picture before its next
// step (the scene renders Output straight after a restore) and plays on as
// the original, in the burning and in the drawing phase.
TEST(FireState, ALoadedFireShowsTheSavedPictureAndPlaysOnAlike) {
  for (int start : {300, 1080}) {
    TFireEffect2 original;
    RandSeed() = 11;
    original.SetStepCount(start);
    for (int i = 0; i < 40; ++i) original.Process();
    std::vector<std::uint8_t> bytes;
    TStateWriter writer(bytes);
    original.VisitState(writer);
    const std::uint32_t seed = RandSeed();

    TFireEffect2 other;  // a different map, picture and step count
    RandSeed() = 99;
    other.SetStepCount(start + 500);
    for (int i = 0; i < 7; ++i) other.Process();
    TStateReader reader(bytes);
    other.VisitState(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 80; ++x) {
        ASSERT_EQ(other.Output().Pixels(x, y), original.Output().Pixels(x, y)) << start << ": " << x << "," << y;
      }
    }

    RandSeed() = seed;
    for (int i = 0; i < 20; ++i) original.Process();
    RandSeed() = seed;
    for (int i = 0; i < 20; ++i) other.Process();
    EXPECT_EQ(other.StepCount(), original.StepCount()) << start;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kW; ++x) ASSERT_EQ(other.Heat(x, y), original.Heat(x, y)) << start << ": " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vt
