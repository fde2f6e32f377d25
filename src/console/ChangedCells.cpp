// Finding a frame's changed cells: equal cells are skipped a vector at a
// time; the cells that differ are compared by what a viewer sees (a solid
// cell by its one colour) and written as change words in row order.
#include "console/ChangedCells.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"
#include "console/CellWords.h"
#include "console/Cp437.h"
#include "console/ShownColours.h"

namespace vt {

using namespace terminal;

const std::array<std::uint8_t, 256> terminal::kSolidShows = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(c));
    if (IsSolid(u)) t[static_cast<std::size_t>(c)] = ShownColours(u).Back ? 1 : 2;
  }
  return t;
}();

namespace {

// Bit i set where cells i of the two rows differ (n <= 64).
std::uint64_t FindChanges(const TConsoleCell* now, const TConsoleCell* last, std::int32_t n) {
  std::uint64_t mask = 0;
  std::int32_t i = 0;
#if defined(__SSE2__)
  auto cells = [](const TConsoleCell* c) { return reinterpret_cast<const __m128i*>(c); };
  for (; i + 16 <= n; i += 16) {
    const __m128i* a = cells(now + i);
    const __m128i* b = cells(last + i);
    const __m128i s0 = _mm_cmpeq_epi32(_mm_loadu_si128(a), _mm_loadu_si128(b));
    const __m128i s1 = _mm_cmpeq_epi32(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1));
    const __m128i s2 = _mm_cmpeq_epi32(_mm_loadu_si128(a + 2), _mm_loadu_si128(b + 2));
    const __m128i s3 = _mm_cmpeq_epi32(_mm_loadu_si128(a + 3), _mm_loadu_si128(b + 3));
    // All ones or all zeros per cell: the saturating packs keep that, one
    // byte a cell.
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    mask |= static_cast<std::uint64_t>(_mm_movemask_epi8(bytes) ^ 0xFFFF) << i;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(cells(now + i)), _mm_loadu_si128(cells(last + i)));
    mask |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(same)) ^ 0xF) << i;
  }
#endif
  for (; i < n; ++i)
    if (Word(now[i]) != Word(last[i])) mask |= std::uint64_t{1} << i;
  return mask;
}

// Where the change words go.
struct TCollector {
  TChange* Begin;
  TChange* Out;
  std::uint32_t* Count;
  std::uint32_t* Solids;

  // A change as one word (TChange's layout on a little-endian machine):
  // the terminal cell (row << 16 | column) and, above it, the colours and
  // the character, or a solid's one colour and kSolid.
  void Add(std::uint32_t cell, std::uint32_t shown) {
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t change = cell | static_cast<std::uint64_t>(shown) << 32;
    std::memcpy(Out, &change, sizeof change);
    if (shown > 0xFF) {
      ++Count[shown & 0xFF];
    } else {
      *Solids++ = static_cast<std::uint32_t>(Out - Begin);
    }
    ++Out;
  }

  // Cell w at the terminal cell, where the terminal shows old (they
  // differ).
  void AddIfSeen(std::uint32_t cell, std::uint32_t w, std::uint32_t old) {
    if (((w ^ old) & kShownBits) == 0) return;
    const std::uint32_t solid = kSolidShows[CharOf(w)];
    if (solid == 0) return Add(cell, AttrOf(w) | CharOf(w) << 8);
    // A solid looks the same as another solid of its colour.
    if (kSolidShows[CharOf(old)] != 0 && SolidColour(w) == SolidColour(old)) return;
    Add(cell, SolidColour(w));
  }

  // The changed cells among n (n <= 64) from now and last, the first at
  // the terminal cell.
  void AddRun(std::uint32_t cell, const TConsoleCell* now, const TConsoleCell* last, std::int32_t n) {
    for (std::uint64_t mask = FindChanges(now, last, n); mask != 0; mask &= mask - 1) {
      const int i = std::countr_zero(mask);
      AddIfSeen(cell + static_cast<std::uint32_t>(i), Word(now[i]), Word(last[i]));
    }
  }
};

TCollector CollectPlain(TCollector c, const TRowsPlace place, const TConsoleCell* now, TConsoleCell* last) {
  for (std::int32_t r = 0; r < place.Height; ++r) {
    const std::size_t offset = place.First + static_cast<std::size_t>(r) * place.Stride;
    const std::uint32_t rowCell = static_cast<std::uint32_t>(place.ScreenY + r) << 16 |
                                  static_cast<std::uint32_t>(place.ScreenX);
    for (std::int32_t base = 0; base < place.Width; base += 64)
      c.AddRun(rowCell + static_cast<std::uint32_t>(base), now + offset + base, last + offset + base,
               std::min(place.Width - base, 64));
    std::memcpy(last + offset, now + offset, static_cast<std::size_t>(place.Width) * sizeof(TConsoleCell));
  }
  return c;
}

#if defined(__x86_64__)
// What a viewer sees of 8 cells, as words that are equal where the cells
// look the same: a cell's character and colours (kShownBits), or for a
// solid 0x100 and its one colour in bits 16-19.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i Looks(__m256i cells) {
  const __m256i ch = _mm256_and_si256(cells, _mm256_set1_epi32(0xFF));
  const __m256i space = _mm256_or_si256(_mm256_cmpeq_epi32(ch, _mm256_set1_epi32(kSpaceCodes[0])),
                                        _mm256_cmpeq_epi32(ch, _mm256_set1_epi32(kSpaceCodes[1])));
  const __m256i solid = _mm256_or_si256(space, _mm256_cmpeq_epi32(ch, _mm256_set1_epi32(kFullBlockCode)));
  // A space shows its background (bits 20-23), the full block its
  // foreground (bits 16-19).
  const __m256i colour = _mm256_blendv_epi8(cells, _mm256_srli_epi32(cells, 4), space);
  const __m256i solidLook =
      _mm256_or_si256(_mm256_and_si256(colour, _mm256_set1_epi32(0x000F0000)), _mm256_set1_epi32(0x100));
  return _mm256_blendv_epi8(_mm256_and_si256(cells, _mm256_set1_epi32(static_cast<int>(kShownBits))), solidLook,
                            solid);
}

__attribute__((target("avx2"))) TCollector CollectAvx2(TCollector c, const TRowsPlace place,
                                                       const TConsoleCell* now, TConsoleCell* last) {
  alignas(32) std::uint32_t shown[8];
  for (std::int32_t r = 0; r < place.Height; ++r) {
    const std::size_t offset = place.First + static_cast<std::size_t>(r) * place.Stride;
    const TConsoleCell* const nowRow = now + offset;
    TConsoleCell* const lastRow = last + offset;
    const std::uint32_t rowCell = static_cast<std::uint32_t>(place.ScreenY + r) << 16 |
                                  static_cast<std::uint32_t>(place.ScreenX);
    std::int32_t i = 0;
    for (; i + 8 <= place.Width; i += 8) {
      auto* const lastCells = reinterpret_cast<__m256i*>(lastRow + i);
      const __m256i cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nowRow + i));
      const __m256i before = _mm256_loadu_si256(lastCells);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(cells, before)) == -1) continue;
      _mm256_storeu_si256(lastCells, cells);
      const __m256i looks = Looks(cells);
      auto seen = static_cast<std::uint32_t>(
          _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(looks, Looks(before)))) ^ 0xFF);
      if (seen == 0) continue;
      // Per cell the colours (or a solid's colour) and the character
      // above them: (look >> 16) | (look << 8), 16 bits.
      _mm256_store_si256(reinterpret_cast<__m256i*>(shown),
                         _mm256_and_si256(_mm256_or_si256(_mm256_srli_epi32(looks, 16), _mm256_slli_epi32(looks, 8)),
                                          _mm256_set1_epi32(0xFFFF)));
      for (; seen != 0; seen &= seen - 1) {
        const int k = std::countr_zero(seen);
        c.Add(rowCell + static_cast<std::uint32_t>(i + k), shown[k]);
      }
    }
    if (i < place.Width) {
      c.AddRun(rowCell + static_cast<std::uint32_t>(i), nowRow + i, lastRow + i, place.Width - i);
      std::memcpy(lastRow + i, nowRow + i, static_cast<std::size_t>(place.Width - i) * sizeof(TConsoleCell));
    }
  }
  return c;
}
#endif

// The collector by value to the loops: its pointers stay in registers.
template <typename Loop>
void Collect(TChangeOrder& changes, Loop loop) {
  const TCollector c = loop(TCollector{changes.Slots(), changes.Slots(), changes.Counts(), changes.SolidSlots()});
  changes.Added(static_cast<std::size_t>(c.Out - c.Begin), static_cast<std::size_t>(c.Solids - changes.SolidSlots()));
}

}  // namespace

void CollectChangedCellsPlain(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                              TConsoleCell* last) {
  Collect(changes, [&](TCollector c) { return CollectPlain(c, place, now, last); });
}

void CollectChangedCellsAvx2(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                             TConsoleCell* last) {
#if defined(__x86_64__)
  Collect(changes, [&](TCollector c) { return CollectAvx2(c, place, now, last); });
#else
  CollectChangedCellsPlain(changes, place, now, last);
#endif
}

void CollectChangedCells(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                         TConsoleCell* last) {
  if (HaveAvx2()) {
    CollectChangedCellsAvx2(changes, place, now, last);
  } else {
    CollectChangedCellsPlain(changes, place, now, last);
  }
}

}  // namespace vt
