// The changed cells of a frame in the order the encoder sends them:
// grouped by the colours they are written in, each group row by row. The
// pictures are dithered, so in row order nearly every other cell needs a
// colour sequence; in groups each colour pair is set once and the cursor
// goes from cell to cell, mostly by control characters. A solid cell (one
// colour over the whole cell: a space or a full block) joins a group that
// has its colour as the background, as a space, or as the foreground, as a
// full block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// Eight bytes: copied as one word.
struct TChange {
  std::uint16_t Col, Row;  // the terminal cell
  std::uint8_t Attr;       // the colours it is written in (an attribute's low byte); a solid's colour
  std::uint8_t Char;       // CP437; kSolid while a solid's group is not chosen
  std::uint16_t Unused;
};
static_assert(sizeof(TChange) == 8);

class TChangeOrder {
 public:
  // CP437 0 shows as a space, so no cell written as it is has it.
  static constexpr std::uint8_t kSolid = 0;

  // Room for a frame of `cells` changes; allocates only when it grows.
  void Reserve(std::size_t cells);
  // Where a frame's changes are written in row order (Reserve's room):
  // cells as they are written, counted in Counts() by attribute, or with
  // Char kSolid and Attr the one colour (0-15) they show, their indices in
  // SolidSlots(). Then Added with the numbers of both.
  TChange* Slots() { return Cells_.data(); }
  std::uint32_t* Counts() { return Count_.data(); }
  std::uint32_t* SolidSlots() { return Solids_.data(); }
  void Added(std::size_t count, std::size_t solids) {
    Size_ = count;
    SolidCount_ = solids;
  }

  // The cells added, grouped, the pen's group first, then by attribute
  // upwards (neighbouring groups share a background, so most groups change
  // the foreground only). pen: the colours the terminal writes in, -1 when
  // unknown.
  std::span<const TChange> TakeOrdered(std::int32_t pen);

 private:
  static constexpr std::uint8_t kSpace = 0x20, kFullBlock = 0xDB;

  void JoinNeighbours(std::size_t solids);
  void ChooseSolidGroups(std::size_t solids, std::int32_t pen);

  std::vector<TChange> Cells_, Ordered_;
  std::vector<std::uint32_t> Solids_;  // the indices of the solid cells
  std::size_t Size_ = 0, SolidCount_ = 0;
  std::array<std::uint32_t, 256> Count_{};
};

}  // namespace vt
