// Font set-up shared by the scenes: cell size, picture, first code 32, the
// font's metric table and spacing 0, in the order the scenes always use.
#pragma once

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"

namespace vt {

inline void SetUpFont(TBitmapFont& font, TBitmapEx& image, const TFontSpec& fontSpec) {
  font.SetCellWidth(fontSpec.CellWidth);
  font.SetCellHeight(fontSpec.CellHeight);
  font.SetImage(&image);
  font.SetFirstChar(32);
  font.SetMetrics(*fontSpec.Metrics, kFontGlyphCount);
  font.SetSpacing(0);
}

}  // namespace vt
