// A uniform grid over the weighted colour space that answers the two
// questions of the table builders without scanning every kept colour:
// "is any stored colour the same as this one?" and "which stored colour is
// nearest, the earliest of equally near ones?". Both answers are exactly
// those of a linear scan with ColorDistance: the grid only skips colours
// whose distance is provably larger, with a margin far above rounding error.
#pragma once

#include <cstdint>
#include <vector>

#include "ascii/ColorMath.h"

namespace vt {

class TColorGrid {
 public:
  // cellSize: edge of a cell in weighted units (0.3125 r, 0.5 g, 0.1875 b).
  explicit TColorGrid(double cellSize);

  // A cell size that keeps about `perCell` of `count` colours in a cell.
  static double CellSizeFor(std::size_t count, double perCell);

  // Appends a colour; its index is the number of colours added before it.
  void Add(const TColorVec& color);

  // True when some stored colour satisfies SameColor with `color`.
  bool HasSameColor(const TColorVec& color) const;

  // Index of the stored colour with the smallest ColorDistance to `color`,
  // the lowest index among equal distances; -1 when nothing is stored.
  std::int32_t FindNearest(const TColorVec& color) const;

 private:
  struct TCellPos {
    std::int32_t X, Y, Z;
  };
  TCellPos CellOf(const TColorVec& color) const;
  std::int32_t Axis(double weighted, std::int32_t count) const;
  std::int32_t CellIndex(std::int32_t x, std::int32_t y, std::int32_t z) const { return (z * NY_ + y) * NX_ + x; }

  double Cell_;
  std::int32_t NX_, NY_, NZ_;
  std::vector<std::int32_t> Head_;  // first colour of each cell, -1 if none
  std::vector<std::int32_t> Next_;  // next colour in the same cell
  std::vector<TColorVec> Colors_;
};

}  // namespace vt
