// Font set-up shared by the scenes: cell size, picture, first code 32, the
// font's metric table and spacing 0, in the order every scene uses;
// and the loading of a font's picture with it.
#pragma once

#include "graphics/BitmapEx.h"
#include "graphics/BitmapFont.h"

namespace vt {

inline void SetUpFont(TBitmapFont& font, TBitmapEx& image, const TFontAsset& fontAsset) {
  font.SetCellWidth(fontAsset.CellWidth);
  font.SetCellHeight(fontAsset.CellHeight);
  font.SetImage(&image);
  font.SetFirstChar(32);
  font.SetMetrics(*fontAsset.Metrics, kFontGlyphCount);
  font.SetSpacing(0);
}

// Loads the font's picture (the font's file under gfx\; a missing or damaged
// file raises the loader's error) and sets the font up on it.
inline void LoadFont(TBitmapFont& font, TBitmapEx& image, const TFontAsset& fontAsset) {
  image.LoadFromFileAs(fontAsset.FileName, ikAuto);
  SetUpFont(font, image, fontAsset);
}

}  // namespace vt
