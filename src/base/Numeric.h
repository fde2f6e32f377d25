// Numeric conventions shared by every subsystem: rounding goes to the
// nearest integer with ties to even; integer division truncates towards
// zero and the remainder takes the dividend's sign (C++ already does both
// for built-in integers; Div and Mod exist so the intent reads at the call).
#pragma once

#include <cmath>
#include <cstdint>

namespace vt {

// Nearest integer, ties to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
// Values outside the 64-bit range saturate; NaN gives 0.
std::int64_t RoundHalfEven(double value);

// Same, narrowed to 32 bits with saturation.
std::int32_t Round32(double value);

// Integer part, truncating towards zero (saturating like Round32).
std::int32_t Trunc32(double value);

// Fractional part: value - trunc(value), with the sign of value.
inline double Frac(double value) { return value - std::trunc(value); }

constexpr std::int32_t Div(std::int32_t a, std::int32_t b) { return a / b; }
constexpr std::int32_t Mod(std::int32_t a, std::int32_t b) { return a % b; }

}  // namespace vt
