// ShrinkHalf's rows: the four bytes of each box summed in 16-bit lanes (or
// in 10-bit lanes of a word) and divided by 4.
#include "graphics/ShrinkRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"

namespace vt::shrink {

void ShrinkRowScalar(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n) {
  for (std::int32_t x = 0; x < n; ++x) {
    const std::uint32_t* a = s0 + 2 * x;
    const std::uint32_t* b = s1 + 2 * x;
    // Sum the four bytes in two lanes (bytes 0 and 2, bytes 1 and 3),
    // each lane 10 bits wide, so no byte's sum spills into the next.
    const std::uint32_t evens =
        (a[0] & 0x00FF00FFu) + (a[1] & 0x00FF00FFu) + (b[0] & 0x00FF00FFu) + (b[1] & 0x00FF00FFu);
    const std::uint32_t odds = ((a[0] >> 8) & 0x00FF00FFu) + ((a[1] >> 8) & 0x00FF00FFu) +
                               ((b[0] >> 8) & 0x00FF00FFu) + ((b[1] >> 8) & 0x00FF00FFu);
    d[x] = ((evens >> 2) & 0x00FF00FFu) | (((odds >> 2) & 0x00FF00FFu) << 8);
  }
}

#if defined(__SSE2__)
void ShrinkRowSse2(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n) {
  std::int32_t x = 0;
  // Four dest pixels a step: the bytes widened to 16 bits, the rows added,
  // then each pixel added to its right neighbour.
  const __m128i zero = _mm_setzero_si128();
  auto two = [&](const std::uint32_t* a, const std::uint32_t* b) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
    const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi)), 2);
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i out = _mm_packus_epi16(two(s0 + 2 * x, s1 + 2 * x), two(s0 + 2 * x + 4, s1 + 2 * x + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
  ShrinkRowScalar(s0 + 2 * x, s1 + 2 * x, d + x, n - x);
}
#endif

namespace {

#if defined(__x86_64__)
// The SSE2 steps on four box pairs in each 128-bit lane: rows a and b,
// eight source pixels, give dest pixels 0, 1 | 2, 3 as 16-bit bytes.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i FourBoxes(const std::uint32_t* a,
                                                                              const std::uint32_t* b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i lo = _mm256_add_epi16(_mm256_unpacklo_epi8(pa, zero), _mm256_unpacklo_epi8(pb, zero));
  const __m256i hi = _mm256_add_epi16(_mm256_unpackhi_epi8(pa, zero), _mm256_unpackhi_epi8(pb, zero));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi)), 2);
}

// Eight dest pixels a step: the packed halves come out as dest pixels
// 0, 1, 4, 5 | 2, 3, 6, 7 and one permute puts them in order.
__attribute__((target("avx2"))) void ShrinkRowAvx2(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d,
                                                   std::int32_t n) {
  std::int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i out = _mm256_packus_epi16(FourBoxes(s0 + 2 * x, s1 + 2 * x), FourBoxes(s0 + 2 * x + 8, s1 + 2 * x + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_permute4x64_epi64(out, 0xD8));
  }
  ShrinkRowSse2(s0 + 2 * x, s1 + 2 * x, d + x, n - x);
}
#endif

}  // namespace

void ShrinkRow(const std::uint32_t* s0, const std::uint32_t* s1, std::uint32_t* d, std::int32_t n) {
#if defined(__x86_64__)
  if (HaveAvx2()) return ShrinkRowAvx2(s0, s1, d, n);
#endif
#if defined(__SSE2__)
  ShrinkRowSse2(s0, s1, d, n);
#else
  ShrinkRowScalar(s0, s1, d, n);
#endif
}

}  // namespace vt::shrink
