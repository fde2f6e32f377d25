// An in-memory font for draw tests: 94 glyph cells of 4 by 4 solid opaque
// white pixels with font0's advances, so every drawn glyph shows its tint.
#pragma once

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"

namespace vt::test {

struct SolidGlyphFont {
  TBitmapEx Picture{16 * 4, 6 * 4};
  TBitmapFont Font;

  SolidGlyphFont() {
    Picture.Fill(0xFFFFFFFF);
    Font.SetCellWidth(4);
    Font.SetCellHeight(4);
    Font.SetImage(&Picture);
    Font.SetFirstChar(32);
    Font.SetMetrics(kFont0Metrics, kFontGlyphCount);
    Font.SetSpacing(0);
  }
};

// Colour bytes of a raw pixel value.
inline int RedOf(std::uint32_t raw) { return static_cast<int>((raw >> 16) & 0xFF); }
inline int GreenOf(std::uint32_t raw) { return static_cast<int>((raw >> 8) & 0xFF); }
inline int BlueOf(std::uint32_t raw) { return static_cast<int>(raw & 0xFF); }

}  // namespace vt::test
