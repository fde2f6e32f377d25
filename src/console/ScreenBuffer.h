// The screen-buffer rules both hosts share (the memory host and the
// terminal screen): the cursor and window checks, the block write, and a
// resize that keeps the cells that still fit and moves the window and
// cursor back inside the new buffer.
#pragma once

#include <span>
#include <vector>

#include "console/ConsoleHost.h"

namespace vt {

// Whether cell p lies in a buffer of `size` cells.
inline bool InsideBuffer(TCoord p, TCoord size) { return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y; }

// Whether a window rectangle is valid for a buffer of `size` cells: not
// empty and wholly inside.
inline bool WindowFitsBuffer(const TConsoleRect& w, TCoord size) {
  return w.Left >= 0 && w.Top >= 0 && w.Left <= w.Right && w.Top <= w.Bottom && w.Right < size.X &&
         w.Bottom < size.Y;
}

// The block write into `screen` (size.X by size.Y cells): cell (x, y) of
// region gets source cell bufferCoord + (x, y) - region's top left, where
// both exist. region's right and bottom are clipped to the screen. False,
// with nothing written, when cells holds fewer than bufferSize.X *
// bufferSize.Y cells or bufferSize is below 1 by 1.
bool WriteScreenBlock(std::vector<TConsoleCell>& screen, TCoord size, std::span<const TConsoleCell> cells,
                      TCoord bufferSize, TCoord bufferCoord, TConsoleRect& region);

// Resizes `screen` (size.X by size.Y cells) to `newSize`; false, with
// nothing changed, for a size outside 1 .. 32766 or over 16 Mi cells.
bool ResizeScreenBuffer(std::vector<TConsoleCell>& screen, TCoord& size, TConsoleRect& window, TCoord& cursor,
                        TCoord newSize);

}  // namespace vt
