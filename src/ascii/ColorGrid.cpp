// Grid search for the table builders; see ColorGrid.h for the contract.
#include "ascii/ColorGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

namespace {

// Weighted extent of each axis for colours in 0 .. 1.
constexpr double kExtentR = kWeightR;
constexpr double kExtentG = kWeightG;
constexpr double kExtentB = kWeightB;

// A stored colour that matches SameColor differs by less than 1.0001e-5 in
// every weighted coordinate; searching 1e-4 around the colour is safe.
constexpr double kSameMargin = 1e-4;

// Rounding in ColorDistance and in the cell bounds is below 1e-15 for these
// magnitudes; a colour is skipped only when its lower bound beats the best
// distance by more than this, so skipped colours can neither win nor tie.
constexpr double kNearMargin = 1e-9;

std::int32_t AxisCount(double extent, double cell) {
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::ceil(extent / cell)));
}

}  // namespace

TColorGrid::TColorGrid(double cellSize)
    : Cell_(cellSize),
      NX_(AxisCount(kExtentR, cellSize)),
      NY_(AxisCount(kExtentG, cellSize)),
      NZ_(AxisCount(kExtentB, cellSize)),
      Head_(static_cast<std::size_t>(NX_) * NY_ * NZ_, -1) {}

double TColorGrid::CellSizeFor(std::size_t count, double perCell) {
  const double volume = kExtentR * kExtentG * kExtentB;
  const double cells = std::max(1.0, static_cast<double>(count) / perCell);
  return std::cbrt(volume / cells);
}

std::int32_t TColorGrid::Axis(double weighted, std::int32_t count) const {
  const double c = std::floor(weighted / Cell_);
  if (!(c > 0.0)) return 0;  // also catches NaN
  if (c >= count - 1) return count - 1;
  return static_cast<std::int32_t>(c);
}

TColorGrid::TCellPos TColorGrid::CellOf(const TColorVec& color) const {
  return {Axis(kWeightR * color.R, NX_), Axis(kWeightG * color.G, NY_), Axis(kWeightB * color.B, NZ_)};
}

void TColorGrid::Add(const TColorVec& color) {
  const TCellPos p = CellOf(color);
  const auto cell = static_cast<std::size_t>(CellIndex(p.X, p.Y, p.Z));
  Next_.push_back(Head_[cell]);
  Head_[cell] = static_cast<std::int32_t>(Colors_.size());
  Colors_.push_back(color);
}

bool TColorGrid::HasSameColor(const TColorVec& color) const {
  const double w[3] = {kWeightR * color.R, kWeightG * color.G, kWeightB * color.B};
  const std::int32_t x0 = Axis(w[0] - kSameMargin, NX_), x1 = Axis(w[0] + kSameMargin, NX_);
  const std::int32_t y0 = Axis(w[1] - kSameMargin, NY_), y1 = Axis(w[1] + kSameMargin, NY_);
  const std::int32_t z0 = Axis(w[2] - kSameMargin, NZ_), z1 = Axis(w[2] + kSameMargin, NZ_);
  for (std::int32_t z = z0; z <= z1; ++z) {
    for (std::int32_t y = y0; y <= y1; ++y) {
      for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t i = Head_[static_cast<std::size_t>(CellIndex(x, y, z))]; i >= 0;
             i = Next_[static_cast<std::size_t>(i)]) {
          if (SameColor(color, Colors_[static_cast<std::size_t>(i)])) return true;
        }
      }
    }
  }
  return false;
}

std::int32_t TColorGrid::FindNearest(const TColorVec& color) const {
  if (Colors_.empty()) return -1;
  const double w[3] = {kWeightR * color.R, kWeightG * color.G, kWeightB * color.B};
  const std::int32_t n[3] = {NX_, NY_, NZ_};
  const TCellPos p = CellOf(color);
  const std::int32_t c[3] = {p.X, p.Y, p.Z};

  double bestDist = std::numeric_limits<double>::infinity();
  std::int32_t best = -1;
  auto visit = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
    for (std::int32_t i = Head_[static_cast<std::size_t>(CellIndex(x, y, z))]; i >= 0;
         i = Next_[static_cast<std::size_t>(i)]) {
      const double d = ColorDistance(color, Colors_[static_cast<std::size_t>(i)]);
      if (d < bestDist || (d == bestDist && i < best)) {
        bestDist = d;
        best = i;
      }
    }
  };

  // Shells of growing Chebyshev radius k around the colour's cell. After
  // shell k every colour not yet seen lies outside the cube of radius k,
  // at least `bound` away in one weighted coordinate.
  for (std::int32_t k = 0;; ++k) {
    const std::int32_t x0 = std::max(0, c[0] - k), x1 = std::min(NX_ - 1, c[0] + k);
    const std::int32_t y0 = std::max(0, c[1] - k), y1 = std::min(NY_ - 1, c[1] + k);
    const std::int32_t z0 = std::max(0, c[2] - k), z1 = std::min(NZ_ - 1, c[2] + k);
    for (std::int32_t z = z0; z <= z1; ++z) {
      const bool zFace = z == c[2] - k || z == c[2] + k;
      for (std::int32_t y = y0; y <= y1; ++y) {
        if (zFace || y == c[1] - k || y == c[1] + k) {
          for (std::int32_t x = x0; x <= x1; ++x) visit(x, y, z);
        } else {
          if (c[0] - k >= 0) visit(c[0] - k, y, z);
          if (k > 0 && c[0] + k < NX_) visit(c[0] + k, y, z);
        }
      }
    }
    double bound = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
      if (c[a] - k > 0) bound = std::min(bound, w[a] - (c[a] - k) * Cell_);
      if (c[a] + k + 1 < n[a]) bound = std::min(bound, (c[a] + k + 1) * Cell_ - w[a]);
    }
    if (bound == std::numeric_limits<double>::infinity()) break;  // the cube holds the whole grid
    if (best >= 0 && bound > bestDist + kNearMargin) break;
  }
  return best;
}

}  // namespace vt
