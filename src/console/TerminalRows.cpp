// The changed cells of the viewport against the last frame: found a
// vector at a time, kept where they look different (ShownColours), sent
// in colour groups (TChangeOrder) with the shortest cursor moves between
// them (WriteTravel), taken into the last frame; one call a frame.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/Cpu.h"
#include "console/ChangeOrder.h"
#include "console/Cp437.h"
#include "console/CursorMoves.h"
#include "console/ShownColours.h"
#include "console/TerminalBytes.h"
#include "console/TerminalEncoder.h"
#include "console/TerminalTables.h"

namespace vt {

using namespace terminal;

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
  for (; i < n; ++i) {
    std::uint32_t x, y;
    std::memcpy(&x, now + i, 4);
    std::memcpy(&y, last + i, 4);
    if (x != y) mask |= std::uint64_t{1} << i;
  }
  return mask;
}

#if defined(__x86_64__)
// All ones in the lanes of the 8 cells at now that equal those at last.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i Same8(const TConsoleCell* now,
                                                                          const TConsoleCell* last) {
  return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(now)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last)));
}

// FindChanges 32 cells a step (the equal cells' lanes packed to one byte
// a cell, in order), then 8. Inlined into the AVX2 row loop.
inline __attribute__((target("avx2"))) std::uint64_t FindChangesAvx2(const TConsoleCell* now,
                                                                      const TConsoleCell* last, std::int32_t n) {
  // The packs interleave the 128-bit lanes: 4-cell groups back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::uint64_t mask = 0;
  std::int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i s01 = _mm256_packs_epi32(Same8(now + i, last + i), Same8(now + i + 8, last + i + 8));
    const __m256i s23 = _mm256_packs_epi32(Same8(now + i + 16, last + i + 16), Same8(now + i + 24, last + i + 24));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(s01, s23), order);
    mask |= static_cast<std::uint64_t>(~static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))) << i;
  }
  for (; i + 8 <= n; i += 8)
    mask |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(Same8(now + i, last + i))) ^ 0xFF) << i;
  if (i < n) mask |= FindChanges(now + i, last + i, n - i) << i;
  return mask;
}
#endif

// Per CP437 character, which colour of a solid cell shows (IsSolid): 1
// the background (a space), 2 the foreground (the full block), 0 not
// solid.
const std::array<std::uint8_t, 256> kSolidShows = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(c));
    if (IsSolid(u)) t[static_cast<std::size_t>(c)] = ShownColours(u).Back ? 1 : 2;
  }
  return t;
}();

// A cell as one word: the character in the low byte, the attribute's low
// byte in bits 16-23 (the bits a terminal shows: kShownBits).
inline std::uint32_t Word(const TConsoleCell& c) {
  std::uint32_t w;
  std::memcpy(&w, &c, sizeof w);
  return w;
}
constexpr std::uint32_t kShownBits = 0x00FF00FFu;
inline std::uint32_t CharOf(std::uint32_t w) { return w & 0xFFu; }
inline std::uint32_t AttrOf(std::uint32_t w) { return (w >> 16) & 0xFFu; }

// The one colour a solid cell shows (kSolidShows[CharOf(w)] != 0).
inline std::uint32_t SolidColour(std::uint32_t w) {
  return kSolidShows[CharOf(w)] == 1 ? AttrOf(w) >> 4 : AttrOf(w) & 15;
}

// Where the viewport's rows go on the terminal, and where they are in the
// buffer.
struct TRowsPlace {
  std::int32_t ScreenX, ScreenY;  // the terminal cell of the viewport's first cell
  std::int32_t Width, Height;     // the viewport's size in cells
  std::size_t First;              // the buffer index of the viewport's first cell
  std::size_t Stride;             // cells a buffer row
};

// The cells of every viewport row that look different from last, into
// changes; last takes the rows in. Inlined into one plain and one AVX2
// function: with AVX2 the change masks are found in line.
template <bool Avx2>
[[gnu::always_inline]] inline void CollectRows(TChangeOrder& changes, const TRowsPlace& place,
                                               const TConsoleCell* now, TConsoleCell* last) {
  TChange* const begin = changes.Slots();
  TChange* out = begin;
  std::uint32_t* const count = changes.Counts();
  std::uint32_t* const solidsBegin = changes.SolidSlots();
  std::uint32_t* solids = solidsBegin;
  for (std::int32_t r = 0; r < place.Height; ++r) {
    const std::size_t offset = place.First + static_cast<std::size_t>(r) * place.Stride;
    const TConsoleCell* const nowRow = now + offset;
    TConsoleCell* const lastRow = last + offset;
    // A change as one word (TChange's layout on a little-endian machine):
    // the row and the first column here, the cell's column offset, colours
    // and character added.
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t rowBits =
        static_cast<std::uint64_t>(place.ScreenY + r) << 16 | static_cast<std::uint32_t>(place.ScreenX);
    for (std::int32_t base = 0; base < place.Width; base += 64) {
      const std::int32_t n = std::min(place.Width - base, 64);
#if defined(__x86_64__)
      std::uint64_t mask = Avx2 ? FindChangesAvx2(nowRow + base, lastRow + base, n)
                                : FindChanges(nowRow + base, lastRow + base, n);
#else
      std::uint64_t mask = FindChanges(nowRow + base, lastRow + base, n);
#endif
      while (mask != 0) {
        const std::int32_t i = base + std::countr_zero(mask);
        mask &= mask - 1;
        const std::uint32_t w = Word(nowRow[i]), old = Word(lastRow[i]);
        if (((w ^ old) & kShownBits) == 0) continue;
        const std::uint32_t solid = kSolidShows[CharOf(w)], wasSolid = kSolidShows[CharOf(old)];
        std::uint64_t shown = static_cast<std::uint64_t>(AttrOf(w)) << 32 | static_cast<std::uint64_t>(CharOf(w)) << 40;
        if ((solid | wasSolid) == 0) {
          ++count[AttrOf(w)];
        } else {
          // A solid looks the same as another solid of its colour.
          if (solid != 0 && wasSolid != 0 && SolidColour(w) == SolidColour(old)) continue;
          if (solid != 0) {
            shown = static_cast<std::uint64_t>(SolidColour(w)) << 32;  // Char kSolid
            *solids++ = static_cast<std::uint32_t>(out - begin);
          } else {
            ++count[AttrOf(w)];
          }
        }
        const std::uint64_t change = (rowBits + static_cast<std::uint32_t>(i)) | shown;
        std::memcpy(out++, &change, sizeof change);
      }
    }
    std::memcpy(lastRow, nowRow, static_cast<std::size_t>(place.Width) * sizeof(TConsoleCell));
  }
  changes.Added(static_cast<std::size_t>(out - begin), static_cast<std::size_t>(solids - solidsBegin));
}

void CollectRowsPlain(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now, TConsoleCell* last) {
  CollectRows<false>(changes, place, now, last);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void CollectRowsAvx2(TChangeOrder& changes, const TRowsPlace& place,
                                                     const TConsoleCell* now, TConsoleCell* last) {
  CollectRows<true>(changes, place, now, last);
}
#endif

// The byte that writes cell w in the pen's colours so that it looks as it
// does, 0 when there is none: a space for a solid of the pen's background,
// a one-byte character in the pen's colours exactly. Only one-byte
// characters: a terminal reads them much faster than a multi-byte one, or
// than the cursor move they replace.
inline std::uint8_t RewriteChar(std::uint32_t w, std::uint32_t pen) {
  if (kSolidShows[CharOf(w)] == 0)
    return AttrOf(w) == pen && kCp437Utf8Table[CharOf(w)].Length == 1 ? static_cast<std::uint8_t>(CharOf(w)) : 0;
  return SolidColour(w) == pen >> 4 ? 0x20 : 0;
}

inline char* PutChar(char* p, std::uint8_t ch) {
  // Three bytes and the length after them: the buffer has slack.
  const TUtf8Char& u = kCp437Utf8Table[ch];
  std::memcpy(p, &u, sizeof u);
  return p + u.Length;
}

// The ordered changes written: a colour sequence where the group changes,
// the cursor moved, the character. A short way forward along the row is
// looked up; over one or two cells it is the cells themselves where they
// look the same in the pen's colours in one-byte characters and that is
// shorter. shown: the cells the terminal shows once the frame is written,
// placed by place.
template <int Mode>
void WriteChanges(TTermState& term, std::span<const TChange> changes, std::int32_t lastCol,
                  const TConsoleCell* shown, const TRowsPlace& place) {
  // A local copy for the loop (the stores through char pointers could
  // alias the caller's).
  TTermState t = term;
  const std::int32_t lastStop = LastTabStop(lastCol);
  for (const TChange& c : changes) {
    if (c.Attr != t.Pen) {
      const TColorSeq* q = SeqFor(Mode, t.Pen, c.Attr);
      std::memcpy(t.P, q->Text, sizeof q->Text);
      t.P += q->Length;
      t.Pen = c.Attr;
    }
    const std::int32_t col = c.Col, row = c.Row;
    const std::int32_t gap = col - t.Col;
    if (row == t.Row && !t.Wrap && gap >= 0 && ForwardWayFits(gap, col, lastStop)) {
      if (gap > 0) {
        const TShortBytes& way = kForwardWays[static_cast<std::size_t>(t.Col & (kTabWidth - 1))][static_cast<std::size_t>(gap)];
        bool rewritten = false;
        if (gap <= 2 && way.Length > gap) {
          const TConsoleCell* const cells = shown + place.First +
                                            static_cast<std::size_t>(row - place.ScreenY) * place.Stride +
                                            static_cast<std::size_t>(t.Col - place.ScreenX);
          const auto pen = static_cast<std::uint32_t>(t.Pen);
          const std::uint8_t a = RewriteChar(Word(cells[0]), pen);
          const std::uint8_t b = gap == 2 ? RewriteChar(Word(cells[1]), pen) : 1;
          if (a != 0 && b != 0) {
            *t.P++ = static_cast<char>(a);
            if (gap == 2) *t.P++ = static_cast<char>(b);
            rewritten = true;
          }
        }
        if (!rewritten) t.P = PutShort(t.P, way);
        t.Col = col;
      }
    } else {
      t.P = WriteTravel(t.P, {t.Col, t.Row, t.Wrap}, col, row, lastCol);
      t.Col = col;
      t.Row = row;
      t.Wrap = false;
    }
    t.P = PutChar(t.P, c.Char);
    if (col >= lastCol) {
      t.Wrap = true;
    } else {
      ++t.Col;
    }
  }
  term = t;
}

}  // namespace

void TTerminalEncoder::DrawChangedRows(const TConsoleCell* cells, TConsoleCell* last, std::int32_t stride) {
  const TRowsPlace place{View_.Screen.X,
                         View_.Screen.Y,
                         View_.Size.X,
                         View_.Size.Y,
                         static_cast<std::size_t>(View_.Source.Y) * stride + View_.Source.X,
                         static_cast<std::size_t>(stride)};
#if defined(__x86_64__)
  if (HaveAvx2()) {
    CollectRowsAvx2(Changes_, place, cells, last);
  } else {
    CollectRowsPlain(Changes_, place, cells, last);
  }
#else
  CollectRowsPlain(Changes_, place, cells, last);
#endif
  const std::span<const TChange> ordered = Changes_.TakeOrdered(Term_.Pen);
  const std::int32_t lastCol = View_.Terminal.X - 1;
  if (Mode_ == TColorMode::cmTrueColor) {
    WriteChanges<1>(Term_, ordered, lastCol, last, place);
  } else {
    WriteChanges<0>(Term_, ordered, lastCol, last, place);
  }

}

}  // namespace vt
