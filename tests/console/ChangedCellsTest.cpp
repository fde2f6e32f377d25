// Finding a frame's changed cells: what counts as a change (what a viewer
// sees), and the vector way finding exactly what the cell-by-cell way does.
#include "console/ChangedCells.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/Cpu.h"

namespace vt {
namespace {

using TCollect = void (*)(TChangeOrder&, const TRowsPlace&, const TConsoleCell*, TConsoleCell*);

struct TFound {
  std::vector<TChange> Ordered;
  std::vector<TConsoleCell> Last;
};

// The changes from last to now in a buffer of stride columns, viewport
// (x, y, width, height) shown at the terminal's (4, 1), in send order.
TFound Find(TCollect collect, const std::vector<TConsoleCell>& now, std::vector<TConsoleCell> last,
            std::int32_t stride, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  TChangeOrder order;
  order.Reserve(static_cast<std::size_t>(width) * height);
  const TRowsPlace place{4, 1, width, height, static_cast<std::size_t>(y) * stride + x, static_cast<std::size_t>(stride)};
  collect(order, place, now.data(), last.data());
  const std::span<const TChange> ordered = order.TakeOrdered(0x17);
  return {{ordered.begin(), ordered.end()}, std::move(last)};
}

TConsoleCell Cell(std::uint8_t ch, std::uint16_t attr, std::uint8_t high = 0) {
  TConsoleCell c{};
  c.Char = ch;
  c.High = high;
  c.Attr = attr;
  return c;
}

// One cell before and after: whether a viewer sees a change.
TEST(ChangedCells, ACellChangesWhereItLooksDifferent) {
  struct TCase {
    const char* What;
    TConsoleCell Before, After;
    bool Seen;
  };
  const TCase cases[] = {
      {"the same cell", Cell(0xB1, 0x1E), Cell(0xB1, 0x1E), false},
      {"another character", Cell(0xB1, 0x1E), Cell(0xB2, 0x1E), true},
      {"another foreground", Cell(0xB1, 0x1E), Cell(0xB1, 0x1F), true},
      {"only the attribute's high byte", Cell(0xB1, 0x1E), Cell(0xB1, 0x801E), false},
      {"a space's foreground", Cell(0x20, 0x1E), Cell(0x20, 0x14), false},
      {"a space's background", Cell(0x20, 0x1E), Cell(0x20, 0x2E), true},
      {"CP437 0 is a space too", Cell(0x00, 0x3E), Cell(0x20, 0x37), false},
      {"a full block's background", Cell(0xDB, 0x1E), Cell(0xDB, 0x4E), false},
      {"a full block's foreground", Cell(0xDB, 0x1E), Cell(0xDB, 0x1A), true},
      {"a space to a full block of its colour", Cell(0x20, 0x50), Cell(0xDB, 0x05), false},
      {"a space to a full block of another", Cell(0x20, 0x50), Cell(0xDB, 0x06), true},
      {"a no-break space shows both colours", Cell(0xFF, 0x50), Cell(0xFF, 0x51), true},
  };
  for (const TCase& c : cases) {
    for (const TCollect collect : {&CollectChangedCellsPlain, &CollectChangedCellsAvx2}) {
      if (collect == &CollectChangedCellsAvx2 && !HaveAvx2()) continue;
      // A row of 20 (both ways' whole vectors and tails) with the cell at 9.
      std::vector<TConsoleCell> before(20, Cell(0xB0, 0x07)), after = before;
      before[9] = c.Before;
      after[9] = c.After;
      const TFound found = Find(collect, after, before, 20, 0, 0, 20, 1);
      ASSERT_EQ(found.Ordered.size(), c.Seen ? 1u : 0u) << c.What;
      if (c.Seen) {
        EXPECT_EQ(found.Ordered[0].Col, 4 + 9) << c.What;
        EXPECT_EQ(found.Ordered[0].Row, 1) << c.What;
      }
      EXPECT_TRUE(found.Last[9] == c.After) << c.What << ": the last frame takes the cell in";
    }
  }
}

// Random frames mixing solids, shades and attribute bits, in viewports of
// widths that end on and off a vector: the vector way finds the same
// changes in the same order and leaves the same last frame.
TEST(ChangedCells, TheVectorWayFindsWhatTheCellWayFinds) {
  if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 rng(11);
  const std::uint8_t chars[] = {0x00, 0x20, 0xDB, 0xFF, 0xB0, 0xB1, 0xB2, 0xDC, 'x'};
  std::uniform_int_distribution<int> pick(0, sizeof chars - 1), colour(0, 15), high(0, 7);
  auto random = [&] {
    return Cell(chars[pick(rng)], static_cast<std::uint16_t>(colour(rng) | colour(rng) << 4 | high(rng) << 13),
                static_cast<std::uint8_t>(high(rng)));
  };
  for (const std::int32_t width : {1, 7, 11, 16, 67, 75, 83, 86, 133}) {
    const std::int32_t stride = width + 5, height = 9;
    std::vector<TConsoleCell> last(static_cast<std::size_t>(stride) * (height + 2));
    for (TConsoleCell& c : last) c = random();
    for (int frame = 0; frame < 8; ++frame) {
      // Some cells changed, more on later frames.
      std::vector<TConsoleCell> now = last;
      for (TConsoleCell& c : now)
        if (std::uniform_int_distribution<int>(0, 7)(rng) <= frame) c = random();
      const std::int32_t shown = width > 3 ? width - 3 : width;
      const TFound plain = Find(&CollectChangedCellsPlain, now, last, stride, 3, 1, shown, height);
      const TFound vector = Find(&CollectChangedCellsAvx2, now, last, stride, 3, 1, shown, height);
      ASSERT_EQ(plain.Ordered.size(), vector.Ordered.size()) << "width " << width << ", frame " << frame;
      for (std::size_t i = 0; i < plain.Ordered.size(); ++i) {
        const TChange& a = plain.Ordered[i];
        const TChange& b = vector.Ordered[i];
        ASSERT_TRUE(a.Col == b.Col && a.Row == b.Row && a.Attr == b.Attr && a.Char == b.Char)
            << "width " << width << ", frame " << frame << ", change " << i;
      }
      ASSERT_TRUE(plain.Last == vector.Last) << "width " << width << ", frame " << frame;
      last = plain.Last;
    }
  }
}

}  // namespace
}  // namespace vt
