// The blend and add rows: eight pixels a step with AVX2, four with SSE2,
// the rest one at a time with the same integer formula.
#include "graphics/BlendRows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"

namespace vt::blend {

namespace {

// Blends or adds a row of source pixels onto a destination row, in place. BlendRow and AddRow pass
// the row through the widest step first and hand the position reached to the next narrower one, so
// the scalar functions finish what is left. Each path must give the same integers as BlendPixel or
// AddPixel, or a pixel's colour would depend on its place in the row. Multipliers stay within
// 0..256, which keeps the products inside 16-bit lanes.
constexpr std::uint32_t Byte(std::uint32_t v, int k) { return (v >> (8 * k)) & 0xFFu; }

#if defined(__SSE2__)
// Blends the four pixels at s into d; kv holds the multipliers of two
// pixels in 16-bit lanes.
inline void Blend4(const std::uint32_t* s, std::uint32_t* d, __m128i kv) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  auto half = [&](__m128i s16, __m128i d16) {
    // The largest product is 255 x 256 = 65,280, so the low 16 bits hold it whole. The shift must
    // be the logical one, since lanes above 32,767 would count as negative in an arithmetic shift.
    const __m128i m = _mm_srli_epi16(_mm_mullo_epi16(s16, kv), 8);
    // Selector 0xFF copies lane 3, the scaled alpha, over all four lanes of its pixel.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xFF), 0xFF);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(m, _mm_add_epi16(a, one)),
                                      _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
    return _mm_srli_epi16(sum, 8);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
  // The lanes are at most 255 here, so the pack does not clip. The mask then clears the alpha
  // byte, which went through the same arithmetic as the colours.
  const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

// AddPixel on four pixels. The opacity argument holds the same value in all eight 16-bit lanes.
inline void Add4(const std::uint32_t* s, std::uint32_t* d, __m128i opacity) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  auto half = [&](__m128i s16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    // At most 255 x 255 >> 8 = 254, so the product with a colour byte in the next line also fits
    // 16 bits.
    const __m128i g = _mm_srli_epi16(_mm_mullo_epi16(a, opacity), 8);
    return _mm_srli_epi16(_mm_mullo_epi16(s16, g), 8);
  };
  const __m128i add = _mm_packus_epi16(half(_mm_unpacklo_epi8(sp, zero)), half(_mm_unpackhi_epi8(sp, zero)));
  // The byte-wise saturating add does the work of the scalar min with 255. Alpha is summed as well
  // and cleared afterwards.
  const __m128i out = _mm_and_si128(_mm_adds_epu8(add, dp), _mm_set1_epi32(0x00FFFFFF));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}
#endif

#if defined(__x86_64__)
// The blend of two pixels' 16-bit lanes in each 128-bit half.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i BlendLanes8(__m256i s16, __m256i d16,
                                                                                __m256i kv) {
  const __m256i m = _mm256_srli_epi16(_mm256_mullo_epi16(s16, kv), 8);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(m, 0xFF), 0xFF);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(m, _mm256_add_epi16(a, _mm256_set1_epi16(1))),
                                       _mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
  return _mm256_srli_epi16(sum, 8);
}

// Blend4 on eight pixels: the unpacks and the pack work within each
// 128-bit half, so the pixels keep their order. Returns the pixels done.
__attribute__((target("avx2"))) std::int32_t BlendRowAvx2(const std::uint32_t* s, std::uint32_t* d,
                                                          std::int32_t n, const TMultipliers& k) {
  const __m256i zero = _mm256_setzero_si256();
  // The four multipliers repeat for each of the four pixels that a 256-bit register holds as
  // 16-bit lanes.
  const __m256i kv = _mm256_setr_epi16(k[0], k[1], k[2], k[3], k[0], k[1], k[2], k[3], k[0], k[1], k[2],
                                       k[3], k[0], k[1], k[2], k[3]);
  const __m256i mask = _mm256_set1_epi32(0x00FFFFFF);
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i lo = BlendLanes8(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), kv);
    const __m256i hi = BlendLanes8(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), kv);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_and_si256(_mm256_packus_epi16(lo, hi), mask));
  }
  return i;
}
#endif

}  // namespace

// A tint byte of 255 does not quite keep the source: 255 x 255 >> 8 = 254. Only 256 does, and a
// byte cannot hold that.
TMultipliers TintMultipliers(std::uint32_t pixelOrder) {
  return {static_cast<std::uint16_t>(Byte(pixelOrder, 0)), static_cast<std::uint16_t>(Byte(pixelOrder, 1)),
          static_cast<std::uint16_t>(Byte(pixelOrder, 2)), static_cast<std::uint16_t>(Byte(pixelOrder, 3))};
}

TMultipliers AlphaMultipliers(std::uint8_t opacity) { return {256, 256, 256, opacity}; }

// With opacity 128, source alpha 255 and a colour of 200 over 100, a is 127 and the result is (200
// x 128 + 100 x 128) >> 8 = 150. At a = 255 the result is exactly m. At a = 0 the source still has
// weight 1, so 0 over 100 gives 99.
std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, const TMultipliers& k) {
  const std::uint32_t a = (Byte(s, 3) * k[3]) >> 8;
  std::uint32_t out = 0;
  for (int b = 0; b < 3; ++b) {
    const std::uint32_t m = (Byte(s, b) * k[static_cast<std::size_t>(b)]) >> 8;
    out |= ((m * (a + 1) + Byte(d, b) * (255 - a)) >> 8) << (8 * b);
  }
  return out;
}

// With alpha 255 and opacity 128, g is 127, so a colour of 200 adds 99: onto 100 that gives 199,
// onto 200 it stops at 255.
std::uint32_t AddPixel(std::uint32_t s, std::uint32_t d, std::uint8_t opacity) {
  const std::uint32_t g = (Byte(s, 3) * opacity) >> 8;
  std::uint32_t out = 0;
  for (int b = 0; b < 3; ++b) out |= std::min<std::uint32_t>(255u, ((Byte(s, b) * g) >> 8) + Byte(d, b)) << (8 * b);
  return out;
}

void BlendRowScalar(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, const TMultipliers& k) {
  for (std::int32_t i = 0; i < n; ++i) d[i] = BlendPixel(s[i], d[i], k);
}

void AddRowScalar(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, std::uint8_t opacity) {
  for (std::int32_t i = 0; i < n; ++i) d[i] = AddPixel(s[i], d[i], opacity);
}

void BlendRow(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, const TMultipliers& k) {
  std::int32_t i = 0;
#if defined(__x86_64__)
  // Asked at run time, because BlendRowAvx2 is compiled for AVX2 whatever the rest of the build
  // targets. A row of 15 pixels then goes as 8, 4 and 3.
  if (HaveAvx2()) i = BlendRowAvx2(s, d, n, k);
#endif
#if defined(__SSE2__)
  const __m128i kv = _mm_setr_epi16(static_cast<short>(k[0]), static_cast<short>(k[1]), static_cast<short>(k[2]),
                                    static_cast<short>(k[3]), static_cast<short>(k[0]), static_cast<short>(k[1]),
                                    static_cast<short>(k[2]), static_cast<short>(k[3]));
  for (; i + 4 <= n; i += 4) Blend4(s + i, d + i, kv);
#endif
  BlendRowScalar(s + i, d + i, n - i, k);
}

void AddRow(const std::uint32_t* s, std::uint32_t* d, std::int32_t n, std::uint8_t opacity) {
  std::int32_t i = 0;
#if defined(__SSE2__)
  const __m128i g = _mm_set1_epi16(opacity);
  for (; i + 4 <= n; i += 4) Add4(s + i, d + i, g);
#endif
  // Takes the last 0 to 3 pixels after the SSE2 loop, or the whole row in a build without SSE2. A
  // count of 0 does nothing.
  AddRowScalar(s + i, d + i, n - i, opacity);
}

}  // namespace vt::blend
