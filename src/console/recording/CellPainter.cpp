// Cell painting: one glyph row at a time, clipped to the picture once per cell.
#include "console/recording/CellPainter.h"

#include <algorithm>

#include "console/Cp437.h"

namespace vt {

// Turns console cells into RGB pixels: a cell's attribute picks two palette colours, its glyph's
// bits choose between them, and the bytes go straight into the image's rows. The colour table is
// built on first use and shared afterwards. The Paint that returns a picture sizes it to the cells
// and leaves the drawing to the other one.
const TConsolePalette& StandardConsolePalette() {
  // The terminal's palette, as graphics-library colours.
  static const TConsolePalette palette = [] {
    TConsolePalette p{};
    for (std::size_t c = 0; c < p.size(); ++c) p[c] = RGB(kConsolePalette[c].R, kConsolePalette[c].G, kConsolePalette[c].B);
    return p;
  }();
  return palette;
}

void TCellPainter::Paint(std::span<const TConsoleCell> cells, int cols, int rows, TRgbImage& image, int x0,
                         int y0) const {
  const int cw = CellWidth();
  const int ch = CellHeight();
  // With fewer cells than the grid needs nothing is painted, so the indexing below stays inside
  // the span.
  if (cols <= 0 || rows <= 0 || cells.size() < static_cast<std::size_t>(cols) * rows) return;
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < cols; ++cx) {
      const TConsoleCell& cell = cells[static_cast<std::size_t>(cy) * cols + cx];
      const TColor fore = Palette_[cell.Attr & 0x0F];
      const TColor back = Palette_[(cell.Attr >> 4) & 0x0F];
      // Codes past the font's end take its last glyph: with 256 glyphs, code 300 draws glyph 255.
      const int glyph = cell.Char == 0 ? ' ' : std::min<int>(cell.Char, Font_.GlyphCount() - 1);
      const auto bits = Font_.Glyph(glyph);
      const int px = x0 + cx * cw;
      const int py = y0 + cy * ch;
      // A cell at px = -3 starts at its fourth pixel column, which lands on image column 0.
      const int left = std::max(0, -px);
      const int right = std::min(cw, image.Width - px);
      if (left >= right) continue;
      for (int gy = std::max(0, -py); gy < ch && py + gy < image.Height; ++gy) {
        std::uint8_t* out = image.Row(py + gy) + static_cast<std::size_t>(px + left) * 3;
        for (int gx = left; gx < right; ++gx) {
          // The top bit is the glyph's leftmost pixel.
          const TColor c = (bits[gy] & (0x80 >> gx)) ? fore : back;
          *out++ = static_cast<std::uint8_t>(c & 0xFF);
          *out++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
          *out++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
        }
      }
    }
  }
}

TRgbImage TCellPainter::Paint(std::span<const TConsoleCell> cells, int cols, int rows) const {
  TRgbImage image(std::max(cols, 0) * CellWidth(), std::max(rows, 0) * CellHeight());
  Paint(cells, cols, rows, image);
  return image;
}

}  // namespace vt
