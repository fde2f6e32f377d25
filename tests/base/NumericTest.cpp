#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt {
namespace {

TEST(Numeric, RoundsHalfToEven) {
  const struct {
    double in;
    std::int64_t out;
  } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},     {3.5, 4},    {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {127.5, 128}, {254.49, 254}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Numeric, RoundsEveryHalfAndItsNeighboursAroundZero) {
  // k + 1/2 goes to the even one of k and k + 1; the doubles just below
  // and above it go down and up; integers stay (both signs, over the range
  // the scenes' pixel values take and at the edge of the exact range).
  for (const std::int64_t base : {std::int64_t{0}, std::int64_t{1} << 51}) {
    for (std::int64_t k = -600; k <= 600; ++k) {
      const std::int64_t n = k < 0 ? -base + k : base + k;
      const double half = static_cast<double>(n) + 0.5;
      const std::int64_t even = (n % 2 == 0) ? n : n + 1;
      EXPECT_EQ(RoundHalfEven(half), even) << n;
      EXPECT_EQ(RoundHalfEven(std::nextafter(half, -1e300)), n) << n;
      EXPECT_EQ(RoundHalfEven(std::nextafter(half, 1e300)), n + 1) << n;
      EXPECT_EQ(RoundHalfEven(static_cast<double>(n)), n) << n;
      if (base == 0) {
        EXPECT_EQ(Round32(half), static_cast<std::int32_t>(even)) << n;
      }
    }
  }
}

TEST(Numeric, SaturatesAndTruncates) {
  EXPECT_EQ(Round32(1e30), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Round32(-1e30), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Round32(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Trunc32(-2.7), -2);
  EXPECT_EQ(Trunc32(2.7), 2);
}

// The product passes 2^63 in every case from the fourth on.
TEST(Numeric, MulDiv64HoldsTheProductAndTruncatesTowardsZero) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t a, b, c, out;
  } cases[] = {
      {999'999, 44100, 1'000'000, 44099},                                  // 44099.9559: rounded down
      {-999'999, 44100, 1'000'000, -44099},                                // towards zero, not down
      {7, 1, -2, -3},
      {kMax, 1000, 1000, kMax},
      {kMax, kMax, kMax, kMax},
      {kMin, kMax, kMax, kMin},
      {kMin, -1, -1, kMin},
      {kMax, 4, -8, -(kMax / 2)},                                          // -(2^62 - 0.5): towards zero
      {3'000'000'000'000'000'000, 44100, 1'000'000, 132'300'000'000'000'000},  // microseconds to frames
      {std::int64_t{1} << 62, 1000, 1'000'000'000, 4'611'686'018'427},     // nanoseconds to milliseconds
      {-(std::int64_t{1} << 62), 3, 7, -1'976'436'865'040'309'101},        // -1976436865040309101.71
      {kMax, 4, 2, -2},                                                    // 2^64 - 2 keeps its low 64 bits
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv64(c.a, c.b, c.c), c.out) << c.a << " * " << c.b << " / " << c.c;
}

}  // namespace
}  // namespace vt
