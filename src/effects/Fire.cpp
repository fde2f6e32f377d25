// The fire's phases, its two ways of planting heat, the in-place burn rule
// and the reduction of the coloured map into the 80 x 50 picture.
#include "effects/Fire.h"

#include <algorithm>
#include <cmath>

#include "base/Numeric.h"
#include "base/Random.h"
#include "base/StateVisitor.h"

namespace vt {

namespace {

constexpr std::int32_t kW = TFireEffect2::kHeatWidth;
// Rows that burn (row 0 is left alone, rows 102 and 103 are fed).
constexpr std::int32_t kFirstBurnRow = 1;
constexpr std::int32_t kLastBurnRow = 102;
// Rows a brush may paint: the rows that can reach Output.
constexpr std::int32_t kPaintRows = 100;
constexpr std::int32_t kGroups = kW / 4;

// Palette keys: heat index and colour as a raw pixel value $AARRGGBB.
struct TPaletteKey {
  std::int32_t Index;
  std::uint32_t Color;
};

constexpr std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

constexpr std::array<TPaletteKey, 15> kPaletteKeys{{
    {0, Rgba(253, 253, 253, 0)},     {266, Rgba(0, 255, 0, 255)},
    {510, Rgba(255, 255, 255, 255)}, {732, Rgba(255, 204, 0, 255)},
    {953, Rgba(0, 0, 0, 0)},         {1141, Rgba(255, 0, 0, 255)},
    {1396, Rgba(255, 0, 255, 127)},  {1628, Rgba(127, 127, 255, 255)},
    {1817, Rgba(255, 255, 255, 255)}, {2027, Rgba(0, 0, 0, 255)},
    {2957, Rgba(0, 0, 255, 255)},    {3234, Rgba(0, 0, 0, 255)},
    {3488, Rgba(255, 255, 255, 255)}, {3776, Rgba(255, 204, 0, 255)},
    {4095, Rgba(1, 1, 0, 255)},
}};

TFireEffect2::TPalette BuildPalette() {
  TFireEffect2::TPalette palette{};
  for (std::size_t k = 0; k + 1 < kPaletteKeys.size(); ++k) {
    const TPaletteKey& a = kPaletteKeys[k];
    const TPaletteKey& b = kPaletteKeys[k + 1];
    for (std::int32_t i = a.Index; i <= b.Index; ++i) {
      const double t = static_cast<double>(i - a.Index) / (b.Index - a.Index);
      palette[static_cast<std::size_t>(i)] = TBitmapEx::LerpColor(a.Color, b.Color, t);
    }
  }
  return palette;
}

std::uint16_t HotOrCold() { return static_cast<std::uint16_t>(RandomInt(2) * 4095); }

}  // namespace

const TFireEffect2::TPalette& TFireEffect2::Palette() {
  static const TPalette palette = BuildPalette();
  return palette;
}

TFireEffect2::TFireEffect2()
    : ColorBuffer_(kW, 103), CropBuffer_(kW, kPaintRows), Output_(kW / 2, kPaintRows / 2) {
  // Row 0 of the colour buffer is never written: it keeps the white of a
  // new bitmap, but with alpha 0 as a device fill leaves it, so that a cold
  // fire's top row stays transparent.
  ColorBuffer_.SetAlphaChannel(0);
  for (std::int32_t i = 0; i < kBrushSize; ++i) {
    for (std::int32_t j = 0; j < kBrushSize; ++j) {
      const double d = std::sqrt(static_cast<double>((j - 15) * (j - 15) + (i - 15) * (i - 15)));
      const double inner = 170.0 - static_cast<double>(Round32(8.0 * d));
      Brush_[static_cast<std::size_t>(i * kBrushSize + j)] =
          static_cast<std::uint16_t>(Round32(std::sqrt(inner) / 2.0));
    }
  }
  Palette();
}

void TFireEffect2::VisitState(TStateVisitor& state) {
  Output_.VisitState(state);
  state.Fields(StepCount_, Heat_);
}

void TFireEffect2::Process() {
  ++StepCount_;
  std::int32_t s = StepCount_;
  if (s < 1000 || s > 12000) Feed(s);
  if ((240 < s && s < 910) || s > 12000) {
    const double t = s / 30.0;
    AddSpark(Round32(40.0 * std::cos(t) + 80.0), Round32(25.0 * std::sin(t) + 50.0));
  }
  if (1050 < s && s < 12000) Draw();
  s = StepCount_;
  if (s < 1100 || s > 12000) {
    Burn();
  } else {
    Show();
  }
  Reduce();
}

void TFireEffect2::Feed(std::int32_t s) {
  const bool cleared = 800 <= s && s <= 10000;
  std::uint16_t* row102 = Heat_.data() + 102 * kW;
  std::uint16_t* row103 = Heat_.data() + 103 * kW;
  for (std::int32_t k = 0; k < kGroups; ++k) {
    const std::int32_t draw = RandomInt(20);
    const std::uint16_t value = (draw >= 14 || cleared) ? std::uint16_t{0} : HotOrCold();
    std::fill_n(row102 + 4 * k, 4, value);
    std::fill_n(row103 + 4 * k, 4, value);
  }
}

void TFireEffect2::Draw() {
  for (int sample = 0; sample < 8; ++sample) {
    const double t = StepCount_ / 30.0;
    const double a = 30.0 * std::sin(t / 10.0) + 40.0;
    AddSpark(Round32(80.0 * std::cos(t) * std::sin(a / 2.0) + 80.0),
             Round32(50.0 * std::sin(t) * std::cos(a) + 50.0));
    const double b = 30.0 * std::cos(t / 10.0) + 40.0;
    AddSpark(Round32(120.0 * std::sin(t) * std::cos(b / 2.0) + 80.0),
             Round32(80.0 * std::sin(t) * std::cos(t) * std::sin(b) + 50.0));
    ++StepCount_;
  }
}

void TFireEffect2::AddSpark(std::int32_t x, std::int32_t y) {
  if (1050 < StepCount_ && StepCount_ < 12000) {
    StampBrush(x, y);
  } else {
    PlantSpark(x, y);
  }
}

void TFireEffect2::StampBrush(std::int32_t x, std::int32_t y) {
  // The brush cells that land on columns 0..159 and rows 0..99.
  const std::int32_t left = x - 15, top = y - 15;
  const std::int32_t j0 = std::max(0, -left), j1 = std::min(kBrushSize, kW - left);
  const std::int32_t i0 = std::max(0, -top), i1 = std::min(kBrushSize, kPaintRows - top);
  for (std::int32_t i = i0; i < i1; ++i) {
    std::uint16_t* heat = Heat_.data() + (top + i) * kW + left;
    const std::uint16_t* brush = Brush_.data() + i * kBrushSize;
    for (std::int32_t j = j0; j < j1; ++j) {
      heat[j] = static_cast<std::uint16_t>(std::min<std::int32_t>(heat[j] + brush[j], kBrushLimit));
    }
  }
}

void TFireEffect2::PlantSpark(std::int32_t x, std::int32_t y) {
  if (x < 2 || x > 158 || y < 2 || y > 98) return;
  RandomInt(2);  // drawn and not used; keeps the sequence of draws
  PlantCell(x, y - 1, HotOrCold());
  PlantCell(x, y + 1, HotOrCold());
  PlantCell(x - 1, y, HotOrCold());
  PlantCell(x + 1, y, HotOrCold());
  PlantCell(x, y, kSparkHeat);
  PlantCell(x, y - 2, HotOrCold());
  PlantCell(x, y + 2, HotOrCold());
  PlantCell(x - 2, y, HotOrCold());
  PlantCell(x + 2, y, HotOrCold());
}

void TFireEffect2::PlantCell(std::int32_t x, std::int32_t y, std::uint16_t value) {
  // A cross at column 158 would reach column 160, which is column 0 of the
  // next row in the block: that arm is dropped (its draw is still made).
  if (x < 0 || x >= kW || y < 0 || y >= kHeatRows) return;
  Heat_[static_cast<std::size_t>(y * kW + x)] = value;
}

void TFireEffect2::Burn() {
  for (std::int32_t row = kFirstBurnRow; row <= kLastBurnRow; ++row) BurnLine(row);
}

void TFireEffect2::BurnLine(std::int32_t row) {
  // cell[-1] is the left neighbour as already updated (the last cell of the
  // row above for column 0); cell[1] of column 159 is the next row's first
  // cell; cell[kW] is the row below. Rows 1..102 keep all four inside the block.
  // The updated left value is carried in a register rather than read back.
  std::uint16_t* cell = Heat_.data() + row * kW;
  std::uint32_t* out = ColorBuffer_.ScanLine32(row);
  const TPalette& palette = Palette();
  std::int32_t left = cell[-1];
  for (std::int32_t x = 0; x < kW; ++x, ++cell) {
    const std::int32_t sum = left + cell[0] + cell[1] + cell[kW];
    left = std::max((sum >> 2) - 4, 0);
    *cell = static_cast<std::uint16_t>(left);
    out[x] = palette[static_cast<std::size_t>(left)];
  }
}

void TFireEffect2::Show() {
  for (std::int32_t row = kFirstBurnRow; row <= kLastBurnRow; ++row) ShowLine(row);
}

void TFireEffect2::ShowLine(std::int32_t row) {
  const std::uint16_t* cell = Heat_.data() + row * kW;
  std::uint32_t* out = ColorBuffer_.ScanLine32(row);
  const TPalette& palette = Palette();
  for (std::int32_t x = 0; x < kW; ++x) out[x] = palette[cell[x]];
}

void TFireEffect2::Reduce() {
  // The copy covers the whole crop (same width, more rows), so nothing of
  // the last step's crop is left to clear.
  ColorBuffer_.DrawToDC(CropBuffer_, 0, 0, 0);
  CropBuffer_.ShrinkHalf(Output_);
}

}  // namespace vt
