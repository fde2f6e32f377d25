/*
 * Turns a glyph's coverage map into finished cell pixels: a search of the neighbourhood finds how
 * strong the halo is at each pixel, and that strength is merged with the pixel's own ink into one
 * colour.
 */
#include "fontgen/GlyphHalo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vt {
namespace {

std::uint8_t LargestNear(const TCoverage& cov, int x, int y, int reach) {
  std::uint8_t best = 0;
  // Clipping to the cell keeps the search inside Values at the edges.
  const int y0 = std::max(0, y - reach), y1 = std::min(cov.Height - 1, y + reach);
  const int x0 = std::max(0, x - reach), x1 = std::min(cov.Width - 1, x + reach);
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx)
      best = std::max(best, cov.Values[static_cast<std::size_t>(yy * cov.Width + xx)]);
  return best;
}

std::uint32_t HaloPixel(std::uint8_t cov, std::uint8_t near, double opacity) {
  const double a = cov / 255.0;
  const double h = opacity * near / 255.0;
  const double alpha = a + h * (1.0 - a);
  if (alpha <= 0.0) return 0x00FFFFFFu;
  const auto A = static_cast<std::uint32_t>(std::lround(255.0 * alpha));
  // Dividing by alpha cancels the multiplication a blend does later. Bare halo beside full ink at
  // opacity 0.5 gives a = 0, alpha = 0.5, hence 0x80000000.
  const auto grey = static_cast<std::uint32_t>(std::lround(255.0 * a / alpha));
  return (A << 24) | (grey << 16) | (grey << 8) | grey;
}

}  // namespace

void PaintCell(const TCoverage& cov, const THalo& halo, std::span<std::uint32_t> out) {
  for (int y = 0; y < cov.Height; ++y)
    for (int x = 0; x < cov.Width; ++x) {
      const auto i = static_cast<std::size_t>(y * cov.Width + x);
      const std::uint8_t near = halo.Width > 0 ? LargestNear(cov, x, y, halo.Width) : 0;
      out[i] = HaloPixel(cov.Values[i], near, halo.Width > 0 ? halo.Opacity : 0.0);
    }
}

}  // namespace vt
