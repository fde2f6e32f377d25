// Reading a contact sheet's label line back: the text painted in the
// pictures' font, bright white on black, as wide as the tile.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "console/recording/CellPainter.h"
#include "console/recording/PsfFont.h"

namespace vt {

// Whether the label line of the tile at (x0, y0), `width` pixels wide, reads `label`.
inline bool LabelReads(const TRgbImage& sheet, int x0, int y0, const std::string& label, int width = 640) {
  const TPsfFont font = TPsfFont::LoadPictureFont();
  const TCellPainter painter(font);
  const int cols = width / TPsfFont::Width();
  std::vector<TConsoleCell> cells;
  for (int c = 0; c < cols; ++c) {
    cells.push_back({static_cast<std::uint8_t>(c < static_cast<int>(label.size()) ? label[c] : ' '), 0, 0x0F});
  }
  const TRgbImage expected = painter.Paint(cells, cols, 1);
  for (int y = 0; y < expected.Height; ++y) {
    if (!std::equal(expected.Row(y), expected.Row(y) + width * 3, sheet.Row(y0 + y) + x0 * 3)) return false;
  }
  return true;
}

}  // namespace vt
