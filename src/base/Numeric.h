// Numeric conventions shared by every subsystem: rounding goes to the
// nearest integer with ties to even; integer division truncates towards
// zero and the remainder takes the dividend's sign, as C++'s built-in
// division does. The rounding functions are inline: scenes call them per
// pixel.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vt {

namespace numeric_detail {
template <typename Int>
inline Int Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}
}  // namespace numeric_detail

// Nearest integer, ties to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// Values outside the 64-bit range saturate; NaN gives 0.
inline std::int64_t RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-
  // even unless someone changed it. Do it by hand so a changed mode cannot
  // alter the show: every step below is exact (truncating conversions, and
  // sums of integers and halves below 2^52), so no mode is involved.
  // From 2^52 on every double is an integer (and NaN and the infinities
  // fail the test too): those only saturate.
  if (!(std::fabs(value) < 4503599627370496.0)) return numeric_detail::Saturate<std::int64_t>(value);
  const std::int64_t trunc = static_cast<std::int64_t>(value);
  // The tests are combined bitwise, not by branches: per-pixel values fall
  // either side of the half at random, which a branch mispredicts.
  const std::int64_t floor = trunc - static_cast<std::int64_t>(value < static_cast<double>(trunc));
  const double half = static_cast<double>(floor) + 0.5;
  const bool up = (value > half) | ((value == half) & ((floor & 1) != 0));
  return floor + static_cast<std::int64_t>(up);
}

// Same, narrowed to 32 bits with saturation.
inline std::int32_t Round32(double value) {
  return numeric_detail::Saturate<std::int32_t>(static_cast<double>(RoundHalfEven(value)));
}

// Integer part, truncating towards zero (saturating like Round32).
inline std::int32_t Trunc32(double value) { return numeric_detail::Saturate<std::int32_t>(std::trunc(value)); }

// a * b / c with the product held exactly in 128 bits (counter and clock
// conversions whose product passes 2^63). The quotient truncates towards
// zero like built-in division; one outside the 64-bit range keeps its low
// 64 bits. c must not be 0.
constexpr std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}

}  // namespace vt
