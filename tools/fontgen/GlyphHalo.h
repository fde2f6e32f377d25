// The dark halo of a glyph picture: white ink over a partial black that
// reaches HaloWidth pixels past it, stored per pixel as one grey and one
// alpha. Blended over a picture, the halo pulls what lies around the
// letters toward black; over black it leaves the letters as they are.
#pragma once

#include <cstdint>
#include <span>

#include "fontgen/GlyphRaster.h"

namespace vt {

struct THalo {
  int Width = 0;         // reach in pixels; 0: no halo
  double Opacity = 0.0;  // the halo's alpha next to full ink
};

// The cell's pixels, row by row into `out` (the coverage's Width x Height).
// For coverage cov and the largest coverage d within the reach (a square,
// clipped to the cell): a = cov / 255, h = Opacity d / 255,
// A = a + h (1 - a); the pixel is transparent white (0x00FFFFFF) where
// A = 0, else alpha round(255 A) and grey round(255 a / A).
void PaintCell(const TCoverage& cov, const THalo& halo, std::span<std::uint32_t> out);

}  // namespace vt
