// The water scene: drops along the sweeps (and the one whose arm reaches
// the border column), the wave rule, the end of the timeline and the
// shading of the first field.
#include "parts/DemoPartC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ascii/ShowMapperIndex.h"
#include "base/Random.h"
#include "common/RunTo.h"

namespace vt {
namespace {

constexpr int kW = TDemoPartC::kFieldWidth;
constexpr int kH = TDemoPartC::kFieldHeight;
constexpr int kAtDropX = -1;
constexpr int kAtDropY = -1;

std::vector<double> Field(const TDemoPartC& part, int field) {
  std::vector<double> v;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) v.push_back(part.Water(field, x, y));
  }
  return v;
}

using test::RunTo;

TEST(DemoPartC, DropsFallWhereTheSweepsPutThem) {
  struct Case {
    int N;
    int X, Y;  // kAtDropX / kAtDropY: the step's DropX / DropY
    double Centre, Edge;
  };
  const Case cases[] = {
      {0, kAtDropX, kAtDropY, 48.0, 12.0},  // the orbit drop, every third step
      {101, 1, kAtDropY, 48.0, 20.0},       {143, 43, kAtDropY, 48.0, 20.0},
      {302, kAtDropX, 2, 48.0, 20.0},       {850, 50, kAtDropY, 64.0, 20.0},
      {1005, 5, kAtDropY, 48.0, 20.0},
  };
  RandSeed() = 31;
  TDemoPartC part;
  part.Restart();
  for (const Case& c : cases) {
    RunTo(part, c.N);
    const int field = part.Current();
    part.Process();
    const int x = c.X == kAtDropX ? part.DropX() : c.X;
    const int y = c.Y == kAtDropY ? part.DropY() : c.Y;
    // The wave step writes the other field, so the stamped one keeps the drop.
    EXPECT_EQ(part.Water(field, x, y), c.Centre) << "n " << c.N;
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      EXPECT_EQ(part.Water(field, x + dx, y + dy), c.Edge) << "n " << c.N << " arm " << dx << "," << dy;
    }
    EXPECT_NE(part.Current(), field);
  }
}

TEST(DemoPartC, ClosedWindowEndsStampNothing) {
  TDemoPartC part;
  for (int n : {100, 344}) {  // neither a sweep step nor a multiple of 3
    RunTo(part, n);
    const int field = part.Current();
    const std::vector<double> before = Field(part, field);
    part.Process();
    EXPECT_EQ(Field(part, field), before) << "n " << n;
  }
}

TEST(DemoPartC, ADropAtColumn1LeavesItsArmInTheBorderColumn) {
  TDemoPartC part;
  RunTo(part, 101);
  const int field = part.Current();
  part.Process();  // n = 101: the first sweep's drop at (1, DropY)
  const int y = part.DropY();
  EXPECT_EQ(part.Water(field, 0, y), 20.0);
  RunTo(part, 800);  // no other drop reaches column 1 before n = 899
  EXPECT_EQ(part.Water(field, 0, y), 20.0);
  for (int row = 0; row < kH; ++row) {
    EXPECT_EQ(part.Water(1 - field, 0, row), 0.0) << "border cells are never recomputed";
    if (row != y) {
      EXPECT_EQ(part.Water(field, 0, row), 0.0);
    }
  }
}

TEST(DemoPartC, WaveStepIsTwiceTheWeightedMeanMinusTheOlderStateDamped) {
  TDemoPartC part;
  RunTo(part, 151);  // n = 151 stamps nothing
  const int a = part.Current(), b = 1 - a;
  const std::vector<double> older = Field(part, b);
  part.Process();
  ASSERT_EQ(part.Current(), b);
  const double r = std::sqrt(2.0);
  for (int y = 1; y < kH - 1; ++y) {
    for (int x = 1; x < kW - 1; ++x) {
      auto A = [&](int i, int j) { return part.Water(a, i, j); };
      const double sum = A(x - 1, y) + A(x + 1, y) + A(x, y - 1) + A(x, y + 1) + r * A(x - 1, y - 1) +
                         r * A(x + 1, y - 1) + r * A(x - 1, y + 1) + r * A(x + 1, y + 1);
      const double expected = (sum / (2 * r + 2) - older[static_cast<std::size_t>(y * kW + x)]) * 0.98;
      ASSERT_EQ(part.Water(b, x, y), expected) << x << "," << y;
    }
  }
}

TEST(DemoPartC, CounterStopsAt2150AndNothingMovesAfterwards) {
  TDemoPartC part;
  EXPECT_EQ(part.Duration(), 2150);
  EXPECT_EQ(std::string(part.ClassName()), "TDemoPartC");
  EXPECT_EQ(part.MapperIndex(), kShades64Mapper);
  RunTo(part, 2150);
  const std::uint32_t seed = RandSeed();
  const std::vector<double> f0 = Field(part, 0), f1 = Field(part, 1);
  const int current = part.Current();
  part.Process();
  part.Process();
  EXPECT_EQ(part.Counter(), 2150);
  EXPECT_EQ(RandSeed(), seed);
  EXPECT_EQ(part.Current(), current);
  EXPECT_EQ(Field(part, 0), f0);
  EXPECT_EQ(Field(part, 1), f1);
}

TEST(DemoPartC, RenderShadesTheFirstFieldAndIsRepeatable) {
  TDemoPartC part;
  part.Restart();
  part.Render();
  // Calm water is blue 104; column 0 and row 0 are black.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(part.Image().Pixels(x, y), (x == 0 || y == 0) ? 0u : 104u) << x << "," << y;
    }
  }
  part.Process();  // n = 0: a drop (48, arms 12) into field 0, then field 1 is current
  ASSERT_EQ(part.Current(), 1);
  const int x = part.DropX(), y = part.DropY();
  part.Render();
  EXPECT_EQ(part.Image().Pixels(x, y), 255u);      // 3 * 48 saturates
  EXPECT_EQ(part.Image().Pixels(x + 1, y), 184u);  // (36 + 47) * 255 div 115
  for (int step = 0; step < 500; ++step) part.Process();
  part.Render();
  TBitmapEx first;
  first.Assign(part.Image());
  part.Render();
  for (int row = 0; row < 50; ++row) {
    for (int col = 0; col < 80; ++col) ASSERT_EQ(part.Image().Pixels(col, row), first.Pixels(col, row));
  }
}

TEST(DemoPartC, RestartDoesNotCalmTheWater) {
  TDemoPartC part;
  RunTo(part, 40);
  const std::vector<double> f0 = Field(part, 0), f1 = Field(part, 1);
  part.Restart();
  EXPECT_EQ(part.Counter(), 0);
  EXPECT_EQ(Field(part, 0), f0);
  EXPECT_EQ(Field(part, 1), f1);
}

}  // namespace
}  // namespace vt
