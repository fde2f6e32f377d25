#include "base/Numeric.h"

#include <cmath>
#include <limits>

namespace vt {

namespace {
template <typename Int>
Int Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}
}  // namespace

std::int64_t RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-
  // even unless someone changed it. Do it by hand so a changed mode cannot
  // alter the show: every step below is exact (truncating conversions, and
  // sums of integers and halves below 2^52), so no mode is involved.
  // From 2^52 on every double is an integer (and NaN and the infinities
  // fail the test too): those only saturate.
  if (!(std::fabs(value) < 4503599627370496.0)) return Saturate<std::int64_t>(value);
  const std::int64_t trunc = static_cast<std::int64_t>(value);
  const std::int64_t floor = trunc - (value < static_cast<double>(trunc) ? 1 : 0);
  const double half = static_cast<double>(floor) + 0.5;
  const bool up = value > half || (value == half && (floor & 1) != 0);
  return floor + (up ? 1 : 0);
}

std::int32_t Round32(double value) {
  return Saturate<std::int32_t>(static_cast<double>(RoundHalfEven(value)));
}

std::int32_t Trunc32(double value) { return Saturate<std::int32_t>(std::trunc(value)); }

}  // namespace vt
