// The screen-buffer rules of the memory host and the terminal screen.
#include "console/ScreenBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vt {

// Works on screens held row by row in one vector, cell (x, y) at y * size.X + x. The block write
// clips to what source and screen share and copies row by row; the resize builds a second vector,
// swaps it in, then fits window and cursor to it. Both check their arguments before changing
// anything.
bool WriteScreenBlock(std::vector<TConsoleCell>& screen, TCoord size, std::span<const TConsoleCell> cells,
                      TCoord bufferSize, TCoord bufferCoord, TConsoleRect& region) {
  if (bufferSize.X < 1 || bufferSize.Y < 1 ||
      cells.size() < static_cast<std::size_t>(bufferSize.X) * static_cast<std::size_t>(bufferSize.Y))
    return false;
  region.Right = std::min(region.Right, size.X - 1);
  region.Bottom = std::min(region.Bottom, size.Y - 1);
  // Per row: the columns with both a screen cell and a source cell, copied
  // at once.
  const std::int32_t x0 = std::max({region.Left, 0, region.Left - bufferCoord.X});
  // With region.Left -2 and bufferCoord.X 0, x0 is 0 and sx0 is 2: the two source columns left of
  // the screen are skipped.
  const std::int32_t sx0 = bufferCoord.X + x0 - region.Left;
  const std::int32_t n = std::min(region.Right - x0 + 1, bufferSize.X - sx0);
  // Has to return before the copy, where a negative n would become a huge byte count.
  if (n <= 0) return true;
  for (std::int32_t y = std::max(region.Top, 0); y <= region.Bottom; ++y) {
    const std::int32_t sy = bufferCoord.Y + y - region.Top;
    if (sy < 0 || sy >= bufferSize.Y) continue;
    std::memcpy(static_cast<void*>(&screen[static_cast<std::size_t>(y) * size.X + x0]),
                &cells[static_cast<std::size_t>(sy) * bufferSize.X + sx0], n * sizeof(TConsoleCell));
  }
  return true;
}

bool ResizeScreenBuffer(std::vector<TConsoleCell>& screen, TCoord& size, TConsoleRect& window, TCoord& cursor,
                        TCoord newSize) {
  // 4096 by 4096 is exactly 1 << 24 cells and still passes.
  if (newSize.X < 1 || newSize.Y < 1 || newSize.X > 32766 || newSize.Y > 32766 ||
      static_cast<std::int64_t>(newSize.X) * newSize.Y > (1 << 24))
    return false;
  std::vector<TConsoleCell> fresh(static_cast<std::size_t>(newSize.X) * newSize.Y);
  for (std::int32_t y = 0; y < std::min(newSize.Y, size.Y); ++y)
    std::copy_n(&screen[static_cast<std::size_t>(y) * size.X], std::min(newSize.X, size.X),
                &fresh[static_cast<std::size_t>(y) * newSize.X]);
  screen.swap(fresh);
  // Set only after the copy, which needs the old width to find the old rows.
  size = newSize;
  // The window keeps its size where it fits and moves into the buffer.
  const std::int32_t w = std::min(window.Right - window.Left + 1, newSize.X);
  const std::int32_t h = std::min(window.Bottom - window.Top + 1, newSize.Y);
  // Columns 30 to 109 in a new width of 100 keep w = 80 and move to 20 to 99.
  window.Left = std::min(window.Left, newSize.X - w);
  window.Top = std::min(window.Top, newSize.Y - h);
  window.Right = window.Left + w - 1;
  window.Bottom = window.Top + h - 1;
  cursor.X = std::min(cursor.X, newSize.X - 1);
  cursor.Y = std::min(cursor.Y, newSize.Y - 1);
  return true;
}

}  // namespace vt
