// Splats, rings and the box reduction of the supersampled light buffer.
#include "impactgen/ImpactLayer.h"

#include <algorithm>
#include <cmath>

namespace vt::impact {

// Accumulates light in a buffer finer than the frame and averages it back down to frame pixels.
// Splat and Ring take frame coordinates, multiply them by Scale_ and add into Light_, so
// overlapping shapes brighten each other. FrameLight and FrameCoverage then read blocks of Scale_
// x Scale_ sub-pixels. Clear zeroes both buffers; without it, new light lands on top of the old.
TLayer::TLayer(std::int32_t width, std::int32_t height, std::int32_t scale)
    : Width_(width),
      Height_(height),
      Scale_(scale),
      Light_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      Cover_(Light_.size()) {}

void TLayer::Clear() {
  std::fill(Light_.begin(), Light_.end(), TRgb{});
  std::fill(Cover_.begin(), Cover_.end(), 0.0);
}

void TLayer::Splat(double x, double y, double sigma, TRgb color) {
  const double s = Scale_;
  // The floor of half a sub-pixel keeps k finite for a sigma of 0 and stops a tiny spot from
  // slipping between sub-pixel centres.
  const double cx = x * s, cy = y * s, sg = std::max(sigma * s, 0.5);
  const double reach = 3.0 * sg;
  // Clamping to the buffer leaves x0 > x1 or y0 > y1 for a spot wholly outside, so the loops do
  // nothing. At scale 4, x = 10 and sigma 0.5 give cx = 40, sg = 2 and columns 34 to 46.
  const auto x0 = std::max(0, static_cast<std::int32_t>(std::floor(cx - reach)));
  const auto x1 = std::min(Width_ - 1, static_cast<std::int32_t>(std::ceil(cx + reach)));
  const auto y0 = std::max(0, static_cast<std::int32_t>(std::floor(cy - reach)));
  const auto y1 = std::min(Height_ - 1, static_cast<std::int32_t>(std::ceil(cy + reach)));
  const double k = 1.0 / (2.0 * sg * sg);
  for (std::int32_t py = y0; py <= y1; ++py) {
    const double dy = py + 0.5 - cy;
    for (std::int32_t px = x0; px <= x1; ++px) {
      const double dx = px + 0.5 - cx;
      const double w = std::exp(-(dx * dx + dy * dy) * k);
      if (w > 1e-4) At(px, py) += color * w;
    }
  }
}

void TLayer::Ring(double x, double y, double radius, double sigma, TRgb color) {
  const double s = Scale_;
  const double cx = x * s, cy = y * s, r = radius * s, sg = std::max(sigma * s, 0.5);
  const double k = 1.0 / (2.0 * sg * sg);
  for (std::int32_t py = 0; py < Height_; ++py) {
    const double dy = py + 0.5 - cy;
    for (std::int32_t px = 0; px < Width_; ++px) {
      const double dx = px + 0.5 - cx;
      const double d = std::sqrt(dx * dx + dy * dy) - r;
      // d is the signed distance from the circle, so light falls off equally inside and outside
      // it. At the cut-off of 3.5 sg the weight is down to about 0.002.
      if (std::abs(d) < 3.5 * sg) At(px, py) += color * std::exp(-d * d * k);
    }
  }
}

TRgb TLayer::FrameLight(std::int32_t x, std::int32_t y) const {
  TRgb sum;
  // At scale 4, frame pixel (2, 1) averages columns 8 to 11 and rows 4 to 7.
  for (std::int32_t j = 0; j < Scale_; ++j)
    for (std::int32_t i = 0; i < Scale_; ++i) sum += Light_[Index(x * Scale_ + i, y * Scale_ + j)];
  return sum * (1.0 / (Scale_ * Scale_));
}

double TLayer::FrameCoverage(std::int32_t x, std::int32_t y) const {
  double sum = 0;
  for (std::int32_t j = 0; j < Scale_; ++j)
    for (std::int32_t i = 0; i < Scale_; ++i) sum += Cover_[Index(x * Scale_ + i, y * Scale_ + j)];
  return sum / (Scale_ * Scale_);
}

}  // namespace vt::impact
