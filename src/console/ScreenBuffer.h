// The screen-buffer rules both hosts share: a resize keeps the cells that
// still fit, and the window and cursor move back inside the new buffer.
#pragma once

#include <vector>

#include "console/ConsoleHost.h"

namespace vt {

// Resizes `screen` (size.X by size.Y cells) to `newSize`; false, with
// nothing changed, for a size outside 1 .. 32766 or over 16 Mi cells.
bool ResizeScreenBuffer(std::vector<TConsoleCell>& screen, TCoord& size, TConsoleRect& window, TCoord& cursor,
                        TCoord newSize);

}  // namespace vt
