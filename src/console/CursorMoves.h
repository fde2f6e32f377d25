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

// The way forward by gap columns (1-63) from a column c with c % 8 ==
// index: HTs then BSs back, or ESC [ gap C. For a way that ends at or left
// of the last tab stop of the row (ForwardWayFits).
inline constexpr std::int32_t kForwardWayGaps = 64;
extern const std::array<std::array<TShortBytes, kForwardWayGaps>, kTabWidth> kForwardWays;

// The last tab stop at or left of the last column.
inline std::int32_t LastTabStop(std::int32_t lastCol) { return lastCol / kTabWidth * kTabWidth; }

inline bool ForwardWayFits(std::int32_t gap, std::int32_t col, std::int32_t lastStop) {
  return gap < kForwardWayGaps && col <= lastStop;
}

// The way back to column col (below 256, at or left of the last tab
// stop) by a CR then HTs and BSs; Length 0xFF where it is longer than 7
// bytes.
inline constexpr std::int32_t kReturnWayColumns = 256;
extern const std::array<TShortBytes, kReturnWayColumns> kReturnWays;

// Where the cursor is (known), for the moves.
struct TCursorAt {
  std::int32_t Col, Row;
  bool Wrap;  // at the last column, a wrap pending
};

// The bytes to (col, row) from at: first up or down (LFs, or ESC [ n B /
// A), then along the row (HTs and BSs, a CR and HTs, or ESC [ n C); or the
// absolute move, whichever is shortest, control characters winning ties.
// After a pending wrap the way starts with a CR, the one control every
// terminal reads the same there.
char* WriteTravel(char* p, const TCursorAt& at, std::int32_t col, std::int32_t row, std::int32_t lastCol);

}  // namespace vt::terminal
