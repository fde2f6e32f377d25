// A supersampled light buffer of the impact renderer: linear colours with
// additive Gaussian splats and rings, plus the planet's coverage, reduced
// to the 80 x 50 frame by box averaging.
#pragma once

#include <cstdint>
#include <vector>

#include "impactgen/ImpactMath.h"

namespace vt::impact {

class TLayer {
 public:
  // width x height sub-pixels; `scale` sub-pixels per frame pixel.
  TLayer(std::int32_t width, std::int32_t height, std::int32_t scale);

  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  std::int32_t Scale() const { return Scale_; }
  void Clear();

  TRgb& At(std::int32_t x, std::int32_t y) { return Light_[Index(x, y)]; }
  double& Coverage(std::int32_t x, std::int32_t y) { return Cover_[Index(x, y)]; }

  // Adds a round Gaussian spot centred at frame position (x, y) (pixels,
  // continuous: pixel (0, 0) spans 0..1), sigma in frame pixels.
  void Splat(double x, double y, double sigma, TRgb color);
  // Adds a thin ring of the given radius around (x, y), Gaussian across.
  void Ring(double x, double y, double radius, double sigma, TRgb color);

  // Box average of each frame pixel's sub-pixels.
  TRgb FrameLight(std::int32_t x, std::int32_t y) const;
  double FrameCoverage(std::int32_t x, std::int32_t y) const;

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(x);
  }
  std::int32_t Width_, Height_, Scale_;
  std::vector<TRgb> Light_;
  std::vector<double> Cover_;
};

}  // namespace vt::impact
