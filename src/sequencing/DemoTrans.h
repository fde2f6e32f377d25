// The dissolve between two parts: the picture is cut into 32 rectangles by
// five passes of random halving, and each rectangle fades from the outgoing
// picture to the incoming one at its own random speed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/StateVisitor.h"
#include "graphics/BitmapEx.h"
#include "graphics/Rect.h"

namespace vt {

// One rectangle of the dissolve (right and bottom exclusive).
struct TTransTile {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  double Alpha = 0.0;  // opacity of the incoming picture, 0 .. 1
  double Speed = 0.0;  // increase of Alpha per step

  TRect Rect() const { return TRect{Left, Top, Right, Bottom}; }
};

class TDemoTrans {
 public:
  static constexpr std::int32_t kTileCount = 32;

  // No tiles, 60 steps, no pictures; Image 32-bit with no size yet.
  TDemoTrans();
  TDemoTrans(const TDemoTrans&) = delete;
  TDemoTrans& operator=(const TDemoTrans&) = delete;

  // The pictures are not owned; nullptr clears them.
  void SetSource(TBitmapEx* source) { Source_ = source; }
  void SetTarget(TBitmapEx* target) { Target_ = target; }
  void SetSteps(std::int32_t steps) { Steps_ = steps; }

  // A tile of rect with Alpha 0 and Speed (r * 2 + 0.5) / Steps for a
  // random r in [0, 1), at least 1 / Steps. Draws one real.
  TTransTile NewTile(const TRect& rect) const;
  // Sizes Image to the larger of both pictures and cuts it into 32 tiles
  // (one real, then per split one integer and two reals). Nothing happens
  // while a picture is missing.
  void Prepare();
  // Every tile's Alpha grows by its Speed, up to 1.0.
  void Step();
  // Image := Source, then each tile's rectangle of Target blended over it
  // with opacity round(Alpha * 255). Sets Target's alpha bytes to 255.
  // Nothing happens while a picture is missing.
  void Render();

  // Opacity of a tile's blend: round(alpha * 255) (ties to even), limited
  // to 255, then to 0.
  static std::uint8_t TileOpacity(double alpha);

  // Tiles, Steps and Image for a checkpoint; the pictures are the owner's.
  void VisitState(TStateVisitor& state);

  const std::vector<TTransTile>& Tiles() const { return Tiles_; }
  std::int32_t Steps() const { return Steps_; }
  TBitmapEx* Source() const { return Source_; }
  TBitmapEx* Target() const { return Target_; }
  TBitmapEx& Image() { return *Image_; }
  const TBitmapEx& Image() const { return *Image_; }

 private:
  std::vector<TTransTile> Tiles_;
  std::int32_t Steps_ = 60;
  TBitmapEx* Source_ = nullptr;
  TBitmapEx* Target_ = nullptr;
  std::unique_ptr<TBitmapEx> Image_;
};

}  // namespace vt
