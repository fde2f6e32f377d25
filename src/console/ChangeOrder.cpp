// Grouping a frame's changed cells by colours: a counting sort on the
// attribute, stable, so each group keeps the cells' row order.
#include "console/ChangeOrder.h"

namespace vt {

void TChangeOrder::Reserve(std::size_t cells) {
  if (Cells_.size() < cells) {
    Cells_.resize(cells);
    Ordered_.resize(cells);
    Solids_.resize(cells);
  }
}

namespace {

// Whether solid cell c may join the group of n, its neighbour in the row,
// showing its colour as n's background (back) or foreground.
bool JoinsBeside(const TChange& c, const TChange& n, bool back) {
  if (n.Char == TChangeOrder::kSolid || n.Row != c.Row || (n.Col + 1 != c.Col && c.Col + 1 != n.Col)) return false;
  return (back ? n.Attr >> 4 : n.Attr & 15) == c.Attr;
}

}  // namespace

// A solid cell next to a changed cell that has the solid's colour joins
// that cell's group, written right before or after it with no move: as a
// space where the colour is its background, else as a full block; a run
// of solids joins in a chain, both ways.
void TChangeOrder::JoinNeighbours(std::size_t solids) {
  const auto join = [&](std::uint32_t i, std::uint32_t n, bool back) {
    TChange& c = Cells_[i];
    if (c.Char != kSolid || !JoinsBeside(c, Cells_[n], back)) return;
    c.Attr = Cells_[n].Attr;
    c.Char = back ? kSpace : kFullBlock;
  };
  for (const bool back : {true, false}) {
    for (std::size_t k = 0; k < solids; ++k)
      if (Solids_[k] > 0) join(Solids_[k], Solids_[k] - 1, back);
    for (std::size_t k = solids; k-- > 0;)
      if (Solids_[k] + 1 < Size_) join(Solids_[k], Solids_[k] + 1, back);
  }
}

// The other solids go into a group of their colour as the background (a
// space, one byte), else as the foreground (a full block), else into a
// group of their own with the pen's foreground (a background change only).
void TChangeOrder::ChooseSolidGroups(std::size_t solids, std::int32_t pen) {
  JoinNeighbours(solids);
  std::array<std::int16_t, 16> backOwner, foreOwner;
  backOwner.fill(-1);
  foreOwner.fill(-1);
  const auto own = [&](std::uint32_t a) {
    if (backOwner[a >> 4] < 0) backOwner[a >> 4] = static_cast<std::int16_t>(a);
    if (foreOwner[a & 15] < 0) foreOwner[a & 15] = static_cast<std::int16_t>(a);
  };
  bool owned = false;
  const std::uint32_t penFore = pen >= 0 ? static_cast<std::uint32_t>(pen & 15) : 7u;
  for (std::size_t k = 0; k < solids; ++k) {
    TChange& c = Cells_[Solids_[k]];
    if (c.Char == kSolid) {
      if (!owned) {
        // Found once a frame that has a solid to place.
        if (pen >= 0 && Count_[static_cast<std::size_t>(pen)] > 0) own(static_cast<std::uint32_t>(pen));
        for (std::uint32_t a = 0; a < 256; ++a)
          if (Count_[a] > 0) own(a);
        owned = true;
      }
      const std::size_t colour = c.Attr;
      if (backOwner[colour] >= 0) {
        c.Attr = static_cast<std::uint8_t>(backOwner[colour]);
        c.Char = kSpace;
      } else if (foreOwner[colour] >= 0) {
        c.Attr = static_cast<std::uint8_t>(foreOwner[colour]);
        c.Char = kFullBlock;
      } else {
        c.Attr = static_cast<std::uint8_t>(penFore | colour << 4);
        c.Char = kSpace;
        own(c.Attr);
      }
    }
    ++Count_[c.Attr];
  }
}

std::span<const TChange> TChangeOrder::TakeOrdered(std::int32_t pen) {
  if (SolidCount_ > 0) ChooseSolidGroups(SolidCount_, pen);
  std::array<std::uint32_t, 256> next;
  const std::uint32_t first = pen >= 0 ? static_cast<std::uint32_t>(pen) : 0u;
  std::uint32_t offset = 0;
  for (std::uint32_t g = 0; g < 256; ++g) {
    const std::uint32_t a = (first + g) & 0xFFu;
    next[a] = offset;
    offset += Count_[a];
  }
  TChange* const ordered = Ordered_.data();
  for (std::size_t i = 0; i < Size_; ++i) ordered[next[Cells_[i].Attr]++] = Cells_[i];
  const std::size_t size = Size_;
  Size_ = SolidCount_ = 0;
  Count_.fill(0);
  return {ordered, size};
}

}  // namespace vt
