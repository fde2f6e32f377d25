// The per-pixel 3 x 3 filter: kernel builders, the geometry helpers they
// use and Apply (its rows are in FxRows.cpp). Kernels are built once; Apply
// runs every frame and only reads rows of a copy that it keeps between calls.
#include "graphics/BitmapFx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Numeric.h"
#include "graphics/FxRows.h"

namespace vt {

namespace {

// Gives every pixel its own kernel and filters a bitmap through that grid. The radial and swirl
// builders take the direction from a pixel to a centre and turn it into weights and a divisor,
// while the default builder copies one kernel everywhere. The size must be set before a builder
// runs, because a resize zeroes the grid and Apply resizes when the bitmap differs. Y grows
// downwards, so an angle of pi / 2 points down the picture.
constexpr double kPi = std::numbers::pi;

std::int16_t WeightSum(const TFxKernel& k) {
  std::int32_t sum = 0;
  for (const std::int16_t w : k.W) sum += w;
  return static_cast<std::int16_t>(sum);
}

}  // namespace

double VectorAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 == x1) return y1 > y2 ? 3 * kPi / 2 : kPi / 2;
  double a = std::atan(static_cast<double>(std::int64_t{y2} - y1) /
                       static_cast<double>(std::int64_t{x2} - x1));
  // atan covers just the right half circle, so a leftward direction is shifted by pi and then
  // wrapped: (0, 0) to (-1, 0) gives 0, then -pi, then pi.
  if (x2 < x1) a -= kPi;
  while (a < 0) a += 2 * kPi;
  while (a > 2 * kPi) a -= 2 * kPi;
  return a;
}

TPoint EllipsePoint(TPoint centre, double radiusX, double radiusY, double angle) {
  return TPoint{centre.X + Round32(std::cos(angle) * radiusX),
                centre.Y + Round32(std::sin(angle) * radiusY)};
}

void TFxObject::Resize() {
  Kernels_.assign(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_),
                  TFxKernel{});
}

void TFxObject::SetWidth(std::int32_t value) {
  Width_ = std::max(value, 0);
  Resize();
}

void TFxObject::SetHeight(std::int32_t value) {
  Height_ = std::max(value, 0);
  Resize();
}

void TFxObject::ScaleKernel(TFxKernel& k, double factor) {
  for (std::int16_t& w : k.W) w = static_cast<std::int16_t>(RoundHalfEven(w * factor));
}

void TFxObject::AddKernels(const TFxKernel& a, const TFxKernel& b, TFxKernel& c) {
  for (int i = 0; i < 9; ++i) c.W[i] = static_cast<std::int16_t>(a.W[i] + b.W[i]);
}

void TFxObject::DirectionKernel(TFxKernel& k, double angle) {
  // Compass kernels E0 (right) .. E7 (lower right), counter-clockwise.
  static constexpr int kCompass[8] = {5, 2, 1, 0, 3, 6, 7, 8};
  if (!std::isfinite(angle)) angle = 0;
  angle = std::fmod(angle, 360.0);  // the same as repeated +-360, in one step
  if (angle < 0) angle += 360;
  // A tiny negative angle plus 360 can round to exactly 360, which has to wrap to 0.
  if (angle >= 360) angle -= 360;
  // The angle splits into a sector s and m degrees within it: 100 gives s = 2 and m = 10, so W[1]
  // gets 35 and W[0] gets 10.
  const std::int32_t m = static_cast<std::int32_t>(RoundHalfEven(angle) % 45);
  const std::int32_t s = std::min(static_cast<std::int32_t>(angle / 45), 7);
  TFxKernel p, q;
  p.W[kCompass[s]] = 1;
  q.W[kCompass[(s + 1) % 8]] = 1;
  ScaleKernel(p, 45 - m);
  ScaleKernel(q, m);
  AddKernels(p, q, k);
}

void TFxObject::SetDefaultKernels() {
  TFxKernel k;
  k.W[1] = 1;
  k.W[4] = 10;
  k.Divisor = static_cast<std::int16_t>(WeightSum(k) + 1);
  std::fill(Kernels_.begin(), Kernels_.end(), k);
}

void TFxObject::SetRadialKernels() {
  const std::int32_t cx = (Width_ - 1) / 2, cy = (Height_ - 1) / 2;
  const auto r50 = [](double v) { return static_cast<std::int16_t>(RoundHalfEven(50 * v)); };
  for (std::int32_t y = 0; y < Height_; ++y) {
    for (std::int32_t x = 0; x < Width_; ++x) {
      const double a = VectorAngle(x, y, cx, cy);
      const TPoint d = EllipsePoint(TPoint{0, 0}, 100, 100, a);
      const double fx = std::abs(d.X) / 100.0, fy = std::abs(d.Y) / 100.0;
      const int ix = (d.X > 0) - (d.X < 0) + 1, iy = (d.Y > 0) - (d.Y < 0) + 1;
      const double len = std::sqrt(fx * fx + fy * fy);
      TFxKernel& k = Kernel(x, y);
      k = TFxKernel{};
      // These four writes can share cells, so their order counts. Straight right gives d = (100,
      // 0), ix = 2, iy = 1: W[5] and W[4] are first 0, then 50, and the divisor is 99.
      k.W[3 * iy + ix] = static_cast<std::int16_t>(50 - r50(len));
      k.W[3 * iy + 1] = r50(std::sqrt(1 - fx));
      k.W[3 + ix] = r50(std::sqrt(1 - fy));
      k.W[4] = r50(len);
      k.Divisor = static_cast<std::int16_t>(WeightSum(k) - 1);
    }
  }
}

void TFxObject::SetSwirlKernels() {
  const std::int32_t cx = Width_ / 2, cy = Height_;
  for (std::int32_t y = 0; y < Height_; ++y) {
    for (std::int32_t x = 0; x < Width_; ++x) {
      const double d = VectorAngle(x, y, cx, cy) * 180 / kPi;
      TFxKernel& k = Kernel(x, y);
      k = TFxKernel{};
      // Directly above the centre d is 90, so the angle is 150: W[0] gets 30 and W[3] gets 15. The
      // divisor, set afterwards because DirectionKernel leaves it alone, is 45.
      DirectionKernel(k, static_cast<double>(RoundHalfEven(d) + 60));
      k.Divisor = WeightSum(k);
    }
  }
}

void TFxObject::Apply(TBitmapEx& bitmap) {
  if (bitmap.Width() != Width_) SetWidth(bitmap.Width());
  if (bitmap.Height() != Height_) SetHeight(bitmap.Height());
  if (Width_ < 3 || Height_ < 3) return;  // no interior pixels
  bitmap.Ensure32Bit();
  // Rows are overwritten in place, so without the copy row y + 1 would read row y already
  // filtered. Converting first gives the copy 32-bit rows too.
  Source_.Assign(bitmap);  // same size every frame: the copy reuses its storage
  for (std::int32_t y = 1; y + 1 < Height_; ++y)
    fx::ConvolveRow(Source_.ScanLine32(y - 1), Source_.ScanLine32(y), Source_.ScanLine32(y + 1),
                    bitmap.ScanLine32(y), &Kernels_[Index(0, y)], Width_);
}

}  // namespace vt
