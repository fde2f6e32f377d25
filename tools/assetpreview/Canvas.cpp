// Preview sheet drawing (see Canvas.h).
#include "assetpreview/Canvas.h"

#include <algorithm>

namespace vt {

namespace {
// Draws on a sheet in memory with every write clipped to its bounds, so positions may lie partly
// or wholly outside. DrawText turns each character into a cell of the glyph picture and hands it
// to DrawPicture, which tints, zooms and blends pixel by pixel through Mix. Mix adds 127 before
// dividing to round to the nearest value: 255 over 0 at alpha 128 gives 32767 / 255 = 128.
std::uint8_t Mix(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
  return static_cast<std::uint8_t>((src * a + dst * (255 - a) + 127) / 255);
}
}  // namespace

void FillArea(TPicture& sheet, int x, int y, int w, int h, TRgb c) {
  for (int j = std::max(0, y); j < std::min(sheet.Height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(sheet.Width, x + w); ++i)
      sheet.At(i, j) = MakePixel(c.R, c.G, c.B);
}

void Checkerboard(TPicture& sheet, int x, int y, int w, int h, int square) {
  for (int j = std::max(0, y); j < std::min(sheet.Height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(sheet.Width, x + w); ++i) {
      // Squares count from the area's own corner, so the pattern moves with it. With squares of 8,
      // offset (8, 0) gives 1 + 0, the lighter 70, and (8, 8) gives 2, the darker 45.
      const bool odd = (((i - x) / square) + ((j - y) / square)) % 2 != 0;
      const std::uint8_t v = odd ? 70 : 45;
      sheet.At(i, j) = MakePixel(v, v, v);
    }
}

void DrawPicture(TPicture& sheet, const TPicture& source, int sx, int sy, int sw, int sh, int x,
                 int y, int zoom, const TTint& tint) {
  for (int j = 0; j < sh; ++j) {
    const int srcY = sy + j;
    if (srcY < 0 || srcY >= source.Height) continue;
    // Dividing by sh and not sh - 1 ends the ramp one step short of the bottom colour: over 4 rows
    // from 0 to 200 the factors are 0, 50, 100 and 150.
    const double t = sh > 1 ? static_cast<double>(j) / sh : 0.0;
    const auto lerp = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint32_t>(a + (b - a) * t + 0.5);
    };
    const std::uint32_t kr = tint.Enabled ? lerp(tint.Top.R, tint.Bottom.R) : 255;
    const std::uint32_t kg = tint.Enabled ? lerp(tint.Top.G, tint.Bottom.G) : 255;
    const std::uint32_t kb = tint.Enabled ? lerp(tint.Top.B, tint.Bottom.B) : 255;
    for (int i = 0; i < sw; ++i) {
      const int srcX = sx + i;
      if (srcX < 0 || srcX >= source.Width) continue;
      const std::uint32_t s = source.At(srcX, srcY);
      const std::uint32_t a = PixelA(s);
      if (a == 0) continue;
      const std::uint32_t r = PixelR(s) * kr / 255, g = PixelG(s) * kg / 255, b = PixelB(s) * kb / 255;
      for (int dy = 0; dy < zoom; ++dy) {
        const int py = y + j * zoom + dy;
        if (py < 0 || py >= sheet.Height) continue;
        for (int dx = 0; dx < zoom; ++dx) {
          const int px = x + i * zoom + dx;
          if (px < 0 || px >= sheet.Width) continue;
          std::uint32_t& d = sheet.At(px, py);
          d = MakePixel(Mix(PixelR(d), r, a), Mix(PixelG(d), g, a), Mix(PixelB(d), b, a));
        }
      }
    }
  }
}

int DrawText(TPicture& sheet, const TPicture& glyphs, const TFontAsset& font,
             std::string_view text, int x, int y, int zoom, const TTint& tint) {
  const int columns = glyphs.Width / font.CellWidth;
  for (char ch : text) {
    const int g = static_cast<unsigned char>(ch) - kFirstGlyphCode;
    // Characters without a glyph are skipped and leave the pen where it is.
    if (g < 0 || g >= kFontGlyphCount) continue;
    DrawPicture(sheet, glyphs, (g % columns) * font.CellWidth, (g / columns) * font.CellHeight,
                font.CellWidth, font.CellHeight, x, y, zoom, tint);
    x += GlyphAdvance(font, g) * zoom;
  }
  return x;
}

}  // namespace vt
