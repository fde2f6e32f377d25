// The water shading: a table of the blue level of each rounded height, and
// the rounding on four lanes with RoundHalfEven's exact steps.
#include "parts/WaterShade.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"
#include "base/Numeric.h"

namespace vt::water {

namespace {

// The blue level of each rounded level v from -48 to 69 (outside this the
// level is 0 or 255 anyway), made by the formula itself.
struct TShadeLevels {
  std::uint32_t Of[118] = {};
  constexpr TShadeLevels() {
    for (std::int64_t v = -48; v <= 69; ++v)
      Of[v + 48] = static_cast<std::uint32_t>(std::clamp<std::int64_t>((v + 47) * 255 / 115, 0, 255));
  }
};
constexpr TShadeLevels kShadeLevels;

}  // namespace

std::uint32_t Shade(double height) {
  const std::int64_t v = std::clamp<std::int64_t>(RoundHalfEven(3.0 * height), -48, 69);
  return kShadeLevels.Of[v + 48];
}

void ShadeRowScalar(const double* heights, std::uint32_t* out, std::int32_t count) {
  for (std::int32_t x = 0; x < count; ++x) out[x] = Shade(heights[x]);
}

#if defined(__x86_64__)
// Four heights a step. Clamping 3 x height to -100 .. 100 before rounding
// changes no level (rounding is monotone and the level clamps at -48 and
// 69); in that range RoundHalfEven's steps are exact in doubles: the
// truncation, the floor, the half above it and the tie to even. Four with
// a NaN (which RoundHalfEven takes as 0) take the scalar steps.
__attribute__((target("avx2"))) void ShadeRowAvx2(const double* heights, std::uint32_t* out, std::int32_t count) {
  const __m256d lowest = _mm256_set1_pd(-100.0), highest = _mm256_set1_pd(100.0), one = _mm256_set1_pd(1.0);
  const auto* levels = reinterpret_cast<const int*>(kShadeLevels.Of);
  std::int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m256d y = _mm256_mul_pd(_mm256_set1_pd(3.0), _mm256_loadu_pd(heights + x));
    if (_mm256_movemask_pd(_mm256_cmp_pd(y, y, _CMP_UNORD_Q)) != 0) {
      ShadeRowScalar(heights + x, out + x, 4);
      continue;
    }
    const __m256d v = _mm256_min_pd(_mm256_max_pd(y, lowest), highest);
    const __m256d trunc = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d floor = _mm256_sub_pd(trunc, _mm256_and_pd(_mm256_cmp_pd(v, trunc, _CMP_LT_OQ), one));
    const __m256d half = _mm256_add_pd(floor, _mm256_set1_pd(0.5));
    const __m128i floorInt = _mm256_cvttpd_epi32(floor);
    // All ones in a lane whose floor is odd.
    const __m256d odd = _mm256_castsi256_pd(
        _mm256_cvtepi32_epi64(_mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(floorInt, _mm_set1_epi32(1)))));
    const __m256d up = _mm256_or_pd(_mm256_cmp_pd(v, half, _CMP_GT_OQ),
                                    _mm256_and_pd(_mm256_cmp_pd(v, half, _CMP_EQ_OQ), odd));
    const __m128i rounded = _mm_add_epi32(floorInt, _mm256_cvttpd_epi32(_mm256_and_pd(up, one)));
    const __m128i level = _mm_min_epi32(_mm_max_epi32(rounded, _mm_set1_epi32(-48)), _mm_set1_epi32(69));
    const __m128i shades = _mm_i32gather_epi32(levels, _mm_add_epi32(level, _mm_set1_epi32(48)), 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), shades);
  }
  ShadeRowScalar(heights + x, out + x, count - x);
}
#endif

void ShadeRow(const double* heights, std::uint32_t* out, std::int32_t count) {
#if defined(__x86_64__)
  if (HaveAvx2()) return ShadeRowAvx2(heights, out, count);
#endif
  ShadeRowScalar(heights, out, count);
}

}  // namespace vt::water
