// The cursor's ways between a frame's changed cells, by the fewest bytes,
// control characters winning ties (a terminal reads them faster than
// sequences): LF down (the column kept), HT to the next tab stop, BS back,
// CR to the row's start; else the relative and absolute sequences.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "console/TerminalBytes.h"

namespace vt::terminal {

// The tab stops: every 8 columns, the terminals' default, set again at
// every full redraw so that an HT lands where the encoder counts on.
inline constexpr std::int32_t kTabWidth = 8;

// Up to 7 bytes and their length: copied as one word (the buffer has
// slack).
struct TShortBytes {
  char Bytes[7];
  std::uint8_t Length;
};
static_assert(sizeof(TShortBytes) == 8);

inline char* PutShort(char* p, const TShortBytes& s) {
  std::memcpy(p, &s, sizeof s);
  return p + s.Length;
}

// The way forward by gap columns (0-63) from a column c with c % 8 ==
// index: HTs then BSs back, or ESC [ gap C. For a way that ends at or left
// of the last tab stop of the row.
inline constexpr std::int32_t kForwardWayGaps = 64;
extern const std::array<std::array<TShortBytes, kForwardWayGaps>, kTabWidth> kForwardWays;

// The last tab stop at or left of the last column.
inline std::int32_t LastTabStop(std::int32_t lastCol) { return lastCol / kTabWidth * kTabWidth; }

// The way back to column col (below 256, at or left of the last tab
// stop) by a CR then HTs and BSs; beyond 7 bytes only its length.
inline constexpr std::int32_t kReturnWayColumns = 256;
extern const std::array<TShortBytes, kReturnWayColumns> kReturnWays;

// Where the cursor is (known), for the moves.
struct TCursorAt {
  std::int32_t Col, Row;
  bool Wrap;  // at the last column, a wrap pending
};

// Digits of n, 5 for any number above 999 (longer than every short way).
inline std::uint32_t NumberLength(std::uint32_t n) { return n < 100 ? 1 + (n >= 10) : n < 1000 ? 3 : 5; }

// The absolute move's length (WriteMoveTo): at least 6 bytes off the
// first column.
inline std::uint32_t MoveToLength(std::uint32_t col, std::uint32_t row) {
  if (col > 0) return 4 + NumberLength(row + 1) + NumberLength(col + 1);
  return row > 0 ? 3 + NumberLength(row + 1) : 3;
}

// Whether the absolute move to (col, row) is shorter than length bytes.
inline bool MoveToIsShorter(std::uint32_t col, std::uint32_t row, std::uint32_t length) {
  if (length <= 3 || (length <= 6 && col > 0)) return false;
  return MoveToLength(col, row) < length;
}

// ESC [ n final, the count left out for 1.
inline std::uint32_t SequenceLength(std::uint32_t n) { return n > 1 ? 3 + NumberLength(n) : 3; }

// The way along the row from column from to col by the tables: true with
// its length, and its bytes where it is up to 7 bytes long. Forward by
// kForwardWays; back by BSs, or by kReturnWays where that is shorter.
inline bool LookUpAlong(std::int32_t from, std::int32_t col, std::int32_t lastStop, TShortBytes& way) {
  if (col > lastStop) return false;
  const std::int32_t gap = col - from;
  if (gap >= 0) {
    if (gap >= kForwardWayGaps) return false;
    way = kForwardWays[static_cast<std::size_t>(from & (kTabWidth - 1))][static_cast<std::size_t>(gap)];
    return true;
  }
  if (col >= kReturnWayColumns || -gap >= 0xFF) return false;
  way = kReturnWays[static_cast<std::size_t>(col)];
  if (-gap <= way.Length) {
    std::memset(way.Bytes, '\b', sizeof way.Bytes);
    way.Length = static_cast<std::uint8_t>(-gap);
  }
  return true;
}

// WriteTravel's rules worked out one by one, for the ways the tables do
// not have.
char* WriteTravelGeneral(char* p, TCursorAt at, std::int32_t col, std::int32_t row, std::int32_t lastCol);

// The terminal's last column and the last tab stop at or left of it.
struct TRowEnd {
  std::int32_t LastCol, LastStop;
  explicit TRowEnd(std::int32_t lastCol) : LastCol(lastCol), LastStop(LastTabStop(lastCol)) {}
};

// The bytes to (col, row) from (fromCol, fromRow): first up or down (LFs,
// or ESC [ n B / A), then along the row (HTs and BSs, a CR and HTs, or
// ESC [ n C); or the absolute move, whichever is shortest, control
// characters winning ties. After a pending wrap the way starts with a CR,
// the one control every terminal reads the same there. Inlined into the
// row loop: the tables give nearly every way.
[[gnu::always_inline]] inline char* WriteTravel(char* p, std::int32_t fromCol, std::int32_t fromRow, bool wrap,
                                                std::int32_t col, std::int32_t row, const TRowEnd& end) {
  const std::uint32_t lead = wrap ? 1 : 0;
  TShortBytes along;
  if (!LookUpAlong(wrap ? 0 : fromCol, col, end.LastStop, along))
    return WriteTravelGeneral(p, {fromCol, fromRow, wrap}, col, row, end.LastCol);
  // LFs up to 4 rows down: ESC [ n B is no shorter.
  const std::int32_t rows = row - fromRow;
  const auto rowCount = static_cast<std::uint32_t>(rows < 0 ? -rows : rows);
  const bool feeds = rows > 0 && rows <= 4;
  const std::uint32_t vertical = rows == 0 ? 0u : feeds ? rowCount : SequenceLength(rowCount);
  const std::uint32_t length = lead + vertical + along.Length;
  if (MoveToIsShorter(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), length))
    return WriteMoveTo(p, col, row);
  // A long way of BSs, or of a CR and HTs.
  if (along.Length > sizeof along.Bytes) return WriteTravelGeneral(p, {fromCol, fromRow, wrap}, col, row, end.LastCol);
  if (lead) *p++ = '\r';
  if (feeds) {
    std::memset(p, '\n', 4);
    p += rowCount;
  } else if (rows != 0) {
    p = WriteRelative(p, static_cast<std::int32_t>(rowCount), rows < 0 ? 'A' : 'B');
  }
  return PutShort(p, along);
}

}  // namespace vt::terminal
