// The fire of the closing scene: a 160 x 104 map of 16-bit heat that burns
// upwards and is shown as an 80 x 50 picture whose alpha makes low heat
// transparent. Its own step counter drives the phases: a fed fire with a
// circling spark, its death, a frozen map into which two curves are
// painted with a soft brush, and the fire's return.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/BitmapEx.h"

namespace vt {

class TStateVisitor;

class TFireEffect2 {
 public:
  static constexpr std::int32_t kHeatWidth = 160;
  static constexpr std::int32_t kHeatRows = 104;
  static constexpr std::int32_t kBrushSize = 31;
  static constexpr std::int32_t kPaletteSize = 4096;
  // Hottest value a spark plants; brush strokes stop one below.
  static constexpr std::uint16_t kSparkHeat = 4095;
  static constexpr std::uint16_t kBrushLimit = 4094;

  using TPalette = std::array<std::uint32_t, kPaletteSize>;

  // Three bitmaps, the brush, a cold map, StepCount 0; builds the shared
  // palette on first use.
  TFireEffect2();

  // One step: feed, spark, drawing and Burn or Show by StepCount, then the
  // reduction into Output.
  void Process();
  // Brush stamp while 1050 < StepCount < 12000, spark cross otherwise.
  // Both clip at the map's edges; a spark outside 2..158 x 2..98 plants
  // nothing and draws nothing from the generator.
  void AddSpark(std::int32_t x, std::int32_t y);
  // Rows 1..102 in place, top to bottom: each cell becomes the sum of its
  // left (already updated), own, right and lower cells, shr 2, minus 4.
  void Burn();
  // Rows 1..102 of ColorBuffer from the unchanged heat.
  void Show();
  // The last part of a step: the top 100 rows of ColorBuffer into
  // CropBuffer, halved into Output.
  void Reduce();

  TBitmapEx& Output() { return Output_; }
  const TBitmapEx& Output() const { return Output_; }
  const TBitmapEx& ColorBuffer() const { return ColorBuffer_; }
  const TBitmapEx& CropBuffer() const { return CropBuffer_; }

  std::int32_t StepCount() const { return StepCount_; }
  // For tools and tests that start in a later phase.
  void SetStepCount(std::int32_t value) { StepCount_ = value; }

  // Heat cell of column x (0..159), row y (0..103); unchecked.
  std::uint16_t Heat(std::int32_t x, std::int32_t y) const {
    return Heat_[static_cast<std::size_t>(y * kHeatWidth + x)];
  }
  // Values above 4095 are stored as 4095 (the palette's last entry).
  void SetHeat(std::int32_t x, std::int32_t y, std::uint16_t value) {
    Heat_[static_cast<std::size_t>(y * kHeatWidth + x)] =
        value > kSparkHeat ? kSparkHeat : value;
  }
  // Brush cell of row i, column j (0..30).
  std::uint16_t Brush(std::int32_t i, std::int32_t j) const {
    return Brush_[static_cast<std::size_t>(i * kBrushSize + j)];
  }

  // The 4096 colours shared by every fire, as raw pixel values $AARRGGBB.
  static const TPalette& Palette();

  // Output, StepCount and the heat map, saved or restored for a checkpoint.
  // Not visited: the brush (built once) and the colour and crop buffers,
  // which every Process rewrites from the heat before reading them.
  void VisitState(TStateVisitor& state);

 private:
  void Feed(std::int32_t s);
  void Draw();
  void StampBrush(std::int32_t x, std::int32_t y);
  void PlantSpark(std::int32_t x, std::int32_t y);
  void PlantCell(std::int32_t x, std::int32_t y, std::uint16_t value);
  void BurnLine(std::int32_t row);
  void ShowLine(std::int32_t row);

  TBitmapEx ColorBuffer_;
  TBitmapEx CropBuffer_;
  TBitmapEx Output_;
  std::int32_t StepCount_ = 0;
  std::array<std::uint16_t, kBrushSize * kBrushSize> Brush_{};
  // One contiguous block, so the row routines reach their neighbours
  // (across row ends too) without bounds tests.
  std::array<std::uint16_t, kHeatRows * kHeatWidth> Heat_{};
};

}  // namespace vt
