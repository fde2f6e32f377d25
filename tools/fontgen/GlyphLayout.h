// How the five glyph pictures of the show are laid out. The fonts
// themselves (file, cell size, advance table) are the show's own, from
// graphics/BitmapFont.h; the generator shapes every glyph to its advance
// there so that text set with them is evenly spaced.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/BitmapFont.h"

namespace vt {

// Glyph g stands for character code 32 + g and is pattern cell g, cells
// numbered row by row: 16 cells a row, 6 rows (the last two cells stay empty).
inline constexpr int kFirstGlyphCode = 32;
inline constexpr int kGlyphColumns = 16;
inline constexpr int kGlyphRows = 6;
static_assert(kFontGlyphCount <= kGlyphColumns * kGlyphRows);

// The five fonts in the order the generator writes them.
inline constexpr std::array<const TFontAsset*, 5> kAllFonts{&kFont0, &kFont0A, &kFont1, &kFont2A, &kFontOrbit};

// The picture's name inside gfx/ ("font0.tga" for the show's "gfx\font0.tga").
inline std::string_view PictureFileName(const TFontAsset& font) {
  const std::string_view path = font.FileName;
  return path.substr(path.find_last_of("\\/") + 1);
}

// The advance of glyph g in pixels.
inline std::int32_t GlyphAdvance(const TFontAsset& font, int g) {
  return (*font.Metrics)[static_cast<std::size_t>(g)].Width;
}

}  // namespace vt
