// The water scene's shading: the blue level of each wave height, a row at
// a time, on four heights a step where the processor has AVX2.
#pragma once

#include <cstdint>

namespace vt::water {

// Blue level of a height: RoundHalfEven(3 x height) = v, clamped to
// -48 .. 69, as (v + 47) x 255 div 115 clamped to 0 .. 255 (flat water
// 104, 22.5 and up 255, below -15.5 0).
std::uint32_t Shade(double height);

// out[x] := Shade(heights[x]) for x < count.
void ShadeRow(const double* heights, std::uint32_t* out, std::int32_t count);

// The same one height at a time and, where HaveAvx2() answers true, four
// at a time, for the tests that hold the two equal.
void ShadeRowScalar(const double* heights, std::uint32_t* out, std::int32_t count);
#if defined(__x86_64__)
void ShadeRowAvx2(const double* heights, std::uint32_t* out, std::int32_t count);
#endif

}  // namespace vt::water
