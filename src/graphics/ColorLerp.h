// TBitmapEx::LerpColor's two paths: the plain one, byte by byte, and an
// AVX2 one with the four bytes in one vector, for the tests that hold the
// two equal.
#pragma once

#include <cstdint>

namespace vt::lerp {

// Byte-wise (b - a) t + a of color1 (a) and color2 (b), each rounded half
// to even and added at its byte's place.
std::uint32_t LerpColorScalar(std::uint32_t color1, std::uint32_t color2, double t);
#if defined(__x86_64__)
// The same bits; only where HaveAvx2() answers true.
std::uint32_t LerpColorAvx2(std::uint32_t color1, std::uint32_t color2, double t);
#endif

}  // namespace vt::lerp
