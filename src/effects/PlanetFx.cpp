// The planet mapper's map building (ray and sphere, rotations, texture
// position, light, rim fade) and its row spans; the per-frame texture draw
// is in PlanetDraw.cpp.
#include "effects/PlanetFx.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/Numeric.h"
#include "base/StateVisitor.h"

namespace vt {

namespace {

// Distance of the viewer in front of the screen plane, squared.
constexpr double kViewer2 = 4000000.0;
}  // namespace

// The clamped value is what gets compared, so asking for 3 at width 8 marks nothing. Only the
// setting changes here: the stored map keeps its old size in MapWidth_ until Update runs.
void TPlanetMapper::SetWidth(std::int32_t value) {
  value = std::max(value, kMinSize);
  if (value != Width_) {
    SizeChanged_ = true;
    NeedsUpdate_ = true;
  }
  Width_ = value;
}

void TPlanetMapper::SetHeight(std::int32_t value) {
  value = std::max(value, kMinSize);
  if (value != Height_) {
    SizeChanged_ = true;
    NeedsUpdate_ = true;
  }
  Height_ = value;
}

void TPlanetMapper::SetAngleX(std::int32_t degrees) {
  // The degrees are compared as given, so going from 0 to 360 also casts every ray again.
  if (degrees != AngleX_) NeedsUpdate_ = GeometryChanged_ = true;
  AngleX_ = degrees;
}

void TPlanetMapper::SetAngleZ(std::int32_t degrees) {
  if (degrees != AngleZ_) NeedsUpdate_ = GeometryChanged_ = true;
  AngleZ_ = degrees;
}

// GeometryChanged_ is left as it is, so after a change of light alone Update skips the ray casting
// and goes straight to ApplyLight.
void TPlanetMapper::SetLightX(double value) {
  if (value != LightX_) NeedsUpdate_ = true;
  LightX_ = value;
}

void TPlanetMapper::SetLightY(double value) {
  if (value != LightY_) NeedsUpdate_ = true;
  LightY_ = value;
}

void TPlanetMapper::SetLightZ(double value) {
  if (value != LightZ_) NeedsUpdate_ = true;
  LightZ_ = value;
}

const TMapPoint& TPlanetMapper::Point(std::int32_t column, std::int32_t row) const {
  // Checked against the stored map's size, since Width_ and Height_ may already have moved on;
  // before the first Update every index throws.
  if (column < 0 || column >= MapWidth_ || row < 0 || row >= MapHeight_) {
    throw std::out_of_range("map point outside the map");
  }
  return Map_[static_cast<std::size_t>(row) * static_cast<std::size_t>(MapWidth_) +
              static_cast<std::size_t>(column)];
}

void TPlanetMapper::AllocateMap() {
  if (!SizeChanged_) return;
  Spans_.assign(static_cast<std::size_t>(Height_), TMapSpan{});
  Map_.assign(static_cast<std::size_t>(Height_) * static_cast<std::size_t>(Width_),
              TMapPoint{kEmptyU, kEmptyInt, kEmptyInt});
  Surface_.assign(Map_.size(), TSurfacePoint{});
  MapWidth_ = Width_;
  MapHeight_ = Height_;
  MapEmpty_ = false;
  NeedsUpdate_ = true;
  // The assigns above wiped the points and spans, so the geometry must be built anew before
  // ApplyLight follows the span pointers.
  GeometryChanged_ = true;
  SizeChanged_ = false;
}

void TPlanetMapper::ReleaseMap() {
  if (!MapEmpty_) {
    Spans_.clear();
    Spans_.shrink_to_fit();
    Map_.clear();
    Map_.shrink_to_fit();
    Surface_.clear();
    Surface_.shrink_to_fit();
    MapWidth_ = 0;
    MapHeight_ = 0;
  }
  NeedsUpdate_ = true;
  MapEmpty_ = true;
  SizeChanged_ = Width_ != 0 && Height_ != 0;
}

void TPlanetMapper::Update() {
  if (!NeedsUpdate_ || Width_ == 0 || Height_ == 0) return;
  // AllocateMap comes first because it may set GeometryChanged_ and BuildGeometry indexes the map
  // by the new size. ApplyLight comes last because BuildGeometry leaves each shade at 0 and sets
  // the radii and spans it reads.
  AllocateMap();
  if (GeometryChanged_) BuildGeometry();
  ApplyLight();
  NeedsUpdate_ = false;
}

void TPlanetMapper::VisitState(TStateVisitor& state) {
  std::int32_t height = Height_, width = Width_, angleX = AngleX_, angleZ = AngleZ_;
  double lightX = LightX_, lightY = LightY_, lightZ = LightZ_;
  // Fields works on copies, so on a load the setters can still compare with the old members, and
  // loaded sizes pass through the minimum.
  state.Fields(height, width, angleX, angleZ, lightX, lightY, lightZ);
  if (!state.Loading()) return;
  SetHeight(height);
  SetWidth(width);
  SetAngleX(angleX);
  SetAngleZ(angleZ);
  SetLightX(lightX);
  SetLightY(lightY);
  SetLightZ(lightZ);
  Update();
}

void TPlanetMapper::BuildGeometry() {
  const double w = Width_, h = Height_;
  // The longer side sets the radius and the shorter one is stretched over the same range. At 64 x
  // 32, r is 32: x steps by 1 per column and y by 2 per row, so the disc becomes an ellipse.
  const double r = std::max(w, h) / 2.0;
  // Sphere radius whose outline, seen from the viewer, is the circle of radius r.
  const double g = 2000.0 * r / std::sqrt(r * r + kViewer2);
  const double g2 = g * g;
  const double az = AngleZ_ * std::numbers::pi / 180.0, ax = AngleX_ * std::numbers::pi / 180.0;
  const double cz = std::cos(az), sz = std::sin(az), cx = std::cos(ax), sx = std::sin(ax);

  for (std::int32_t i = 0; i < Height_; ++i) {
    const std::size_t rowStart = static_cast<std::size_t>(i) * static_cast<std::size_t>(Width_);
    TMapPoint* row = &Map_[rowStart];
    TSurfacePoint* surface = &Surface_[rowStart];
    for (std::int32_t j = 0; j < Width_; ++j) {
      TMapPoint& p = row[j];
      p = TMapPoint{kEmptyU, kEmptyInt, kEmptyInt};
      const double x = j * 2.0 * r / w - r + 0.5;
      const double y = i * 2.0 * r / h - r + 0.5;
      const double v2 = x * x + y * y;
      if (std::sqrt(v2) > r) continue;

      // The nearer hit of the ray from the viewer through (x, y) on the screen.
      const double root = std::sqrt(std::max(0.0, (g2 - v2) * kViewer2 + g2 * v2));
      // With the viewer at z = 2000 and the screen at z = 0, a ray point is (t x, t y, 2000 (1 -
      // t)). Putting it on the sphere gives a quadratic in t whose smaller root is the hit facing
      // the viewer. At x = y = 0, t is 1 - g / 2000 and hz is g.
      const double t = (kViewer2 - root) / (v2 + kViewer2);
      const double hx = t * x, hy = t * y;
      const double hz = std::sqrt(std::max(0.0, g2 - hx * hx - hy * hy));

      // Turns the hit by AngleX_ in the y-z plane, then by AngleZ_ in the x-y plane; the second
      // turn leaves the depth k alone.
      const double pp = hx * cz - hy * sz * cx + hz * sz * sx;
      const double q = std::clamp(hx * sz + hy * cz * cx - hz * cz * sx, -g, g);
      const double k = hy * sx + hz * cx;

      const double m = std::sqrt(g2 - q * q);
      const double lat = std::acos(std::clamp(q / g, -1.0, 1.0));
      // On the pole axis (m = 0) the longitude is undefined: column 0 then.
      const double lon = m > 0.0 ? std::acos(std::clamp(-std::clamp(pp, -m, m) / m, -1.0, 1.0)) : 0.0;

      // The arc cosine covers only half a turn, so the sign of k picks the half. With w = 64, a
      // longitude of pi / 2 gives column 32 in front and 127 - 32 = 95 behind.
      double u = std::min(w * lon / std::numbers::pi, w - 1.0);
      const double tv = std::min(h * lat / std::numbers::pi, h - 1.0);
      if (k < 0.0) u = 2.0 * w - 1.0 - u;

      // The shade is filled in by ApplyLight.
      p = TMapPoint{u, Trunc32(tv), 0};
      // The hit is stored unrotated because the light is given in screen space and must not turn
      // with the planet.
      surface[j] = TSurfacePoint{hx, hy, hz, std::hypot(r - 0.5 - j, r - 0.5 - i)};
    }
  }
  Radius_ = r;
  SphereRadius_ = g;
  BuildSpans();
  GeometryChanged_ = false;
}

void TPlanetMapper::ApplyLight() {
  const double r = Radius_, g = SphereRadius_;
  const double light = std::sqrt(LightX_ * LightX_ + LightY_ * LightY_ + LightZ_ * LightZ_);
  for (std::int32_t i = 0; i < MapHeight_; ++i) {
    const TMapSpan& span = Spans_[static_cast<std::size_t>(i)];
    const std::size_t first = static_cast<std::size_t>(span.First - Map_.data());
    TMapPoint* row = &Map_[first];
    const TSurfacePoint* surface = &Surface_[first];
    for (std::int32_t k = 0; k < span.Count; ++k) {
      if (row[k].U == kEmptyU) continue;
      const TSurfacePoint& h = surface[k];
      // The hit has length g, so this is the cosine between surface normal and light: 0.5 gives
      // shade 127. A zero light vector skips the division and leaves the floor of 8.
      double s = light > 0.0 ? (LightX_ * h.X + LightY_ * h.Y + LightZ_ * h.Z) / (light * g) : 0.0;
      s = std::max(s, 0.0);
      std::int32_t shade = std::max(Trunc32(s * 255.0), 8);  // the unlit side stays faintly visible
      // Fade the outermost ring by how far the pixel centre lies beyond r - 1.
      if (h.Distance > r - 1.0) shade = std::max(Round32((r - h.Distance) * shade), 0);
      row[k].Shade = shade;
    }
  }
}

void TPlanetMapper::BuildSpans() {
  for (std::int32_t i = 0; i < MapHeight_; ++i) {
    const TMapPoint* row = &Map_[static_cast<std::size_t>(i) * static_cast<std::size_t>(MapWidth_)];
    std::int32_t start = 0;
    while (start < MapWidth_ - 1 && row[start].U == kEmptyU) ++start;
    std::int32_t last = MapWidth_ - 1;
    while (last > 0 && row[last].U == kEmptyU) --last;
    // In a row without disc pixels start stops at the last column and last at 0, so a width of 64
    // gives n = -62, stored as an empty span.
    const std::int32_t n = last - start + 1;
    Spans_[static_cast<std::size_t>(i)] = n > 0 ? TMapSpan{start, row + start, n} : TMapSpan{0, row + start, 0};
  }
}

}  // namespace vt
