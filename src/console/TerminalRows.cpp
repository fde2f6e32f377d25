// The changed cells of the viewport's rows against the last frame: found
// a vector at a time, written with the fewest bytes (fills and moves
// weighed), taken into the last frame; one call a frame for all rows.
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
#include "console/Cp437.h"
#include "console/TerminalBytes.h"
#include "console/TerminalEncoder.h"
#include "console/TerminalTables.h"

namespace vt {

using namespace terminal;

namespace {

// Bit i set where cells i of the two rows differ (n <= 64); the cells of
// now are then taken into last, in the same pass.
std::uint64_t TakeChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t n) {
  std::uint64_t mask = 0;
  std::int32_t i = 0;
#if defined(__SSE2__)
  auto cells = [](const TConsoleCell* c) { return reinterpret_cast<const __m128i*>(c); };
  for (; i + 16 <= n; i += 16) {
    const __m128i* a = cells(now + i);
    const __m128i* b = cells(last + i);
    __m128i* to = reinterpret_cast<__m128i*>(last + i);
    const __m128i a0 = _mm_loadu_si128(a), a1 = _mm_loadu_si128(a + 1);
    const __m128i a2 = _mm_loadu_si128(a + 2), a3 = _mm_loadu_si128(a + 3);
    const __m128i s0 = _mm_cmpeq_epi32(a0, _mm_loadu_si128(b)), s1 = _mm_cmpeq_epi32(a1, _mm_loadu_si128(b + 1));
    const __m128i s2 = _mm_cmpeq_epi32(a2, _mm_loadu_si128(b + 2)), s3 = _mm_cmpeq_epi32(a3, _mm_loadu_si128(b + 3));
    _mm_storeu_si128(to, a0);
    _mm_storeu_si128(to + 1, a1);
    _mm_storeu_si128(to + 2, a2);
    _mm_storeu_si128(to + 3, a3);
    // All ones or all zeros per cell: the saturating packs keep that, one
    // byte a cell.
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    mask |= static_cast<std::uint64_t>(_mm_movemask_epi8(bytes) ^ 0xFFFF) << i;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(cells(now + i));
    const __m128i b = _mm_loadu_si128(cells(last + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last + i), a);
    const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)));
    mask |= static_cast<std::uint64_t>(same ^ 0xF) << i;
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t x, y;
    std::memcpy(&x, now + i, 4);
    std::memcpy(&y, last + i, 4);
    if (x != y) mask |= std::uint64_t{1} << i;
    last[i] = now[i];
  }
  return mask;
}

#if defined(__x86_64__)
// All ones in the lanes of the 8 cells at now that equal those at last;
// the cells of now are then taken into last.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TakeSame8(const TConsoleCell* now,
                                                                              TConsoleCell* last) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now));
  const __m256i same = _mm256_cmpeq_epi32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), a);
  return same;
}

// TakeChanges 32 cells a step (the equal cells' lanes packed to one byte
// a cell, in order), then 8. Inlined into the AVX2 row loop.
inline __attribute__((target("avx2"))) std::uint64_t TakeChangesAvx2(
    const TConsoleCell* now, TConsoleCell* last, std::int32_t n) {
  // The packs interleave the 128-bit lanes: 4-cell groups back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::uint64_t mask = 0;
  std::int32_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i s01 = _mm256_packs_epi32(TakeSame8(now + i, last + i), TakeSame8(now + i + 8, last + i + 8));
    const __m256i s23 = _mm256_packs_epi32(TakeSame8(now + i + 16, last + i + 16),
                                           TakeSame8(now + i + 24, last + i + 24));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(s01, s23), order);
    mask |= static_cast<std::uint64_t>(~static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes))) << i;
  }
  for (; i + 8 <= n; i += 8)
    mask |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(TakeSame8(now + i, last + i))) ^ 0xFF) << i;
  if (i < n) mask |= TakeChanges(now + i, last + i, n - i) << i;
  return mask;
}

#endif

// The sequence length from pen to the attribute of cell c.
inline std::uint32_t PairLength(const std::uint8_t (&pairLengths)[256][256], std::uint32_t pen,
                                const TConsoleCell& c) {
  return pairLengths[pen][c.Attr & 0xFFu];
}

// The fill cell by cell: each gap cell's character and the sequence from
// its left neighbour's colours, against the move and the sequence from
// the pen (the changed cell's own character counts on both sides and is
// left out). Out of line: rare, and the row loop keeps its registers.
__attribute__((noinline)) bool WeighFill(const TConsoleCell* c, std::int32_t gap, std::uint32_t pen,
                                         const std::uint8_t (&pairLengths)[256][256]) {
  std::uint32_t fill = 0;
  std::uint32_t fillPen = pen;
  for (std::int32_t k = -gap; k <= 0; ++k) {
    fill += (k < 0 ? kCp437Utf8Table[c[k].Char].Length : 0u) + PairLength(pairLengths, fillPen, c[k]);
    fillPen = c[k].Attr & 0xFFu;
  }
  return fill <= (gap > 1 ? 4u : 3u) + PairLength(pairLengths, pen, c[0]);
}

// Whether re-sending the gap cells before the changed cell c[0] (gap of
// them, 1 to 4, the terminal writing in the colours pen) is no longer
// than a forward move. The colour sequences along the gap are never shorter in all than
// the one from the pen straight to c[0]: each colour that one sets is set
// on the way, and one sequence setting both colours is never longer than
// two setting one each. So the fill costs at least the gap's characters
// more than the move, exactly that when the gap has the pen's colours;
// only the rest is weighed cell by cell.
inline bool FillIsShorter(const TConsoleCell* c, std::int32_t gap, std::uint32_t pen,
                          const std::uint8_t (&pairLengths)[256][256]) {
  if (gap == 1) {
    // The move, ESC [ C, is 3 bytes and no character is longer: a cell in
    // the pen's colours is always re-sent.
    const std::uint32_t a = c[-1].Attr & 0xFFu;
    if (a == pen) return true;
    return kCp437Utf8Table[c[-1].Char].Length + pairLengths[pen][a] + PairLength(pairLengths, a, c[0]) <=
           3u + PairLength(pairLengths, pen, c[0]);
  }
  // ESC [ n C: 4 bytes.
  std::uint32_t chars = 0, otherColours = 0;
  for (std::int32_t k = 1; k <= gap; ++k) {
    chars += kCp437Utf8Table[c[-k].Char].Length;
    otherColours |= (c[-k].Attr ^ pen) & 0xFFu;
  }
  if (chars > 4) return false;
  return otherColours == 0 || WeighFill(c, gap, pen, pairLengths);
}

// The cells of a changed row in one colour mode, written through the row
// loop's terminal state. The pen is known (the diff follows a full redraw).
template <int Mode>
class TRowWriter {
 public:
  explicit TRowWriter(TTermState& t) : T_(t) {}

  // One cell at the cursor: its colours where they change, its character.
  // The cursor column is left to the caller.
  void PutKnown(const TConsoleCell cell) {
    // Sequences are copied with a fixed size that covers the longest one
    // of the mode: the buffer has slack.
    constexpr std::size_t kSeqCopy = Mode ? sizeof(TColorSeq::Text) : 16;
    const std::uint32_t attr = cell.Attr & 0xFFu;
    if (static_cast<std::int32_t>(attr) != T_.Pen) {
      const TColorSeq* q = Seqs_[T_.Pen][attr];
      std::memcpy(T_.P, q->Text, kSeqCopy);
      T_.P += q->Length;
      T_.Pen = static_cast<std::int32_t>(attr);
    }
    const TUtf8Char& u = kCp437Utf8Table[cell.Char];
    std::memcpy(T_.P, &u, sizeof u);
    T_.P += u.Length;
  }

  // One cell at the cursor, which moves right, or stays at the last column
  // with a wrap pending.
  void Put(const TConsoleCell cell, std::int32_t lastCol) {
    PutKnown(cell);
    if (T_.Col >= lastCol) {
      T_.Wrap = true;
    } else {
      ++T_.Col;
    }
  }

  // The cursor gap columns right along its row (CanGoForward) to the
  // changed cell c[0]: the cells in between re-sent where that is no
  // longer than the forward move (c[0]'s own character counts on both
  // sides and is left out), else the move.
  void Reach(const TConsoleCell* c, std::int32_t gap) {
    if (gap == 0) return;
    if (gap <= 4 && FillIsShorter(c, gap, static_cast<std::uint32_t>(T_.Pen), kPairLengths.Length[Mode])) {
      for (std::int32_t k = gap; k > 0; --k) PutKnown(c[-k]);
      T_.Col += gap;
    } else {
      Forward(T_, gap);
    }
  }

 private:
  TTermState& T_;
  const TColorSeq* const (&Seqs_)[256][256] = kPairSeqs.Seq[Mode];
};

// Where the viewport's rows go on the terminal, and where they are in the
// buffer.
struct TRowsPlace {
  std::int32_t ScreenX, ScreenY;  // the terminal cell of the viewport's first cell
  std::int32_t LastCol;           // the terminal's last column
  std::int32_t Width, Height;     // the viewport's size in cells
  std::size_t First;              // the buffer index of the viewport's first cell
  std::size_t Stride;             // cells a buffer row
};

// The changed cells of one row (place.Width of them), written through t
// and taken into last.
template <int Mode, bool Avx2>
[[gnu::always_inline]] inline void DrawRow(TTermState& t, const TRowsPlace& place, std::int32_t screenRow,
                                           const TConsoleCell* now, TConsoleCell* last) {
  TRowWriter<Mode> w(t);
  const std::int32_t screenX = place.ScreenX;
  const std::int32_t lastCol = place.LastCol;
  const std::int32_t width = place.Width;
  // Cells left of column safeCol leave the cursor right after them, no
  // wrap pending.
  const std::int32_t safeCol = screenX + std::clamp(lastCol - screenX, 0, width);
  // Columns left of fastCol are written with the cursor on the row left of
  // them, no wrap pending: none until a cell of the row is written, then
  // those left of safeCol. One test a cell.
  std::int32_t fastCol = screenX;
  for (std::int32_t base = 0; base < width; base += 64) {
    const std::int32_t n = std::min(width - base, 64);
#if defined(__x86_64__)
    std::uint64_t mask = Avx2 ? TakeChangesAvx2(now + base, last + base, n) : TakeChanges(now + base, last + base, n);
#else
    std::uint64_t mask = TakeChanges(now + base, last + base, n);
#endif
    const TConsoleCell* const cells = now + base;
    const std::int32_t colBase = screenX + base;
    while (mask != 0) {
      const std::int32_t i = std::countr_zero(mask);
      mask &= mask - 1;
      const TConsoleCell* const c = cells + i;
      const std::int32_t col = colBase + i;
      if (col < fastCol) {
        // The usual case: a cell left of the last column written on this
        // row before, so the cursor is on the row left of it, no wrap
        // pending.
        w.Reach(c, col - t.Col);
        w.PutKnown(*c);
        t.Col = col + 1;
        continue;
      }
      // The row's first change (the cursor anywhere) or one in the last
      // column.
      if (CanGoForward(t, col, screenRow)) {
        w.Reach(c, col - t.Col);
      } else {
        Jump(t, col, screenRow);
      }
      w.Put(*c, lastCol);
      fastCol = safeCol;
    }
  }
}

// Every row of the viewport, in one call a frame. Inlined into one plain
// and one AVX2 function: with AVX2 the change masks are found in line.
template <int Mode, bool Avx2>
[[gnu::always_inline]] inline void DrawRows(TTermState& term, const TRowsPlace& place, const TConsoleCell* now,
                                            TConsoleCell* last) {
  // A local copy for the loop (the stores through char pointers could
  // alias the caller's); the writes and moves take it by reference.
  TTermState t = term;
  for (std::int32_t r = 0; r < place.Height; ++r) {
    const std::size_t offset = place.First + static_cast<std::size_t>(r) * place.Stride;
    DrawRow<Mode, Avx2>(t, place, place.ScreenY + r, now + offset, last + offset);
  }
  term = t;
}

template <int Mode>
void DrawRowsPlain(TTermState& t, const TRowsPlace& place, const TConsoleCell* now, TConsoleCell* last) {
  DrawRows<Mode, false>(t, place, now, last);
}

#if defined(__x86_64__)
template <int Mode>
__attribute__((target("avx2"))) void DrawRowsAvx2(TTermState& t, const TRowsPlace& place, const TConsoleCell* now,
                                                  TConsoleCell* last) {
  DrawRows<Mode, true>(t, place, now, last);
}
#endif

}  // namespace

void TTerminalEncoder::DrawChangedRows(const TConsoleCell* cells, TConsoleCell* last, std::int32_t stride) {
  const TRowsPlace place{View_.Screen.X,
                         View_.Screen.Y,
                         View_.Terminal.X - 1,
                         View_.Size.X,
                         View_.Size.Y,
                         static_cast<std::size_t>(View_.Source.Y) * stride + View_.Source.X,
                         static_cast<std::size_t>(stride)};
  const bool trueColor = Mode_ == TColorMode::cmTrueColor;
#if defined(__x86_64__)
  if (HaveAvx2()) {
    (trueColor ? DrawRowsAvx2<1> : DrawRowsAvx2<0>)(Term_, place, cells, last);
    return;
  }
#endif
  (trueColor ? DrawRowsPlain<1> : DrawRowsPlain<0>)(Term_, place, cells, last);
}

}  // namespace vt
