#include "console/ScreenBuffer.h"

#include <algorithm>
#include <cstdint>

namespace vt {

bool ResizeScreenBuffer(std::vector<TConsoleCell>& screen, TCoord& size, TConsoleRect& window, TCoord& cursor,
                        TCoord newSize) {
  if (newSize.X < 1 || newSize.Y < 1 || newSize.X > 32766 || newSize.Y > 32766 ||
      static_cast<std::int64_t>(newSize.X) * newSize.Y > (1 << 24))
    return false;
  std::vector<TConsoleCell> fresh(static_cast<std::size_t>(newSize.X) * newSize.Y);
  for (std::int32_t y = 0; y < std::min(newSize.Y, size.Y); ++y)
    std::copy_n(&screen[static_cast<std::size_t>(y) * size.X], std::min(newSize.X, size.X),
                &fresh[static_cast<std::size_t>(y) * newSize.X]);
  screen.swap(fresh);
  size = newSize;
  // The window keeps its size where it fits and moves into the buffer.
  const std::int32_t w = std::min(window.Right - window.Left + 1, newSize.X);
  const std::int32_t h = std::min(window.Bottom - window.Top + 1, newSize.Y);
  window.Left = std::min(window.Left, newSize.X - w);
  window.Top = std::min(window.Top, newSize.Y - h);
  window.Right = window.Left + w - 1;
  window.Bottom = window.Top + h - 1;
  cursor.X = std::min(cursor.X, newSize.X - 1);
  cursor.Y = std::min(cursor.Y, newSize.Y - 1);
  return true;
}

}  // namespace vt
