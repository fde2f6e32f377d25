// The tiled dissolve: the split helpers, the speeds and opacities, the
// tiling of the area over many seeds, the order of random draws, sizing,
// and the composition.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "base/Random.h"
#include "sequencing/DemoTrans.h"
#include "sequencing/RectSplit.h"

namespace vt {
namespace {

// The generator's value after n more draws, without drawing.
std::uint32_t SeedAfter(std::uint32_t seed, int n) {
  for (int i = 0; i < n; ++i) seed = seed * 134775813u + 1u;
  return seed;
}

double Real(std::uint32_t seed) { return seed / 4294967296.0; }

TEST(RectSplit, CutsOneBeforeTheRoundedHalf) {
  struct TCase {
    TRect In;
    bool TopBottom;
    TRect First, Second;
  };
  const TCase cases[] = {
      {{0, 0, 80, 50}, false, {0, 0, 39, 50}, {39, 0, 80, 50}},      // 80 -> 39 + 41
      {{0, 0, 80, 50}, true, {0, 0, 80, 24}, {0, 24, 80, 50}},       // 50 -> 24 + 26
      {{10, 7, 15, 12}, true, {10, 7, 15, 8}, {10, 8, 15, 12}},      // 5: round(2.5) = 2
      {{10, 7, 17, 12}, false, {10, 7, 13, 12}, {13, 7, 17, 12}},    // 7: round(3.5) = 4
      {{3, 9, 20, 10}, true, {3, 9, 20, 8}, {3, 8, 20, 10}},         // height 1: -1 and 2
      {{3, 9, 20, 11}, true, {3, 9, 20, 9}, {3, 9, 20, 11}},         // height 2: 0 and 2
      {{4, 0, 5, 6}, false, {4, 0, 3, 6}, {3, 0, 5, 6}},             // width 1
  };
  for (const TCase& c : cases) {
    const TRectPair p = c.TopBottom ? SplitRectTopBottom(c.In, 0.5) : SplitRectLeftRight(c.In, 0.5);
    EXPECT_EQ(p.First, c.First) << c.In.Left << "," << c.In.Top << "," << c.In.Right << "," << c.In.Bottom;
    EXPECT_EQ(p.Second, c.Second);
  }
}

TEST(Trans, SpeedsAndOpacity) {
  TDemoTrans trans;
  EXPECT_EQ(trans.Steps(), 60);
  trans.SetSteps(120);
  RandSeed() = 77;
  double lowest = 1, highest = 0;
  for (int i = 0; i < 5000; ++i) {
    const std::uint32_t next = SeedAfter(RandSeed(), 1);
    const TTransTile t = trans.NewTile(Rect(1, 2, 3, 4));
    ASSERT_EQ(t.Alpha, 0.0);
    ASSERT_EQ(t.Speed, std::max((Real(next) * 2 + 0.5) / 120, 1.0 / 120));
    ASSERT_GE(t.Speed, 1.0 / 120);
    ASSERT_LT(t.Speed, 2.5 / 120);
    lowest = std::min(lowest, t.Speed);
    highest = std::max(highest, t.Speed);
  }
  EXPECT_EQ(lowest, 1.0 / 120);  // a quarter of the draws are raised to the floor
  EXPECT_GT(highest, 2.49 / 120);

  struct TCase {
    double Alpha;
    int Opacity;
  };
  for (const TCase& c : {TCase{0.5, 128}, TCase{0.998, 254}, TCase{0.0, 0}, TCase{1.0, 255},
                         TCase{1.5, 255}, TCase{-0.2, 0}, TCase{0.75, 191}}) {
    EXPECT_EQ(TDemoTrans::TileOpacity(c.Alpha), c.Opacity) << c.Alpha;
  }
}

TEST(Trans, PrepareTilesTheAreaForManySeeds) {
  TBitmapEx a(80, 50), b(80, 50);
  TDemoTrans trans;
  trans.SetSource(&a);
  trans.SetTarget(&b);
  trans.SetSteps(120);
  int degenerate = 0;
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    RandSeed() = seed * 2654435761u;
    const std::uint32_t start = RandSeed();
    trans.Prepare();
    // One real, then per split (31 of them) one integer and two reals.
    ASSERT_EQ(RandSeed(), SeedAfter(start, 1 + 31 * 3));
    ASSERT_EQ(trans.Tiles().size(), 32u);
    // The last split of the fifth pass cuts the first tile of the fourth:
    // its halves come last, made by the last two draws.
    ASSERT_EQ(trans.Tiles()[31].Speed, std::max((Real(SeedAfter(start, 94)) * 2 + 0.5) / 120, 1.0 / 120));
    ASSERT_EQ(trans.Tiles()[30].Speed, std::max((Real(SeedAfter(start, 93)) * 2 + 0.5) / 120, 1.0 / 120));

    std::vector<int> cover(80 * 50, 0);
    bool odd = false;
    for (const TTransTile& t : trans.Tiles()) {
      ASSERT_EQ(t.Alpha, 0.0);
      if (t.Rect().IsEmpty()) {
        // Only a lineage of five top/bottom cuts gets this thin (50 -> 24
        // -> 11 -> 5 or 6 -> 1 or 2 -> -1 or 0).
        ASSERT_EQ(t.Rect().Width(), 80);
        ASSERT_LE(t.Rect().Height(), 0);
        odd = true;
        continue;
      }
      for (int y = std::max(0, t.Top); y < std::min(50, t.Bottom); ++y) {
        for (int x = std::max(0, t.Left); x < std::min(80, t.Right); ++x) ++cover[static_cast<std::size_t>(y * 80 + x)];
      }
    }
    bool overlap = false;
    for (int c : cover) {
      ASSERT_GE(c, 1) << "gap with seed " << seed;
      overlap = overlap || c > 1;
    }
    // Overlap only comes from cutting a height of 1: its second half
    // reaches one row above.
    if (overlap) {
      bool negative = false;
      for (const TTransTile& t : trans.Tiles()) negative = negative || t.Rect().Height() < 0;
      ASSERT_TRUE(negative) << seed;
    }
    degenerate += odd;
  }
  EXPECT_GT(degenerate, 0);  // the sample does reach the thin cuts
}

TEST(Trans, PrepareSizesToTheLargerPictureAndNeedsBoth) {
  TBitmapEx big(90, 60), small(80, 50);
  TDemoTrans trans;
  RandSeed() = 5;
  trans.Prepare();  // no pictures: nothing, no draws
  EXPECT_EQ(RandSeed(), 5u);
  EXPECT_TRUE(trans.Tiles().empty());
  trans.SetSource(&small);
  trans.Prepare();
  EXPECT_TRUE(trans.Tiles().empty());
  trans.SetTarget(&big);
  trans.Prepare();
  EXPECT_EQ(trans.Image().Width(), 90);
  EXPECT_EQ(trans.Image().Height(), 60);
  long area = 0;
  for (const TTransTile& t : trans.Tiles()) {
    if (!t.Rect().IsEmpty()) area += static_cast<long>(t.Rect().Width()) * t.Rect().Height();
  }
  EXPECT_GE(area, 90 * 60);
}

TEST(Trans, RenderWithoutPicturesDoesNothing) {
  TDemoTrans trans;
  trans.Render();
  EXPECT_EQ(trans.Image().Width(), 0);
  TBitmapEx target(80, 50);
  target.Fill(0x00123456u);
  trans.SetTarget(&target);
  trans.Render();
  EXPECT_EQ(target.GetPixel(0, 0), 0x00123456u);  // alpha untouched
  EXPECT_EQ(trans.Image().Width(), 0);
}

TEST(Trans, RenderFadesTileByTile) {
  TBitmapEx source(80, 50), target(80, 50);
  source.Fill(0xFF0000FFu);  // blue
  target.Fill(0x00FF0000u);  // red, alpha 0
  TDemoTrans trans;
  trans.SetSource(&source);
  trans.SetTarget(&target);
  trans.SetSteps(120);
  RandSeed() = 42;
  trans.Prepare();
  trans.Render();
  EXPECT_EQ(target.GetPixel(10, 10), 0xFFFF0000u);  // the incoming alpha is set to 255
  // The blend never copies exactly: at opacity 0 a byte above the
  // incoming one drops by one.
  const std::uint32_t start = trans.Image().GetPixel(40, 25);
  EXPECT_LE((start >> 16) & 0xFF, 1u);
  EXPECT_GE(start & 0xFF, 254u);

  // Part way: each pixel is the blend of its tile's opacity.
  for (int i = 0; i < 30; ++i) trans.Step();
  trans.Render();
  const auto& tiles = trans.Tiles();
  auto coveredByOther = [&](std::size_t self, int x, int y) {
    for (std::size_t j = 0; j < tiles.size(); ++j) {
      const TTransTile& o = tiles[j];
      if (j != self && !o.Rect().IsEmpty() && x >= o.Left && x < o.Right && y >= o.Top && y < o.Bottom) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const TTransTile& t = tiles[i];
    if (t.Rect().IsEmpty() || t.Top < 0 || coveredByOther(i, t.Left, t.Top)) continue;
    const int a = TDemoTrans::TileOpacity(t.Alpha);
    const std::uint32_t p = trans.Image().GetPixel(t.Left, t.Top);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), a, 1);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 255 - a, 1);
  }

  // After Steps steps every tile is fully in.
  for (int i = 30; i < 120; ++i) trans.Step();
  for (const TTransTile& t : trans.Tiles()) EXPECT_EQ(TDemoTrans::TileOpacity(t.Alpha), 255);
  trans.Render();
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      const std::uint32_t p = trans.Image().GetPixel(x, y);
      ASSERT_GE((p >> 16) & 0xFF, 254u) << x << "," << y;  // red in, within the blend's one step
      ASSERT_LE(p & 0xFFFF, 0x0001u) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vt
