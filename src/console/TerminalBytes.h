// The few byte forms the terminal encoder builds by hand (numbers and the
// cursor moves), and the terminal state they move: written the same way by
// the full redraw and the changed cells. The writers write at p and return
// the end; the caller's buffer is sized for the worst case.
#pragma once

#include <cstdint>
#include <cstring>

namespace vt::terminal {

// A number of 100 or more (out of line: rare).
char* WriteLongNumber(char* p, std::int32_t n);

// "00" to "99", two characters each.
extern const char kDigitPairs[200];

// A decimal number, n >= 0.
inline char* WriteNumber(char* p, std::int32_t n) {
  if (n < 10) {
    *p = static_cast<char>('0' + n);
    return p + 1;
  }
  if (n < 100) {
    std::memcpy(p, kDigitPairs + 2 * n, 2);
    return p + 2;
  }
  return WriteLongNumber(p, n);
}

// A relative move of n >= 1 (ESC [ n final: C forward, B down, A up), the
// count left out for 1.
inline char* WriteRelative(char* p, std::int32_t n, char final) {
  p[0] = '\x1b';
  p[1] = '[';
  p += 2;
  if (n > 1) p = WriteNumber(p, n);
  *p = final;
  return p + 1;
}

// To the 0-based terminal cell (col, row): ESC [ row ; col H, the parts
// that are 1 left out.
inline char* WriteMoveTo(char* p, std::int32_t col, std::int32_t row) {
  p[0] = '\x1b';
  p[1] = '[';
  p += 2;
  if (row > 0 || col > 0) p = WriteNumber(p, row + 1);
  if (col > 0) {
    *p++ = ';';
    p = WriteNumber(p, col + 1);
  }
  *p = 'H';
  return p + 1;
}

inline constexpr std::int32_t kUnknownPen = -1;

// The terminal as the bytes written so far leave it, and where the next
// byte goes. The frame encoder and the row loop pass it by reference to
// the moves below and to the row loop's cell writers.
struct TTermState {
  char* P = nullptr;
  std::int32_t Pen = kUnknownPen;   // the colours cells are written in: an attribute's low byte
  std::int32_t Col = -1, Row = -1;  // the cursor, 0-based; both -1 while unknown
  bool Wrap = false;                // at the last column, a wrap pending
};

// Whether the cursor is on row at or left of col with no wrap pending:
// forward moves take it to col.
inline bool CanGoForward(const TTermState& t, std::int32_t col, std::int32_t row) {
  return t.Row == row && !t.Wrap && col >= t.Col;
}

// Forward by gap columns along the cursor's row (CanGoForward). Never
// longer than the absolute move: the count is less than the column.
inline void Forward(TTermState& t, std::int32_t gap) {
  t.P = WriteRelative(t.P, gap, 'C');
  t.Col += gap;
}

// To (col, row) from where forward moves do not go: CR to the start of the
// cursor's row, CR LF to the start of the next one, else the absolute move.
inline void Jump(TTermState& t, std::int32_t col, std::int32_t row) {
  if (col == 0 && t.Row == row) {
    *t.P++ = '\r';
  } else if (col == 0 && t.Row >= 0 && t.Row + 1 == row) {
    t.P[0] = '\r';
    t.P[1] = '\n';
    t.P += 2;
  } else {
    t.P = WriteMoveTo(t.P, col, row);
  }
  t.Col = col;
  t.Row = row;
  t.Wrap = false;
}

// The cursor to (col, row) by the fewest bytes.
inline void MoveTo(TTermState& t, std::int32_t col, std::int32_t row) {
  if (!CanGoForward(t, col, row)) {
    Jump(t, col, row);
  } else if (col > t.Col) {
    Forward(t, col - t.Col);
  }
}

}  // namespace vt::terminal
