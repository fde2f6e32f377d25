// The changed cells of one row against the last frame: found a vector at
// a time, written with the fewest bytes (fills and moves weighed), taken
// into the last frame.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// The same, 8 cells a step.
__attribute__((target("avx2"))) std::uint64_t TakeChangesAvx2(const TConsoleCell* now, TConsoleCell* last,
                                                              std::int32_t n) {
  std::uint64_t mask = 0;
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + i));
    const __m256i same = _mm256_cmpeq_epi32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(last + i), a);
    mask |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(same)) ^ 0xFF) << i;
  }
  if (i < n) mask |= TakeChanges(now + i, last + i, n - i) << i;
  return mask;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

std::uint64_t TakeRowChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t n) {
#if defined(__x86_64__)
  if (kHaveAvx2) return TakeChangesAvx2(now, last, n);
#endif
  return TakeChanges(now, last, n);
}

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
// them, 1 to 4, after a cell written with pen) is no longer than a forward
// move. The colour sequences along the gap are never shorter in all than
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

}  // namespace

void TTerminalEncoder::DrawChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t width,
                                   std::int32_t screenRow) {
  if (Mode_ == TColorMode::cmTrueColor)
    DrawChangesIn<1>(now, last, width, screenRow);
  else
    DrawChangesIn<0>(now, last, width, screenRow);
}

template <int Mode>
void TTerminalEncoder::DrawChangesIn(const TConsoleCell* now, TConsoleCell* last, std::int32_t width,
                                     std::int32_t screenRow) {
  // The state in locals (stores through char pointers could alias the
  // members), handed back and forth around the rarer moves.
  const auto& pairLengths = kPairLengths.Length[Mode];
  const auto& seqs = kPairSeqs.Seq[Mode];
  // Sequences are copied with a fixed size that covers the longest one of
  // the mode: the buffer has slack.
  constexpr std::size_t kSeqCopy = Mode ? sizeof(TColorSeq::Text) : 16;
  const std::int32_t screenX = View_.Screen.X;
  const std::int32_t lastCol = View_.Terminal.X - 1;
  // Cells left of `safe` leave the cursor right after them (no pending
  // wrap): there the cursor column follows from the last cell written.
  const std::int32_t safe = std::clamp(lastCol - screenX, 0, width);
  char* p = Pos_;
  TPen pen = Pen_;
  std::int32_t col = CurCol_, row = CurRow_;
  bool wrap = PendingWrap_;
  // Right after cell lastX of this row, written in this call, with its
  // colours; col is then screenX + lastX + 1 and only set on leaving.
  bool inRow = false;
  std::int32_t fastEnd = 0;  // safe while inRow, else 0: one test a cell
  std::int32_t lastX = 0;
  // One cell at the cursor with known colours: its colours when they
  // change, its character.
  auto putKnown = [&](const TConsoleCell cell) {
    const std::uint32_t attr = cell.Attr & 0xFFu;
    if (static_cast<TPen>(attr) != pen) {
      const TColorSeq* q = seqs[pen][attr];
      std::memcpy(p, q->Text, kSeqCopy);
      p += q->Length;
      pen = static_cast<TPen>(attr);
    }
    const TUtf8Char& u = kCp437Utf8Table[cell.Char];
    std::memcpy(p, &u, sizeof u);
    p += u.Length;
  };
  // One cell at the cursor, any state: unknown colours are both set first.
  auto put = [&](const TConsoleCell cell) {
    if (pen < 0) {
      const TColorSeq& q = kSeqs.Both[Mode][cell.Attr & 0xFFu];
      std::memcpy(p, q.Text, kSeqCopy);
      p += q.Length;
      pen = static_cast<TPen>(cell.Attr & 0xFFu);
    }
    putKnown(cell);
    if (col >= lastCol) {
      wrap = true;
    } else {
      ++col;
    }
  };
  for (std::int32_t base = 0; base < width; base += 64) {
    std::uint64_t mask = TakeRowChanges(now + base, last + base, std::min(width - base, 64));
    while (mask != 0) {
      const std::int32_t x = base + std::countr_zero(mask);
      mask &= mask - 1;
      if (x < fastEnd) {
        // The usual case: on the row, after a cell written here, colours
        // known. Re-send the few unchanged cells in between where that is
        // no longer than a forward move (the cell's own character counts
        // on both sides and is left out).
        const std::int32_t gap = x - lastX - 1;
        if (gap < 100) {
          if (gap != 0) {
            // The pen is lastX's colours.
            if (gap <= 4 && FillIsShorter(now + x, gap, static_cast<std::uint32_t>(pen), pairLengths)) {
              for (std::int32_t g = lastX + 1; g < x; ++g) putKnown(now[g]);
            } else {
              p = WriteForward(p, gap);
            }
          }
          putKnown(now[x]);
          lastX = x;
          continue;
        }
      }
      if (inRow) {
        col = screenX + lastX + 1;
        inRow = false;
        fastEnd = 0;
      }
      // Not right after the last cell written: a fill or a move first. The
      // usual cases (same row, known colours) are decided here as Reach
      // decides them; the rest go through Reach.
      const std::int32_t gap = screenX + x - col;
      if (gap != 0 || row != screenRow || wrap) {
        bool reached = false;
        if (gap > 0 && gap < 100 && row == screenRow && !wrap && pen >= 0) {
          // The same weighing as on the row's fast path above.
          if (gap <= 4 && FillIsShorter(now + x, gap, static_cast<std::uint32_t>(pen), pairLengths)) {
            for (std::int32_t g = x - gap; g < x; ++g) put(now[g]);
          } else {
            p = WriteForward(p, gap);
            col += gap;
          }
          reached = true;
        }
        if (!reached && row >= 0 && col >= 0 && row != screenRow) {
          // From another row, as MoveTo decides it: CR LF to the start of
          // the next row, else the absolute move.
          const std::int32_t to = screenX + x;
          if (to == 0 && row + 1 == screenRow) {
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
          } else {
            p = WriteMoveTo(p, to, screenRow);
          }
          col = to;
          row = screenRow;
          wrap = false;
          reached = true;
        }
        if (!reached) {
          Pos_ = p, Pen_ = pen, CurCol_ = col, CurRow_ = row, PendingWrap_ = wrap;
          Reach(now, x, screenRow);
          p = Pos_, pen = Pen_, col = CurCol_, row = CurRow_, wrap = PendingWrap_;
        }
      }
      put(now[x]);
      // Written left of `safe`: on the row, right after x, colours known.
      if (x < safe) {
        inRow = true;
        fastEnd = safe;
        lastX = x;
      }
    }
  }
  if (inRow) col = screenX + lastX + 1;
  Pos_ = p, Pen_ = pen, CurCol_ = col, CurRow_ = row, PendingWrap_ = wrap;
}

}  // namespace vt
