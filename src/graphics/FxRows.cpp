// The filter's row routines: nine weighted neighbours per channel, then
// the clamped quotient by the kernel's divisor.
#include "graphics/FxRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"

namespace vt {

namespace {

// 2^40 div d + 1 for every divisor an int16 holds (index 0 unused): with
// it, (s x m) >> 40 is s div d for 0 <= s <= 256 d (then s d < 2^40, so
// the excess s (m - 2^40 / d) / 2^40 stays below the 1 / d a quotient
// needs to move).
struct TReciprocals {
  std::uint64_t M[32768] = {};
  constexpr TReciprocals() {
    for (std::uint64_t d = 1; d < 32768; ++d) M[d] = (std::uint64_t{1} << 40) / d + 1;
  }
};
constexpr TReciprocals kReciprocals;

#if defined(__SSE2__)
// Bytes of p and q interleaved and widened: the 16-bit lanes
// (b_p, b_q, g_p, g_q, r_p, r_q, a_p, a_q), so that madd against the pair of
// weights (w_p, w_q) gives the four channel sums of both taps.
inline __m128i TapPair(std::uint32_t p, std::uint32_t q) {
  const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_cvtsi32_si128(static_cast<int>(q)));
  return _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
}

// The weighted sums are the scalar path's integers (madd multiplies 16-bit
// lanes into exact 32-bit sums). The quotient is taken in single precision:
// with 0 <= s <= 256 d < 2^23 both operands are exact, and a quotient that
// is not an integer lies at least 1 / d from the next one, more than the
// division's error of at most s / d x 2^-23 in any rounding mode, so the
// truncation equals s div d.
}  // namespace

void fx::ConvolveRowSse2(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                         std::uint32_t* out, const TFxKernel* kernels, std::int32_t width) {
  const __m128i zero = _mm_setzero_si128();
  for (std::int32_t x = 1; x + 1 < width; ++x) {
    const TFxKernel& k = kernels[x];
    const std::int32_t d = k.Divisor;
    if (d <= 0) {
      out[x] = 0;
      continue;
    }
    // W0..W7 as four pairs, then (W8, Divisor) against a zero partner tap.
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.W));
    std::int32_t lastPair;
    std::memcpy(&lastPair, &k.W[8], sizeof lastPair);
    __m128i s = _mm_madd_epi16(TapPair(above[x - 1], above[x]), _mm_shuffle_epi32(w, 0x00));
    s = _mm_add_epi32(s, _mm_madd_epi16(TapPair(above[x + 1], row[x - 1]), _mm_shuffle_epi32(w, 0x55)));
    s = _mm_add_epi32(s, _mm_madd_epi16(TapPair(row[x], row[x + 1]), _mm_shuffle_epi32(w, 0xAA)));
    s = _mm_add_epi32(s, _mm_madd_epi16(TapPair(below[x - 1], below[x]), _mm_shuffle_epi32(w, 0xFF)));
    s = _mm_add_epi32(s, _mm_madd_epi16(TapPair(below[x + 1], 0), _mm_set1_epi32(lastPair)));
    // clamp(s, 0, 256 d)
    s = _mm_and_si128(s, _mm_cmpgt_epi32(s, zero));
    const __m128i cut = _mm_set1_epi32(256 * d);
    const __m128i over = _mm_cmpgt_epi32(s, cut);
    s = _mm_or_si128(_mm_andnot_si128(over, s), _mm_and_si128(over, cut));
    const __m128i q = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(static_cast<float>(d))));
    // 256 becomes 255 in the unsigned saturation to bytes.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, zero), zero);
    out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu;
  }
}

namespace {

#if defined(__x86_64__)
// TapPair of (p0, q0) in the low lane and of (p1, q1) in the high one.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TapPairs(std::uint32_t p0, std::uint32_t q0,
                                                                             std::uint32_t p1, std::uint32_t q1) {
  return _mm256_set_m128i(TapPair(p1, q1), TapPair(p0, q0));
}

// Two pixels a step, one in each 128-bit lane, with the same sums and
// quotients; a pair with a divisor of 0 or below goes to the SSE2 routine.
__attribute__((target("avx2"))) void ConvolveRowAvx2(const std::uint32_t* above, const std::uint32_t* row,
                                                     const std::uint32_t* below, std::uint32_t* out,
                                                     const TFxKernel* kernels, std::int32_t width) {
  std::int32_t x = 1;
  for (; x + 2 < width; x += 2) {
    const TFxKernel& k0 = kernels[x];
    const TFxKernel& k1 = kernels[x + 1];
    if (k0.Divisor <= 0 || k1.Divisor <= 0) {
      fx::ConvolveRowSse2(above + x - 1, row + x - 1, below + x - 1, out + x - 1, kernels + x - 1, 4);
      continue;
    }
    const __m256i w = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k1.W)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(k0.W)));
    std::int32_t last0, last1;
    std::memcpy(&last0, &k0.W[8], sizeof last0);
    std::memcpy(&last1, &k1.W[8], sizeof last1);
    __m256i s = _mm256_madd_epi16(TapPairs(above[x - 1], above[x], above[x], above[x + 1]), _mm256_shuffle_epi32(w, 0x00));
    s = _mm256_add_epi32(s, _mm256_madd_epi16(TapPairs(above[x + 1], row[x - 1], above[x + 2], row[x]),
                                              _mm256_shuffle_epi32(w, 0x55)));
    s = _mm256_add_epi32(s, _mm256_madd_epi16(TapPairs(row[x], row[x + 1], row[x + 1], row[x + 2]),
                                              _mm256_shuffle_epi32(w, 0xAA)));
    s = _mm256_add_epi32(s, _mm256_madd_epi16(TapPairs(below[x - 1], below[x], below[x], below[x + 1]),
                                              _mm256_shuffle_epi32(w, 0xFF)));
    s = _mm256_add_epi32(s, _mm256_madd_epi16(TapPairs(below[x + 1], 0, below[x + 2], 0),
                                              _mm256_set_m128i(_mm_set1_epi32(last1), _mm_set1_epi32(last0))));
    const __m256i d = _mm256_set_m128i(_mm_set1_epi32(k1.Divisor), _mm_set1_epi32(k0.Divisor));
    s = _mm256_min_epi32(_mm256_max_epi32(s, _mm256_setzero_si256()), _mm256_slli_epi32(d, 8));
    const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(s), _mm256_cvtepi32_ps(d)));
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(q, q), q);
    out[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes))) & 0x00FFFFFFu;
    out[x + 1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1))) & 0x00FFFFFFu;
  }
  if (x + 1 < width) fx::ConvolveRowSse2(above + x - 1, row + x - 1, below + x - 1, out + x - 1, kernels + x - 1, 3);
}
#endif
#endif

}  // namespace

std::uint32_t FilterQuotient(std::int32_t s, std::int32_t divisor) {
  if (divisor <= 0 || s <= 0) return 0;
  if (divisor > 32767) return static_cast<std::uint32_t>(std::min(s / divisor, 255));
  // A quotient of 256 or more is stored as 255: s is cut to 256 d first.
  const auto cut = static_cast<std::uint64_t>(std::min(s, 256 * divisor));
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>((cut * kReciprocals.M[divisor]) >> 40, 255));
}

namespace fx {

void ConvolveRowScalar(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                       std::uint32_t* out, const TFxKernel* kernels, std::int32_t width) {
  for (std::int32_t x = 1; x + 1 < width; ++x) {
    const TFxKernel& k = kernels[x];
    const std::uint32_t n[9] = {above[x - 1], above[x], above[x + 1], row[x - 1], row[x],
                                row[x + 1],   below[x - 1], below[x], below[x + 1]};
    std::int32_t b = 0, g = 0, r = 0;
    for (int i = 0; i < 9; ++i) {
      const std::int32_t w = k.W[i];
      b += w * static_cast<std::int32_t>(n[i] & 0xFF);
      g += w * static_cast<std::int32_t>((n[i] >> 8) & 0xFF);
      r += w * static_cast<std::int32_t>((n[i] >> 16) & 0xFF);
    }
    out[x] = FilterQuotient(b, k.Divisor) | (FilterQuotient(g, k.Divisor) << 8) |
             (FilterQuotient(r, k.Divisor) << 16);
  }
}

void ConvolveRow(const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below,
                 std::uint32_t* out, const TFxKernel* kernels, std::int32_t width) {
#if defined(__x86_64__)
  if (HaveAvx2()) return ConvolveRowAvx2(above, row, below, out, kernels, width);
#endif
#if defined(__SSE2__)
  ConvolveRowSse2(above, row, below, out, kernels, width);
#else
  ConvolveRowScalar(above, row, below, out, kernels, width);
#endif
}

}  // namespace fx
}  // namespace vt
