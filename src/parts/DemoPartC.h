// The water scene: a 90 x 60 height field under a damped eight-neighbour
// wave rule, kept as two fields that take turns, with drops stamped along
// straight sweeps at fixed steps and, every third step, at a point jumping
// about an orbit near the middle. Shaded by height alone in blue (flat
// water is a middle blue); the top-left 80 x 50 is on screen, through
// converter 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/BitmapEx.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPartC final : public TDemoPart {
 public:
  static constexpr std::int32_t kFieldWidth = 90;
  static constexpr std::int32_t kFieldHeight = 60;

  // Loads no pictures; both fields calm, field 0 current.
  TDemoPartC();

  std::int32_t Duration() override { return 2150; }
  // Counter := 0 and the visible area of WaterBitmap black; the water
  // itself keeps moving where it was.
  void Restart() override;
  // Drops, one wave step, Counter + 1; nothing at all once Counter has
  // reached Duration.
  void Process() override;
  // Shades field 0 (whichever field is current) into WaterBitmap and
  // copies it onto Image.
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  // The base's state, the frame's top row and left column of WaterBitmap
  // (which Render leaves as Restart or the constructor set them), both
  // fields, Current and the drop point. Not visited: the rest of
  // WaterBitmap, whose inside Render rewrites from field 0 and whose
  // outside is not shown.
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPartC"; }

  // Read access for tools and tests. Height of column x (0..89), row y
  // (0..59) of field 0 or 1; unchecked.
  double Water(std::int32_t field, std::int32_t x, std::int32_t y) const {
    return Water_[static_cast<std::size_t>(field)][Index(x, y)];
  }
  // Index of the field that holds the newest state.
  std::int32_t Current() const { return Current_; }
  std::int32_t DropX() const { return DropX_; }
  std::int32_t DropY() const { return DropY_; }
  const TBitmapEx& WaterBitmap() const { return WaterBitmap_; }

 private:
  static std::size_t Index(std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y * kFieldWidth + x);
  }
  // Replaces the cell and its four arms in the current field; only for
  // 0 < x < 89 and 0 < y < 59, so the arms stay inside the field.
  void AddDrop(std::int32_t x, std::int32_t y, double centre, double edge);
  void AddDrops(std::int32_t n);
  void UpdateWater();

  TBitmapEx WaterBitmap_;
  std::array<std::vector<double>, 2> Water_;
  std::int32_t Current_ = 0;
  std::int32_t DropX_ = 40;
  std::int32_t DropY_ = 25;
};

}  // namespace vt
