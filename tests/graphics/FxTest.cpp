// The 3 x 3 pixel filter: the three kernel families against their worked
// examples, the filter's arithmetic, and its borders and degenerate grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "graphics/BitmapFx.h"
#include "graphics/FxRows.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;
constexpr double kPi = std::numbers::pi;

TFxKernel K(std::initializer_list<std::pair<int, int>> weights, int divisor) {
  TFxKernel k;
  for (const auto& [i, w] : weights) k.W[i] = static_cast<std::int16_t>(w);
  k.Divisor = static_cast<std::int16_t>(divisor);
  return k;
}

TFxObject Grid(int w, int h) {
  TFxObject fx;
  fx.SetWidth(w);
  fx.SetHeight(h);
  return fx;
}

TEST(FxKernelTest, RadialAndSwirlExamplesOnA90By60Grid) {
  TFxObject radial = Grid(90, 60);
  radial.SetRadialKernels();
  EXPECT_EQ(radial.Kernel(45, 29), K({{3, 50}, {4, 50}}, 99));
  EXPECT_EQ(radial.Kernel(44, 30), K({{1, 50}, {4, 50}}, 99));
  EXPECT_EQ(radial.Kernel(45, 30), K({{1, 27}, {3, 27}, {4, 50}}, 103));
  EXPECT_EQ(radial.Kernel(44, 29), K({{4, 50}, {7, 50}}, 99));
  TFxObject swirl = Grid(90, 60);
  swirl.SetSwirlKernels();
  EXPECT_EQ(swirl.Kernel(45, 30), K({{0, 30}, {3, 15}}, 45));
  TFxObject def = Grid(3, 3);
  def.SetDefaultKernels();
  EXPECT_EQ(def.Kernel(2, 2), K({{1, 1}, {4, 10}}, 12));
}

TEST(FxKernelTest, DirectionKernelMixesNeighbouringCompassPoints) {
  const std::pair<double, TFxKernel> cases[] = {
      {0, K({{5, 45}}, 0)},           {90, K({{1, 45}}, 0)},          {150, K({{0, 30}, {3, 15}}, 0)},
      {44.7, K({{5, 45}}, 0)},        {44.2, K({{5, 1}, {2, 44}}, 0)}, {-30, K({{8, 30}, {5, 15}}, 0)},
      {359.6, K({{8, 45}}, 0)},       {720, K({{5, 45}}, 0)},          {270, K({{7, 45}}, 0)},
      {-405, K({{8, 45}}, 0)},
  };
  for (const auto& [angle, want] : cases) {
    TFxKernel k;
    TFxObject::DirectionKernel(k, angle);
    EXPECT_EQ(k, want) << angle;
  }
  for (double a = -720; a <= 720; a += 0.37) {
    TFxKernel k;
    TFxObject::DirectionKernel(k, a);
    int sum = 0;
    for (const std::int16_t w : k.W) sum += w;
    ASSERT_EQ(sum, 45) << a;
  }
}

TEST(FxGeometryTest, VectorAngleAndEllipsePoint) {
  const std::pair<std::array<int, 4>, double> angles[] = {
      {{3, 3, 3, 3}, kPi / 2},       {{0, 5, 0, 0}, 3 * kPi / 2}, {{0, 0, 0, 5}, kPi / 2},
      {{0, 0, 1, 0}, 0},             {{1, 0, 0, 0}, kPi},         {{0, 0, 1, 1}, kPi / 4},
      {{0, 0, 1, -1}, 7 * kPi / 4},  {{0, 0, -1, -1}, 5 * kPi / 4},
  };
  for (const auto& [p, want] : angles) EXPECT_NEAR(VectorAngle(p[0], p[1], p[2], p[3]), want, 1e-12);
  EXPECT_EQ(EllipsePoint(Point(10, 20), 2.5, 3.5, 0), Point(12, 20));  // 2.5 rounds to 2
  EXPECT_EQ(EllipsePoint(Point(0, 0), 100, 100, kPi), Point(-100, 0));
  EXPECT_EQ(EllipsePoint(Point(0, 0), 100, 100, 5 * kPi / 4), Point(-71, -71));
}

TEST(FxApplyTest, DefaultKernelsFadeAndDripDownwards) {
  TBitmapEx b(5, 5);
  b.Fill(0);
  b.SetPixel(2, 1, 0x00FFFFFFu);
  TFxObject fx = Grid(5, 5);
  fx.SetDefaultKernels();
  fx.Apply(b);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      std::uint32_t want = 0;
      if (x == 2 && y == 1) want = 0x00D4D4D4u;  // 212 = 10 x 255 div 12
      if (x == 2 && y == 2) want = 0x00151515u;  // 21 = 255 div 12
      EXPECT_EQ(b.GetPixel(x, y), want) << x << "," << y;
    }
}

TEST(FxApplyTest, BordersKeepTheirPixelsAndInteriorPixelsLoseAlpha) {
  TBitmapEx b(6, 4);
  b.Fill(0x77102030u);
  TFxObject fx = Grid(6, 4);
  fx.SetDefaultKernels();
  fx.Apply(b);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool border = x == 0 || y == 0 || x == 5 || y == 3;
      // interior: (10 + 1) x c div 12 of each byte
      EXPECT_EQ(b.GetPixel(x, y), border ? 0x77102030u : 0x000E1D2Cu) << x << "," << y;
    }
}

TEST(FxApplyTest, UniformAreasUnderSwirlAndRadialKernels) {
  TBitmapEx b(90, 60);
  b.Fill(0xFF3C78B4u);
  TFxObject swirl = Grid(90, 60);
  swirl.SetSwirlKernels();
  swirl.Apply(b);
  for (int y = 1; y < 59; ++y)
    for (int x = 1; x < 89; ++x) ASSERT_EQ(b.GetPixel(x, y), 0x003C78B4u) << x << "," << y;

  TBitmapEx grey(90, 60);
  grey.Fill(0x00646464u);  // 100 in every colour byte
  TFxObject radial = Grid(90, 60);
  radial.SetRadialKernels();
  radial.Apply(grey);
  EXPECT_EQ(grey.GetPixel(45, 29), 0x00656565u);  // 100 x 100 div 99 = 101
  EXPECT_EQ(grey.GetPixel(44, 29), 0x00656565u);
  EXPECT_EQ(grey.GetPixel(45, 30), 0x00646464u);  // 100 x 104 div 103 = 100

  TBitmapEx blue(90, 60);  // 255 x 100 div 99 = 257 is stored as 255, not carried into green
  blue.Fill(0x000000FFu);
  radial.Apply(blue);
  EXPECT_EQ(blue.GetPixel(45, 29), 0x000000FFu);
}

TEST(FxApplyTest, DegenerateGridsAndUnbuiltKernelsStayInsideTheBitmap) {
  for (const auto& [w, h] : {std::pair{10, 2}, {2, 10}, {1, 1}, {0, 0}, {3, 1}}) {
    TBitmapEx b(w, h);
    b.Fill(0x12345678u);
    TFxObject fx = Grid(w, h);
    fx.SetRadialKernels();
    fx.Apply(b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(b.GetPixel(x, y), 0x12345678u);
  }
  // A bitmap of another size resets the grid: every kernel is zero with
  // divisor 0, and the interior comes out black.
  TFxObject fx = Grid(90, 60);
  fx.SetDefaultKernels();
  TBitmapEx other(4, 4);
  other.Fill(0xFFFFFFFFu);
  fx.Apply(other);
  EXPECT_EQ(fx.Width(), 4);
  EXPECT_EQ(other.GetPixel(1, 1), 0u);
  EXPECT_EQ(other.GetPixel(0, 0), 0xFFFFFFFFu);
  TBitmapEx rgb(3, 3, pf24bit);
  TFxObject small = Grid(3, 3);
  small.SetDefaultKernels();
  small.Apply(rgb);  // converted to 32 bits first
  EXPECT_EQ(rgb.PixelFormat(), pf32bit);
  EXPECT_EQ(rgb.GetPixel(1, 1), 0x00E9E9E9u);  // (10 + 1) x 255 div 12 = 233
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(FilterQuotientTest, EqualsTheClampedQuotientForEveryDivisor) {
  // Every divisor an int16 holds, against the sums around each multiple of
  // it that the clamp keeps (the last one, 256 d, and beyond), small sums
  // and negative ones; every sum for the divisors the kernels use.
  auto want = [](std::int32_t s, std::int32_t d) {
    return d <= 0 ? 0u : static_cast<std::uint32_t>(std::clamp(s / d, 0, 255));
  };
  for (std::int32_t d = -3; d < 32768; ++d) {
    for (std::int32_t s : {-75'000'000, -d - 1, -1, 0, 1, 2, 3, 255, 256, 75'000'000})
      ASSERT_EQ(FilterQuotient(s, d), want(s, d)) << s << " / " << d;
    if (d <= 0) continue;
    for (std::int32_t k = 1; k <= 257; ++k)
      for (std::int32_t s : {k * d - 1, k * d, k * d + 1, k * d + d / 2})
        ASSERT_EQ(FilterQuotient(s, d), want(s, d)) << s << " / " << d;
  }
  for (std::int32_t d : {1, 7, 11, 12, 44, 45, 49, 50, 99, 32767})
    for (std::int32_t s = -1000; s <= 257 * d + 1000; ++s)
      ASSERT_EQ(FilterQuotient(s, d), want(s, d)) << s << " / " << d;
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// The row as the filter takes it (AVX2 where the processor has it) and
// the SSE2 path below it.
const std::pair<const char*, decltype(&fx::ConvolveRow)> kRowPaths[] = {
    {"ConvolveRow", &fx::ConvolveRow},
#if defined(__SSE2__)
    {"SSE2", &fx::ConvolveRowSse2},
#endif
};

TEST(FxRowsTest, TheRowQuotientIsTheClampedQuotientAroundEveryMultipleOfEveryDivisor) {
  // Rows of 255s with rows of 1s above and 0s below: a kernel's sum is
  // 255 (W3 + W4 + W5) + (W0 + W1 + W2), so each column can be given any sum.
  // Every divisor, with the sums at and beside each multiple of it up to
  // past the clamp, as the vector path's quotient is not a division.
  std::vector<TFxKernel> kernels;
  std::vector<std::int32_t> sums;
  std::vector<std::uint32_t> ones, full, zeros, out;
  for (std::int32_t d = 1; d < 32768; ++d) {
    sums.assign(1, 0);
    for (std::int32_t k = 0; k <= 257; ++k)
      for (std::int32_t s : {k * d - 1, k * d, k * d + 1}) sums.push_back(s);
    sums.push_back(0);
    const auto width = static_cast<std::int32_t>(sums.size());
    kernels.assign(sums.size(), TFxKernel{});
    for (std::size_t x = 1; x + 1 < sums.size(); ++x) {
      const std::int32_t s = sums[x], high = s >= 0 ? s / 255 : 0;
      TFxKernel& k = kernels[x];
      k.W[4] = static_cast<std::int16_t>(std::min(high, 32767));
      k.W[3] = static_cast<std::int16_t>(high - k.W[4]);
      k.W[1] = static_cast<std::int16_t>(s - 255 * high);
      k.Divisor = static_cast<std::int16_t>(d);
    }
    ones.assign(sums.size(), 0x00010101u);
    full.assign(sums.size(), 0xFFFFFFFFu);
    zeros.assign(sums.size(), 0u);
    out.assign(sums.size(), 0u);
    for (const auto& [name, convolve] : kRowPaths) {
      convolve(ones.data(), full.data(), zeros.data(), out.data(), kernels.data(), width);
      for (std::size_t x = 1; x + 1 < sums.size(); ++x) {
        const auto q = static_cast<std::uint32_t>(std::clamp(sums[x] / d, 0, 255));
        ASSERT_EQ(out[x], q * 0x010101u) << name << ": " << sums[x] << " / " << d;
      }
    }
  }
}

TEST(FxRowsTest, TheRowEqualsTheScalarPathForAnyKernelsAndPixels) {
  // Random pixels under random kernels: weights small and of either sign as
  // the scenes build them, or anywhere in the int16 range; divisors from
  // negative to the largest; widths from 3 to 70, for every tail after the
  // vector blocks.
  std::mt19937 random(24);
  std::vector<std::uint32_t> rows[3], vector, scalar;
  std::vector<TFxKernel> kernels;
  for (int round = 0; round < 2000; ++round) {
    const std::int32_t width = 3 + (round / 2) % 68;
    vector.assign(static_cast<std::size_t>(width), 0x12345678u);
    scalar.assign(static_cast<std::size_t>(width), 0x12345678u);
    kernels.resize(static_cast<std::size_t>(width));
    for (auto& row : rows) {
      row.resize(width);
      for (auto& p : row) p = static_cast<std::uint32_t>(random());
    }
    const bool wide = round % 2 == 1;
    std::uniform_int_distribution<int> weight(wide ? -32768 : -4, wide ? 32767 : 60);
    std::uniform_int_distribution<int> divisor(round % 3 == 0 ? -3 : 1, round % 5 == 0 ? 32767 : 200);
    for (auto& k : kernels) {
      for (auto& w : k.W) w = static_cast<std::int16_t>(random() % 3 == 0 ? 0 : weight(random));
      k.Divisor = static_cast<std::int16_t>(divisor(random));
    }
    fx::ConvolveRowScalar(rows[0].data(), rows[1].data(), rows[2].data(), scalar.data(), kernels.data(), width);
    for (const auto& [name, convolve] : kRowPaths) {
      convolve(rows[0].data(), rows[1].data(), rows[2].data(), vector.data(), kernels.data(), width);
      ASSERT_EQ(vector, scalar) << name << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace vt
