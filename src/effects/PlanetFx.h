// The planet mapper: draws a textured, lit sphere of Width x Height pixels.
// All geometry (ray casting, two rotations, longitude, latitude and light)
// is done once per settings change in Update and stored per pixel; a
// change of the light alone only relights the stored surface points. Draw
// only samples the texture at the stored column plus a scroll offset,
// blends two neighbouring texels and scales by the stored light.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "graphics/BitmapEx.h"

namespace vt {

class TStateVisitor;

// One map pixel: texture column (0 .. 2 Width - 1, the whole circumference
// spans 2 Width columns), texture row and light in 256ths.
struct TMapPoint {
  double U;
  std::int32_t V;
  std::int32_t Shade;
};
static_assert(sizeof(TMapPoint) == 16);

// The non-empty run of one map row: points Start .. Start + Count - 1.
struct TMapSpan {
  std::int32_t Start = 0;
  const TMapPoint* First = nullptr;
  std::int32_t Count = 0;
};

class TPlanetMapper {
 public:
  // Value of a pixel outside the sphere's disc (U is what the tests compare).
  static constexpr double kEmptyU = -2147483648.0;
  static constexpr std::int32_t kEmptyInt = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kMinSize = 8;

  // 64 x 64, angles 0, light (0, 0, 0); the map is built by the first Update.
  TPlanetMapper() = default;
  ~TPlanetMapper() { ReleaseMap(); }
  TPlanetMapper(const TPlanetMapper&) = delete;
  TPlanetMapper& operator=(const TPlanetMapper&) = delete;

  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  // Values below 8 become 8. A new value marks the map for resizing and
  // rebuilding; nothing here ever clears a mark.
  void SetWidth(std::int32_t value);
  void SetHeight(std::int32_t value);

  // Degrees: about the horizontal screen axis, then about the viewing axis.
  std::int32_t AngleX() const { return AngleX_; }
  std::int32_t AngleZ() const { return AngleZ_; }
  void SetAngleX(std::int32_t degrees);
  void SetAngleZ(std::int32_t degrees);
  // Direction towards the light in screen space: x right, y down, z towards
  // the viewer. A new value marks the map for rebuilding.
  double LightX() const { return LightX_; }
  double LightY() const { return LightY_; }
  double LightZ() const { return LightZ_; }
  void SetLightX(double value);
  void SetLightY(double value);
  void SetLightZ(double value);

  bool NeedsUpdate() const { return NeedsUpdate_; }
  bool MapEmpty() const { return MapEmpty_; }
  bool SizeChanged() const { return SizeChanged_; }

  // Rebuilds the map when a setting changed (reallocating it only when the
  // size changed). Call after configuring and before Draw.
  void Update();

  // Draws the sphere with the map's top-left corner at (destX, destY) of
  // dest; offset is added to every texture column (it wraps around the
  // texture's width, so scrolling it turns the sphere). Disc pixels are
  // replaced (alpha 0); the rest of dest is untouched. Both bitmaps are
  // brought to 32 bits. Pixels that would fall outside dest are skipped,
  // texture rows past the texture's last row read its last row, and an
  // offset that is not a finite number draws nothing.
  void Draw(TBitmapEx& texture, TBitmapEx& dest, double offset, std::int32_t destX,
            std::int32_t destY) const;

  // The map as the last Update built it (MapWidth x MapHeight).
  std::int32_t MapWidth() const { return MapWidth_; }
  std::int32_t MapHeight() const { return MapHeight_; }
  const TMapPoint& Point(std::int32_t column, std::int32_t row) const;
  const TMapSpan& Span(std::int32_t row) const { return Spans_.at(static_cast<std::size_t>(row)); }

  // a brought into [0, width) for a whole width of 1 or more: repeatedly adding
  // or taking away width, with the same result as those steps however far
  // a lies outside (a value beyond 64 widths is first reduced by fmod).
  static double WrapColumn(double a, double width);

  // Byte-wise c0 + (c1 - c0) f, rounded half to even (all four bytes).
  static std::uint32_t LerpColor(std::uint32_t c0, std::uint32_t c1, double f);
  // Colour bytes times shade / 256; the alpha byte becomes 0.
  static std::uint32_t ScaleColor(std::uint32_t color, std::int32_t shade);
  // ScaleColor(LerpColor(c0, c1, f), shade), the same bits, in one pass:
  // what Draw writes for one pixel.
  static std::uint32_t ShadedTexel(std::uint32_t c0, std::uint32_t c1, double f, std::int32_t shade);

  // The settings (size, angles, light), saved or restored for a checkpoint.
  // A load applies them through the setters and calls Update, so the map is
  // rebuilt only for settings that differ. The map, surface and spans are
  // not visited: Update derives them from the settings alone.
  void VisitState(TStateVisitor& state);

 private:
  // What the light needs of one disc pixel: the surface point the ray hits
  // and the distance of the pixel centre from the disc's centre.
  struct TSurfacePoint {
    double X = 0.0, Y = 0.0, Z = 0.0;
    double Distance = 0.0;
  };

  void AllocateMap();
  void BuildGeometry();
  void BuildSpans();
  void ApplyLight();
  void ReleaseMap();

  std::vector<TMapPoint> Map_;  // MapHeight_ rows of MapWidth_ points
  std::vector<TSurfacePoint> Surface_;  // beside Map_, point for point
  std::vector<TMapSpan> Spans_;
  double Radius_ = 0.0;        // of the disc on the screen
  double SphereRadius_ = 0.0;  // of the sphere whose outline the disc is
  bool GeometryChanged_ = true;  // size or angles changed since the last build
  std::int32_t MapWidth_ = 0;
  std::int32_t MapHeight_ = 0;
  std::int32_t Height_ = 64;
  std::int32_t Width_ = 64;
  bool NeedsUpdate_ = true;
  bool MapEmpty_ = true;
  bool SizeChanged_ = true;
  std::int32_t AngleX_ = 0;
  std::int32_t AngleZ_ = 0;
  double LightX_ = 0.0;
  double LightY_ = 0.0;
  double LightZ_ = 0.0;
};

namespace planet {
#if defined(__x86_64__)
// TPlanetMapper::ShadedTexel on the AVX2 path, for the tests that hold it
// to the other; only where HaveAvx2() answers true.
std::uint32_t ShadedTexelAvx2(std::uint32_t c0, std::uint32_t c1, double f, std::int32_t shade);
#endif

// What Draw writes for one row: out[k] for the disc points among
// points[0 .. count - 1] sampled from a tw x th texture at the offset
// (finite), one point at a time; and the same four points a step on the
// AVX2 path (where HaveAvx2() answers true), for the tests that hold the
// two equal.
void DrawPoints(const TMapPoint* points, std::int32_t count, std::uint32_t* out, double offset,
                const std::uint32_t* texels, std::int32_t tw, std::int32_t th);
#if defined(__x86_64__)
void DrawPointsAvx2(const TMapPoint* points, std::int32_t count, std::uint32_t* out, double offset,
                    const std::uint32_t* texels, std::int32_t tw, std::int32_t th);
#endif
}  // namespace planet

}  // namespace vt
