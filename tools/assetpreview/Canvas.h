// Drawing on the preview sheet: alpha-over copies at an integer zoom, a
// checkerboard behind transparent pictures, gradient-tinted pictures and
// text set with a glyph picture's advance table, as the show draws it.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Picture.h"
#include "fontgen/GlyphLayout.h"

namespace vt {

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
};

void FillArea(TPicture& sheet, int x, int y, int w, int h, TRgb color);
void Checkerboard(TPicture& sheet, int x, int y, int w, int h, int square);

// Draws source rows (sx, sy, sw, sh) at (x, y), each source pixel as a
// zoom x zoom block, blended over the sheet by the source alpha. With
// tinting, colour runs from top to bottom of the area (multiplied into the
// source colour as the two-colour draw does); otherwise the source colour.
struct TTint {
  bool Enabled = false;
  TRgb Top, Bottom;
};
void DrawPicture(TPicture& sheet, const TPicture& source, int sx, int sy, int sw, int sh, int x,
                 int y, int zoom, const TTint& tint = {});

// Sets `text` with the glyph picture: glyph g from cell g, the pen moving
// by the advance of each character; returns the pen position at the end
// (in sheet pixels).
int DrawText(TPicture& sheet, const TPicture& glyphs, const TFontAsset& font,
             std::string_view text, int x, int y, int zoom, const TTint& tint);

}  // namespace vt
