// The filter's row routines: nine weighted neighbours per channel, then
// the clamped quotient by the kernel's divisor.
#include "graphics/FxRows.h"

#include <algorithm>
#include <cstddef>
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
// Half kHalf of TapPair for the eight pixels from p and the eight from q
// (zeros for a null q), added to s against the weight pair kShuffle picks
// from w: half 0 holds pixels 0 and 4 in s[0] and 1 and 5 in s[1], half 1
// pixels 2 and 6, 3 and 7, one in each 128-bit lane.
template <int kHalf, int kShuffle>
[[gnu::always_inline]] inline __attribute__((target("avx2"))) void AddTaps(__m256i s[2], const std::uint32_t* p,
                                                                         const std::uint32_t* q,
                                                                         const __m256i w[2]) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = q != nullptr ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)) : zero;
  const __m256i bytes = kHalf == 0 ? _mm256_unpacklo_epi8(a, b) : _mm256_unpackhi_epi8(a, b);
  s[0] = _mm256_add_epi32(s[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(bytes, zero), _mm256_shuffle_epi32(w[0], kShuffle)));
  s[1] = _mm256_add_epi32(s[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(bytes, zero), _mm256_shuffle_epi32(w[1], kShuffle)));
}

// The 16-bit quotients of half kHalf of eight pixels from x on (pixel
// 2 kHalf, 2 kHalf + 1 in the low lane, the same plus 4 in the high one).
template <int kHalf>
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i HalfQuotients(
    const std::uint32_t* above, const std::uint32_t* row, const std::uint32_t* below, const TFxKernel* k,
    std::int32_t x) {
  // Pixel j's and j + 4's weights: W0..W7 in low[i], W2..W8 and the
  // divisor in high[i], for j = 2 kHalf + i.
  __m256i low[2], high[2];
  for (int i = 0; i < 2; ++i) {
    const int j = 2 * kHalf + i;
    low[i] = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k[j + 4].W)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(k[j].W)));
    high[i] = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k[j + 4].W + 2)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(k[j].W + 2)));
  }
  __m256i s[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
  AddTaps<kHalf, 0x00>(s, above + x - 1, above + x, low);
  AddTaps<kHalf, 0x55>(s, above + x + 1, row + x - 1, low);
  AddTaps<kHalf, 0xAA>(s, row + x, row + x + 1, low);
  AddTaps<kHalf, 0xFF>(s, below + x - 1, below + x, low);
  AddTaps<kHalf, 0xFF>(s, below + x + 1, nullptr, high);
  __m256i q[2];
  for (int i = 0; i < 2; ++i) {
    const __m256i d = _mm256_srai_epi32(_mm256_shuffle_epi32(high[i], 0xFF), 16);
    const __m256i cut = _mm256_min_epi32(_mm256_max_epi32(s[i], _mm256_setzero_si256()), _mm256_slli_epi32(d, 8));
    q[i] = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(cut), _mm256_cvtepi32_ps(d)));
  }
  return _mm256_packs_epi32(q[0], q[1]);
}

// Eight pixels a step with the same sums and quotients as the SSE2
// routine; eight with a divisor of 0 or below, and the last columns, go to
// the SSE2 routine.
__attribute__((target("avx2"))) void ConvolveRowAvx2(const std::uint32_t* above, const std::uint32_t* row,
                                                     const std::uint32_t* below, std::uint32_t* out,
                                                     const TFxKernel* kernels, std::int32_t width) {
  static_assert(sizeof(TFxKernel) == 20 && offsetof(TFxKernel, Divisor) == 18);
  // The eight divisors' places, and 1 for the test that they are positive.
  const __m256i divisorAt = _mm256_setr_epi32(18, 38, 58, 78, 98, 118, 138, 158);
  const __m256i one = _mm256_set1_epi32(1);
  std::int32_t x = 1;
  for (; x + 8 < width; x += 8) {
    const TFxKernel* k = kernels + x;
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(k), divisorAt, 1);
    const __m256i divisors = _mm256_srai_epi32(_mm256_slli_epi32(words, 16), 16);
    if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(one, divisors)) != 0) {
      fx::ConvolveRowSse2(above + x - 1, row + x - 1, below + x - 1, out + x - 1, kernels + x - 1, 10);
      continue;
    }
    // 256 becomes 255 in the unsigned saturation to bytes; the lanes hold
    // pixels 0..3 and 4..7 in order.
    const __m256i bytes = _mm256_packus_epi16(HalfQuotients<0>(above, row, below, k, x),
                                              HalfQuotients<1>(above, row, below, k, x));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_and_si256(bytes, _mm256_set1_epi32(0x00FFFFFF)));
  }
  if (x + 1 < width) fx::ConvolveRowSse2(above + x - 1, row + x - 1, below + x - 1, out + x - 1, kernels + x - 1, width - x + 1);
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
