// The water scene's drops (a table of sweeps scanned by step), its wave
// rule and its shading.
#include "parts/DemoPartC.h"

#include <algorithm>
#include <cmath>

#include "ascii/ShowMapperIndex.h"
#include "base/Colors.h"
#include "base/Numeric.h"
#include "base/Random.h"
#include "parts/WaterShade.h"

namespace vt {

namespace {

constexpr std::int32_t kW = TDemoPartC::kFieldWidth;
constexpr std::int32_t kH = TDemoPartC::kFieldHeight;
// The area of WaterBitmap that Render copies onto Image.
constexpr std::int32_t kFrameWidth = 80;
constexpr std::int32_t kFrameHeight = 50;

enum TSweepAxis : std::uint8_t { saAlongRow, saAlongColumn };

// A drop moving one cell per step while First < n < Last: its moving
// coordinate is Offset + Sign * n, the other one is DropY (along a row) or
// DropX (along a column).
struct TDropSweep {
  std::int32_t First;
  std::int32_t Last;
  TSweepAxis Axis;
  std::int32_t Offset;
  std::int32_t Sign;
  // Height stamped into the drop's own cell; Edge goes into its four side neighbours.
  double Centre;
  double Edge;
};

// A sweep may start or end outside the field, where AddDrop ignores it. The third one gives column
// 299 at step 601 and first lands at step 812, at column 88.
constexpr std::array<TDropSweep, 7> kSweeps{{
    {100, 144, saAlongRow, -100, 1, 48.0, 20.0},
    {300, 344, saAlongColumn, -300, 1, 48.0, 20.0},
    {600, 900, saAlongRow, 900, -1, 64.0, 20.0},
    {620, 920, saAlongColumn, 920, -1, 48.0, 20.0},
    {650, 950, saAlongRow, 950, -1, 48.0, 20.0},
    {900, 1340, saAlongRow, -900, 1, 48.0, 20.0},
    {1000, 1440, saAlongRow, -1000, 1, 48.0, 20.0},
}};

const double kSqrt2 = std::sqrt(2.0);
// Half the sum of the eight weights (4 + 4 * sqrt 2), so the sum divided by it is twice the
// weighted mean of the neighbours.
const double kDivisor = 2.0 * kSqrt2 + 2.0;

}  // namespace

TDemoPartC::TDemoPartC() : WaterBitmap_(160, 110, pf32bit) {
  for (auto& field : Water_) field.assign(static_cast<std::size_t>(kW * kH), 0.0);
  SetMapperIndex(kShades64Mapper);
}

void TDemoPartC::Restart() {
  TDemoPart::Restart();
  // Render shades from row 1 and column 1 on, so this black stays visible along the frame's top
  // and left edges.
  WaterBitmap_.FillRect(Rect(-1, -1, 162, 102), clBlack);
}

void TDemoPartC::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  std::uint32_t* top = WaterBitmap_.ScanLine32(0);
  state.Bytes(top, kFrameWidth * sizeof *top);
  for (std::int32_t y = 1; y < kFrameHeight; ++y) state.Field(WaterBitmap_.ScanLine32(y)[0]);
  // The fields keep their fixed size.
  for (std::vector<double>& field : Water_) state.Bytes(field.data(), field.size() * sizeof(double));
  state.Fields(Current_, DropX_, DropY_);
}

void TDemoPartC::Process() {
  const std::int32_t n = Counter_;
  if (n >= Duration()) return;
  // The orbit's radius swings between 0 and 24 and the random term adds at most 1 either way.
  // DropX stays within 15..65 and DropY within 5..55, so this point always passes AddDrop's range
  // check. Both draws happen at every step, X first, whether or not a drop uses them.
  DropX_ = 40 + Round32(std::cos(n / 64.0) * (12.0 * std::cos(n) + 12.0)) +
           Round32(std::cos(2.0 * RandomInt(5)));
  DropY_ = 30 + Round32(std::sin(n / 64.0) * (12.0 * std::sin(n) + 12.0)) +
           Round32(std::sin(2.0 * RandomInt(5)));
  // Drops go into the current field, so they must be stamped before UpdateWater reads it and
  // switches fields.
  AddDrops(n);
  UpdateWater();
  TDemoPart::Process();
}

void TDemoPartC::AddDrops(std::int32_t n) {
  for (const TDropSweep& sweep : kSweeps) {
    if (n <= sweep.First || n >= sweep.Last) continue;
    const std::int32_t moving = sweep.Offset + sweep.Sign * n;
    if (sweep.Axis == saAlongRow) {
      AddDrop(moving, DropY_, sweep.Centre, sweep.Edge);
    } else {
      AddDrop(DropX_, moving, sweep.Centre, sweep.Edge);
    }
  }
  // Stamped last, so it replaces sweep cells it overlaps.
  if (n % 3 == 0) AddDrop(DropX_, DropY_, 48.0, 12.0);
}

void TDemoPartC::AddDrop(std::int32_t x, std::int32_t y, double centre, double edge) {
  if (x <= 0 || x >= kW - 1 || y <= 0 || y >= kH - 1) return;
  std::vector<double>& a = Water_[static_cast<std::size_t>(Current_)];
  a[Index(x, y)] = centre;
  a[Index(x - 1, y)] = edge;
  a[Index(x + 1, y)] = edge;
  a[Index(x, y - 1)] = edge;
  a[Index(x, y + 1)] = edge;
}

void TDemoPartC::UpdateWater() {
  const std::vector<double>& a = Water_[static_cast<std::size_t>(Current_)];
  // Still holds the state one step before a; each cell is read as the old height and then
  // overwritten in place.
  std::vector<double>& b = Water_[static_cast<std::size_t>(1 - Current_)];
  for (std::int32_t y = 1; y < kH - 1; ++y) {
    const double* up = a.data() + (y - 1) * kW;
    const double* mid = a.data() + y * kW;
    const double* down = a.data() + (y + 1) * kW;
    double* out = b.data() + y * kW;
    for (std::int32_t x = 1; x < kW - 1; ++x) {
      // Summed left to right as written: four sides, then four diagonals.
      const double sum = mid[x - 1] + mid[x + 1] + up[x] + down[x] + kSqrt2 * up[x - 1] +
                         kSqrt2 * up[x + 1] + kSqrt2 * down[x - 1] + kSqrt2 * down[x + 1];
      // Twice the neighbour mean minus the old height, damped by 2 percent. With 10 in all cells
      // of both fields this gives (20 - 10) * 0.98 = 9.8.
      out[x] = (sum / kDivisor - out[x]) * 0.98;
    }
  }
  Current_ = 1 - Current_;
}

void TDemoPartC::Render() {
  // Field 0 is recomputed at every second step; at the steps between, only newly stamped drops
  // change it.
  const std::vector<double>& h = Water_[0];
  for (std::int32_t y = 1; y < kH - 1; ++y) {
    const double* heights = h.data() + y * kW;
    std::uint32_t* row = WaterBitmap_.ScanLine32(y);
    water::ShadeRow(heights + 1, row + 1, kW - 2);
  }
  WaterBitmap_.DrawToDC(Image(), 0, 0, 0);
}

}  // namespace vt
