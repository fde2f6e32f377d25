// The few byte forms the terminal encoder builds by hand (numbers and the
// cursor moves), written the same way by the frame encoder and its row
// loop. Each writes at p and returns the end; the caller's buffer is sized
// for the worst case.
#pragma once

#include <cstdint>

namespace vt::terminal {

// A number of 100 or more (out of line: rare).
char* WriteLongNumber(char* p, std::int32_t n);

// A decimal number, n >= 0.
inline char* WriteNumber(char* p, std::int32_t n) {
  if (n < 10) {
    *p = static_cast<char>('0' + n);
    return p + 1;
  }
  if (n < 100) {
    p[0] = static_cast<char>('0' + n / 10);
    p[1] = static_cast<char>('0' + n % 10);
    return p + 2;
  }
  return WriteLongNumber(p, n);
}

// Forward by gap columns (gap >= 1): ESC [ gap C, the count left out for 1.
inline char* WriteForward(char* p, std::int32_t gap) {
  p[0] = '\x1b';
  p[1] = '[';
  p += 2;
  if (gap > 1) p = WriteNumber(p, gap);
  *p = 'C';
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

}  // namespace vt::terminal
