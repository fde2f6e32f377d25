#include "base/Numeric.h"

#include <gtest/gtest.h>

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

TEST(Numeric, SaturatesAndTruncates) {
  EXPECT_EQ(Round32(1e30), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Round32(-1e30), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(Round32(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Trunc32(-2.7), -2);
  EXPECT_EQ(Trunc32(2.7), 2);
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_EQ(Mod(7, -2), 1);
  EXPECT_DOUBLE_EQ(Frac(-2.25), -0.25);
}

}  // namespace
}  // namespace vt
