// Numeric conventions shared by every subsystem: rounding goes to the
// nearest integer with ties to even; integer division truncates towards
// zero and the remainder takes the dividend's sign, as C++'s built-in
// division does.
#pragma once

#include <cstdint>

namespace vt {

// Nearest integer, ties to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// Values outside the 64-bit range saturate; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// Same, narrowed to 32 bits with saturation.
std::int32_t Round32(double value);

// Integer part, truncating towards zero (saturating like Round32).
std::int32_t Trunc32(double value);

// a * b / c with the product held exactly in 128 bits (counter and clock
// conversions whose product passes 2^63). The quotient truncates towards
// zero like built-in division; one outside the 64-bit range keeps its low
// 64 bits. c must not be 0.
constexpr std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<std::int64_t>(static_cast<__int128>(a) * b / c);
}

}  // namespace vt
