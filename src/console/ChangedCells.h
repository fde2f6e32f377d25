// The cells of a frame's viewport that look different from the last
// frame, found a vector at a time and put into a TChangeOrder in row
// order; the last frame takes the new cells in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/ChangeOrder.h"
#include "console/ConsoleHost.h"

namespace vt {

// Where the viewport's rows go on the terminal, and where they are in the
// buffer.
struct TRowsPlace {
  std::int32_t ScreenX, ScreenY;  // the terminal cell of the viewport's first cell
  std::int32_t Width, Height;     // the viewport's size in cells
  std::size_t First;              // the buffer index of the viewport's first cell
  std::size_t Stride;             // cells a buffer row
};

// The changed cells of now's viewport against last, into changes (Slots,
// Counts, SolidSlots, then Added); last takes now's viewport in. A space
// and a full block of one colour look the same (ShownColours).
void CollectChangedCells(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                         TConsoleCell* last);

// Its two ways, which find the same changes: cell by cell, and 8 cells at
// a time with AVX2 (only where the processor has it: HaveAvx2). The tests
// hold them equal.
void CollectChangedCellsPlain(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                              TConsoleCell* last);
void CollectChangedCellsAvx2(TChangeOrder& changes, const TRowsPlace& place, const TConsoleCell* now,
                             TConsoleCell* last);

}  // namespace vt
