// What a terminal shows of a console screen in each presentation mode,
// written from the modes' rules for tests, apart from the host's mapping:
// the shown part of the buffer (the whole buffer is the window) at the top
// left or centred, clipped at the right and bottom; blank cells in the
// terminal's own colours around it.
//   text, or a text screen in wide mode: each cell as it is;
//   wide: each cell two columns, the character twice, the left half block
//     as a full block and a blank, the right half block the other way;
//   blocks: the upper half block, foreground the upper cell's colour and
//     background the lower's (black below the last row), a cell's colour
//     its foreground over its background by its character's ink in 64ths,
//     rounded; with 16 colours the console colour nearest by the weights
//     5, 8 and 3 for red, green and blue.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/VtermScreen.h"
#include "console/CellModes.h"

namespace vt::test {

struct TModeView {
  TCellMode Mode = TCellMode::ceText;  // wide, text or blocks
  TColorMode Colors = TColorMode::cmAnsi16;
  TScreenContent Content = TScreenContent::scPicture;
  TCoord Terminal{80, 50};
  bool Centred = true;
};

// Terminal.X by Terminal.Y cells, row by row.
std::vector<TVtermScreen::TShown> ModeShown(std::span<const TConsoleCell> screen, TCoord size, const TModeView& view);

// "" when the terminal shows exactly `want`, else how many cells differ
// and the first of them.
std::string Difference(const TVtermScreen& term, const std::vector<TVtermScreen::TShown>& want);

}  // namespace vt::test
