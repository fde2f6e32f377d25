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

// out[k] for the disc points of points[0 .. count - 1].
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
  for (std::int32_t k = 0; k < count; ++k) {
    if (points[k].U == TPlanetMapper::kEmptyU) continue;
    const TTexelPair t = TexelsOf(points[k], offset, texels, tw, th);
    out[k] = ShadeTexelAvx2(t.C0, t.C1, t.F, points[k].Shade);
  }
}
#endif

}  // namespace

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
      DrawPointsAvx2(span.First + first, end - first, out, offset, texels, tw, th);
      continue;
    }
#endif
    DrawPoints(span.First + first, end - first, out, offset, texels, tw, th);
  }
}

}  // namespace vt
