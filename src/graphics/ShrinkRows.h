// The rows of ShrinkHalf: each dest pixel the byte-wise average, rounded
// down, of a 2 x 2 box of source pixels (all four bytes, alpha included),
// a vector of pixels at a time where the processor has one.
#pragma once

#include <cstdint>

namespace vt::shrink {

// d[x] := the average of pixels 2x and 2x + 1 of rows s0 and s1, x < n.
void ShrinkRow(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n);

// The same row on the plain integer path and on the SSE2 one (which
// ShrinkRow takes where the processor has no AVX2), for the tests that
// hold the vector paths to the plain one.
void ShrinkRowScalar(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n);
#if defined(__SSE2__)
void ShrinkRowSse2(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n);
#endif

}  // namespace vt::shrink
