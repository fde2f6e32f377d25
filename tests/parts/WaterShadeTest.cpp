// The water scene's shading: pinned levels, and the AVX2 rows held to the
// one-height-at-a-time rows at every tie of the rounding and beside it.
#include "parts/WaterShade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "base/Cpu.h"

namespace vt::water {
namespace {

TEST(WaterShade, LevelsOfFlatHighAndLowWater) {
  const struct {
    double height;
    std::uint32_t level;
  } cases[] = {{0.0, 104},     {22.5, 255},  {22.4, 252},  {1e9, 255},
               {-15.7, 0},     {-15.5, 2},   {-1e9, 0},    {0.5, 108}, // 1.5 rounds to 2
               {1.0 / 6.0, 104}, // 0.5 rounds to 0
               {std::numeric_limits<double>::quiet_NaN(), 104}};
  for (const auto& c : cases) EXPECT_EQ(Shade(c.height), c.level) << c.height;
}

#if defined(__x86_64__)
TEST(WaterShade, TheAvx2RowEqualsTheScalarRow) {
  if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 here";
  // Heights whose triple is at, just below and just above every half from
  // -60 to 80, random ones, and the edges (infinities, NaN, huge values).
  std::vector<double> heights = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 0.0, -0.0, 1e-300};
  for (int k = -120; k <= 160; ++k) {
    const double tie = (k + 0.5) / 3.0;
    for (const double h : {tie, std::nextafter(tie, -1e9), std::nextafter(tie, 1e9), k / 3.0}) heights.push_back(h);
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<double> wave(-40.0, 40.0);
  for (int i = 0; i < 20000; ++i) heights.push_back(wave(random));
  for (const std::size_t shift : {0u, 1u, 2u, 3u}) {  // each height in every lane
    const auto count = static_cast<std::int32_t>(heights.size() - shift);
    std::vector<std::uint32_t> scalar(heights.size(), 7u), vector(heights.size(), 7u);
    ShadeRowScalar(heights.data() + shift, scalar.data(), count);
    ShadeRowAvx2(heights.data() + shift, vector.data(), count);
    ASSERT_EQ(vector, scalar) << "shift " << shift;
  }
}
#endif

}  // namespace
}  // namespace vt::water
