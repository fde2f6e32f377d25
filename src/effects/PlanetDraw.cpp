// The planet mapper's per-frame texture draw: each disc point samples two
// neighbouring texels at its column plus the offset, blends them and scales
// by its light. An AVX2 path does the blend's four bytes in one vector.
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"
#include "effects/PlanetFx.h"

namespace vt {

namespace {

// TPlanetMapper::WrapColumn, inline for Draw.
[[gnu::always_inline]] inline double Wrap(double a, double width) {
  if (std::abs(a) > 64.0 * width) a = std::fmod(a, width);
  // Jumps to a value that the loops below step through, or to their end:
  // a - n width is exact for any integer n with |a - n width| <= |a| (a
  // multiple of a's ulp, which is at most 1, and no larger than a), and the
  // truncated quotient is off by at most one, so the result lies in
  // (-2 width, 2 width). Only the last step from below 0 can round, and
  // the loops still take it.
  if (std::abs(a) > width) a -= std::trunc(a / width) * width;
  while (a < 0.0) a += width;
  while (a >= width) a -= width;
  return a;
}

// TPlanetMapper::ShadedTexel, inline for Draw.
[[gnu::always_inline]] inline std::uint32_t ShadeTexel(std::uint32_t c0, std::uint32_t c1, double f, std::int32_t shade) {
#if defined(__SSE2__)
  // LerpColor's operations in the same order on two bytes a vector (the
  // same IEEE results), then ScaleColor's products in 16-bit lanes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i w0 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c0)), zero), zero);
  const __m128i w1 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c1)), zero), zero);
  const __m128d fv = _mm_set1_pd(f), round = _mm_set1_pd(6755399441055744.0);
  const __m128d lo = _mm_setzero_pd(), hi = _mm_set1_pd(255.0);
  auto lerp = [&](__m128d b0, __m128d b1) {
    const __m128d v = _mm_sub_pd(_mm_add_pd(_mm_add_pd(b0, _mm_mul_pd(_mm_sub_pd(b1, b0), fv)), round), round);
    return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, lo), hi));
  };
  const __m128i low = lerp(_mm_cvtepi32_pd(w0), _mm_cvtepi32_pd(w1));
  const __m128i high = lerp(_mm_cvtepi32_pd(_mm_srli_si128(w0, 8)), _mm_cvtepi32_pd(_mm_srli_si128(w1, 8)));
  const __m128i bytes16 = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), zero);
  const __m128i scaled =
      _mm_srli_epi16(_mm_mullo_epi16(bytes16, _mm_set1_epi16(static_cast<short>(std::clamp(shade, 0, 255)))), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(scaled, zero))) & 0x00FFFFFFu;
#else
  return TPlanetMapper::ScaleColor(TPlanetMapper::LerpColor(c0, c1, f), shade);
#endif
}

#if defined(__x86_64__)
// The same with the four bytes in one vector of doubles.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) std::uint32_t ShadeTexelAvx2(std::uint32_t c0,
                                                                                          std::uint32_t c1, double f,
                                                                                          std::int32_t shade) {
  const __m256d b0 = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(c0))));
  const __m256d b1 = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(c1))));
  const __m256d round = _mm256_set1_pd(6755399441055744.0);
  const __m256d v = _mm256_sub_pd(
      _mm256_add_pd(_mm256_add_pd(b0, _mm256_mul_pd(_mm256_sub_pd(b1, b0), _mm256_set1_pd(f))), round), round);
  const __m128i q = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
  const __m128i zero = _mm_setzero_si128();
  const __m128i scaled = _mm_srli_epi16(
      _mm_mullo_epi16(_mm_packs_epi32(q, zero), _mm_set1_epi16(static_cast<short>(std::clamp(shade, 0, 255)))), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(scaled, zero))) & 0x00FFFFFFu;
}
#endif

// The two texels a map point samples at a texture offset, and the weight of
// the second.
struct TTexelPair {
  std::uint32_t C0, C1;
  double F;
};

[[gnu::always_inline]] inline TTexelPair TexelsOf(const TMapPoint& p, double offset, const std::uint32_t* texels,
                                                  std::int32_t tw, std::int32_t th) {
  const double width = tw;
  const double a = Wrap(p.U + offset, width);
  const double b = Wrap(a + 1.0, width);
  // a and b lie in [0, tw), so the casts truncate.
  const std::int32_t ia = std::clamp(static_cast<std::int32_t>(a), 0, tw - 1);
  const std::int32_t ib = std::clamp(static_cast<std::int32_t>(b), 0, tw - 1);
  const std::size_t rowBase = static_cast<std::size_t>(std::clamp(p.V, 0, th - 1)) * static_cast<std::size_t>(tw);
  return {texels[rowBase + static_cast<std::size_t>(ia)], texels[rowBase + static_cast<std::size_t>(ib)], a - ia};
}

#if defined(__x86_64__)
// DrawPoints with the AVX2 texel shading.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) void DrawPointsOneByOne(
    const TMapPoint* points, std::int32_t count, std::uint32_t* out, double offset, const std::uint32_t* texels,
    std::int32_t tw, std::int32_t th) {
  for (std::int32_t k = 0; k < count; ++k) {
    if (points[k].U == TPlanetMapper::kEmptyU) continue;
    const TTexelPair t = TexelsOf(points[k], offset, texels, tw, th);
    out[k] = ShadeTexelAvx2(t.C0, t.C1, t.F, points[k].Shade);
  }
}
#endif

#if defined(__x86_64__)
// Wrap on four lanes: the same jump and steps, each lane stepping until it
// is in range (a lane in range is left as it is).
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256d WrapLanes(__m256d a, __m256d width) {
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
  const __m256d n = _mm256_round_pd(_mm256_div_pd(a, width), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  a = _mm256_blendv_pd(a, _mm256_sub_pd(a, _mm256_mul_pd(n, width)), _mm256_cmp_pd(magnitude, width, _CMP_GT_OQ));
  for (__m256d low; _mm256_movemask_pd(low = _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_LT_OQ)) != 0;)
    a = _mm256_blendv_pd(a, _mm256_add_pd(a, width), low);
  for (__m256d high; _mm256_movemask_pd(high = _mm256_cmp_pd(a, width, _CMP_GE_OQ)) != 0;)
    a = _mm256_blendv_pd(a, _mm256_sub_pd(a, width), high);
  return a;
}

// ShadeTexelAvx2's operations for one colour byte (shift) of four pixels.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m128i ShadeLanes(__m128i c0, __m128i c1, __m256d f,
                                                                               __m128i shade, int shift) {
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m256d b0 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(c0, shift), byteMask));
  const __m256d b1 = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(c1, shift), byteMask));
  const __m256d round = _mm256_set1_pd(6755399441055744.0);
  const __m256d v =
      _mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(b0, _mm256_mul_pd(_mm256_sub_pd(b1, b0), f)), round), round);
  const __m128i q = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
  return _mm_slli_epi32(_mm_srli_epi32(_mm_mullo_epi32(q, shade), 8), shift);
}
#endif

}  // namespace

namespace planet {

void DrawPoints(const TMapPoint* points, std::int32_t count, std::uint32_t* out, double offset,
                const std::uint32_t* texels, std::int32_t tw, std::int32_t th) {
  for (std::int32_t k = 0; k < count; ++k) {
    if (points[k].U == TPlanetMapper::kEmptyU) continue;
    const TTexelPair t = TexelsOf(points[k], offset, texels, tw, th);
    out[k] = ShadeTexel(t.C0, t.C1, t.F, points[k].Shade);
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void DrawPointsAvx2(const TMapPoint* points, std::int32_t count, std::uint32_t* out,
                                                    double offset, const std::uint32_t* texels, std::int32_t tw,
                                                    std::int32_t th) {
  const __m256d width = _mm256_set1_pd(tw);
  const __m128i lastColumn = _mm_set1_epi32(tw - 1), lastRow = _mm_set1_epi32(th - 1), zero = _mm_setzero_si128();
  std::int32_t k = 0;
  // Four points a step; four with an empty point, or with a column so far
  // off that Wrap takes fmod, take the steps below one point at a time.
  for (; k + 4 <= count; k += 4) {
    const TMapPoint* p = points + k;
    const __m256d u = _mm256_set_pd(p[3].U, p[2].U, p[1].U, p[0].U);
    const __m256d a0 = _mm256_add_pd(u, _mm256_set1_pd(offset));
    const __m256d far = _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), a0), _mm256_mul_pd(_mm256_set1_pd(64.0), width), _CMP_GT_OQ);
    const __m256d empty = _mm256_cmp_pd(u, _mm256_set1_pd(TPlanetMapper::kEmptyU), _CMP_EQ_OQ);
    if (_mm256_movemask_pd(_mm256_or_pd(far, empty)) != 0) {
      DrawPointsOneByOne(p, 4, out + k, offset, texels, tw, th);
      continue;
    }
    const __m256d a = WrapLanes(a0, width);
    const __m256d b = WrapLanes(_mm256_add_pd(a, _mm256_set1_pd(1.0)), width);
    const __m128i ia = _mm_min_epi32(_mm_max_epi32(_mm256_cvttpd_epi32(a), zero), lastColumn);
    const __m128i ib = _mm_min_epi32(_mm_max_epi32(_mm256_cvttpd_epi32(b), zero), lastColumn);
    const __m256d f = _mm256_sub_pd(a, _mm256_cvtepi32_pd(ia));
    const __m128i v = _mm_min_epi32(_mm_max_epi32(_mm_set_epi32(p[3].V, p[2].V, p[1].V, p[0].V), zero), lastRow);
    const __m128i rowBase = _mm_mullo_epi32(v, _mm_set1_epi32(tw));
    const auto* base = reinterpret_cast<const int*>(texels);
    const __m128i c0 = _mm_i32gather_epi32(base, _mm_add_epi32(rowBase, ia), 4);
    const __m128i c1 = _mm_i32gather_epi32(base, _mm_add_epi32(rowBase, ib), 4);
    const __m128i shade = _mm_min_epi32(_mm_max_epi32(_mm_set_epi32(p[3].Shade, p[2].Shade, p[1].Shade, p[0].Shade), zero),
                                        _mm_set1_epi32(255));
    const __m128i pixels = _mm_or_si128(_mm_or_si128(ShadeLanes(c0, c1, f, shade, 0), ShadeLanes(c0, c1, f, shade, 8)),
                                        ShadeLanes(c0, c1, f, shade, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), pixels);
  }
  DrawPointsOneByOne(points + k, count - k, out + k, offset, texels, tw, th);
}
#endif

}  // namespace planet

double TPlanetMapper::WrapColumn(double a, double width) { return Wrap(a, width); }

std::uint32_t TPlanetMapper::LerpColor(std::uint32_t c0, std::uint32_t c1, double f) {
  // Adding and taking away 1.5 * 2^52 rounds to the nearest integer with
  // ties to even (the default rounding mode) without a library call.
  constexpr double kRound = 6755399441055744.0;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double b0 = (c0 >> shift) & 0xFF, b1 = (c1 >> shift) & 0xFF;
    const double v = std::clamp((b0 + (b1 - b0) * f + kRound) - kRound, 0.0, 255.0);
    result |= static_cast<std::uint32_t>(v) << shift;
  }
  return result;
}

std::uint32_t TPlanetMapper::ScaleColor(std::uint32_t color, std::int32_t shade) {
  const auto s = static_cast<std::uint32_t>(std::clamp(shade, 0, 255));
  const std::uint32_t b = ((color & 0xFF) * s) >> 8;
  const std::uint32_t g = (((color >> 8) & 0xFF) * s) >> 8;
  const std::uint32_t r = (((color >> 16) & 0xFF) * s) >> 8;
  return (r << 16) | (g << 8) | b;
}

std::uint32_t TPlanetMapper::ShadedTexel(std::uint32_t c0, std::uint32_t c1, double f, std::int32_t shade) {
  return ShadeTexel(c0, c1, f, shade);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::uint32_t planet::ShadedTexelAvx2(std::uint32_t c0, std::uint32_t c1, double f,
                                                                     std::int32_t shade) {
  return ShadeTexelAvx2(c0, c1, f, shade);
}
#endif

void TPlanetMapper::Draw(TBitmapEx& texture, TBitmapEx& dest, double offset, std::int32_t destX,
                         std::int32_t destY) const {
  const std::int32_t tw = texture.Width(), th = texture.Height();
  if (tw <= 0 || th <= 0 || MapEmpty_ || !std::isfinite(offset)) return;
  texture.Ensure32Bit();
  dest.Ensure32Bit();
#if defined(__x86_64__)
  const bool avx2 = HaveAvx2();
#else
  const bool avx2 = false;
#endif
  // 32-bit rows lie one after the other, Width() pixels apart.
  const std::uint32_t* texels = texture.ScanLine32(0);
  for (std::int32_t i = 0; i < MapHeight_; ++i) {
    const TMapSpan& span = Spans_[static_cast<std::size_t>(i)];
    const std::int32_t y = destY + i;
    if (span.Count <= 0 || y < 0 || y >= dest.Height()) continue;
    // The points whose column x = left + k lies inside dest.
    const std::int32_t left = destX + span.Start;
    const std::int32_t first = std::max(0, -left), end = std::min(span.Count, dest.Width() - left);
    if (first >= end) continue;
    std::uint32_t* out = dest.ScanLine32(y) + left + first;
#if defined(__x86_64__)
    if (avx2) {
      planet::DrawPointsAvx2(span.First + first, end - first, out, offset, texels, tw, th);
      continue;
    }
#endif
    planet::DrawPoints(span.First + first, end - first, out, offset, texels, tw, th);
  }
}

}  // namespace vt
