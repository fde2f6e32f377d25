// The colour interpolation of the gradient draws, once a glyph row: the
// same double operations on every path, rounded half to even.
#include "graphics/ColorLerp.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"
#include "base/Numeric.h"
#include "graphics/BitmapEx.h"

namespace vt {

std::uint32_t lerp::LerpColorScalar(std::uint32_t color1, std::uint32_t color2, double t) {
  std::uint32_t result = 0;
  for (int k = 0; k < 4; ++k) {
    const double a = (color1 >> (8 * k)) & 0xFFu, b = (color2 >> (8 * k)) & 0xFFu;
    // Each rounded byte is added at its position (a value outside 0..255,
    // only possible for t outside [0, 1], carries as a sum would).
    result += static_cast<std::uint32_t>(RoundHalfEven((b - a) * t + a)) << (8 * k);
  }
  return result;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::uint32_t lerp::LerpColorAvx2(std::uint32_t color1, std::uint32_t color2,
                                                                 double t) {
  const __m256d a = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(color1))));
  const __m256d b = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(color2))));
  // The rounding instruction takes ties to even whatever the rounding mode.
  const __m256d v = _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(b, a), _mm256_set1_pd(t)), a),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  // A value beyond the int32 range (or NaN) takes the plain path, which
  // saturates such values as RoundHalfEven does.
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
  if (_mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(2147483648.0), _CMP_LT_OQ)) != 0xF)
    return LerpColorScalar(color1, color2, t);
  // The integral values convert exactly; shifted to their bytes' places
  // and summed modulo 2^32 as the plain path's sum.
  const __m128i shifted = _mm_sllv_epi32(_mm256_cvtpd_epi32(v), _mm_setr_epi32(0, 8, 16, 24));
  __m128i sum = _mm_add_epi32(shifted, _mm_shuffle_epi32(shifted, 0x4E));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}
#endif

std::uint32_t TBitmapEx::LerpColor(std::uint32_t color1, std::uint32_t color2, double t) {
#if defined(__x86_64__)
  if (HaveAvx2()) return lerp::LerpColorAvx2(color1, color2, t);
#endif
  return lerp::LerpColorScalar(color1, color2, t);
}

}  // namespace vt
