// A per-pixel 3 x 3 convolution: every pixel of the bitmap has its own nine
// weights and divisor. Applied to a bitmap that is not cleared between
// frames it turns what is drawn into trails (drips, radial streaks, swirl).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/BitmapEx.h"
#include "graphics/Rect.h"

namespace vt {

// W0..W2 the row above (x-1, x, x+1), W3..W5 the pixel's row, W6..W8 below.
struct TFxKernel {
  std::int16_t W[9] = {};
  std::int16_t Divisor = 0;
  bool operator==(const TFxKernel&) const = default;
};

class TFxObject {
 public:
  TFxObject() = default;

  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  // Either resets every kernel to zero (a negative size counts as 0).
  void SetWidth(std::int32_t value);
  void SetHeight(std::int32_t value);

  // (0,1,0, 0,10,0, 0,0,0) / 12 everywhere: fade by 1/12, drip downwards.
  void SetDefaultKernels();
  // Each pixel draws on itself and its neighbours towards the centre.
  void SetRadialKernels();
  // Each pixel takes from the direction turned 60 degrees from the point
  // below the bottom row's middle.
  void SetSwirlKernels();

  // Filters the interior of bitmap in place (resizing the grid, and so
  // zeroing the kernels, when the size differs; converting to 32 bits).
  // Border rows and columns keep their pixels; interior pixels get alpha 0.
  // A channel quotient above 255 is stored as 255; a kernel whose divisor
  // is 0 or negative gives 0.
  void Apply(TBitmapEx& bitmap);

  // Kernel of pixel (x, y); both must lie inside the grid.
  TFxKernel& Kernel(std::int32_t x, std::int32_t y) { return Kernels_[Index(x, y)]; }
  const TFxKernel& Kernel(std::int32_t x, std::int32_t y) const { return Kernels_[Index(x, y)]; }

  // Each weight := weight x factor, rounded half to even (divisor untouched).
  static void ScaleKernel(TFxKernel& k, double factor);
  // c.W[i] := a.W[i] + b.W[i] for the nine weights.
  static void AddKernels(const TFxKernel& a, const TFxKernel& b, TFxKernel& c);
  // Mix of the two compass kernels around angle (degrees); weights sum to 45.
  static void DirectionKernel(TFxKernel& k, double angle);

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width_) +
           static_cast<std::size_t>(x);
  }
  void Resize();

  std::int32_t Width_ = 0;
  std::int32_t Height_ = 0;
  std::vector<TFxKernel> Kernels_;  // Height rows of Width kernels
  TBitmapEx Source_;                // unfiltered copy, kept between calls
};

// Direction from (x1, y1) to (x2, y2) in radians, in [0, 2 pi]; equal X
// gives 3 pi / 2 when y1 > y2, else pi / 2 (also for the same point).
double VectorAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// (centre.X + R(cos(angle) * radiusX), centre.Y + R(sin(angle) * radiusY)),
// R rounding half to even.
TPoint EllipsePoint(TPoint centre, double radiusX, double radiusY, double angle);

}  // namespace vt
