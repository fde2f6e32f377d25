// The order the encoder sends a frame's changed cells in: colour groups,
// the pen's first, each in row order; solids placed where they cost least.
#include "console/ChangeOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vt {
namespace {

std::vector<TChange> Ordered(TChangeOrder& order, const std::vector<TChange>& cells, std::int32_t pen) {
  order.Reserve(cells.size());
  std::copy(cells.begin(), cells.end(), order.Slots());
  std::size_t solids = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].Char == TChangeOrder::kSolid) {
      order.SolidSlots()[solids++] = static_cast<std::uint32_t>(i);
    } else {
      ++order.Counts()[cells[i].Attr];
    }
  }
  order.Added(cells.size(), solids);
  const std::span<const TChange> got = order.TakeOrdered(pen);
  return {got.begin(), got.end()};
}

bool Same(const TChange& a, const TChange& b) {
  return a.Col == b.Col && a.Row == b.Row && a.Attr == b.Attr && a.Char == b.Char;
}

// Random cells in row order: every one comes out once, the groups are
// contiguous, the pen's first and then upwards by attribute, and each
// keeps the row order.
TEST(ChangeOrder, GroupsByColoursInRowOrder) {
  std::mt19937 rng(5);
  TChangeOrder order;
  for (int frame = 0; frame < 20; ++frame) {
    std::vector<TChange> cells;
    for (std::uint16_t row = 0; row < 30; ++row)
      for (std::uint16_t col = 0; col < 80; ++col)
        if (rng() % 3 == 0) cells.push_back({col, row, static_cast<std::uint8_t>(rng() % 6 * 37), 0xB0, 0});
    const std::int32_t pen = frame % 2 ? 74 : 200;  // 74 (2 x 37) among the cells' colours, 200 not
    const std::vector<TChange> got = Ordered(order, cells, pen);
    ASSERT_EQ(got.size(), cells.size());
    for (const TChange& c : cells)
      EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const TChange& g) { return Same(g, c); }), 1);
    for (std::size_t i = 1; i < got.size(); ++i) {
      const auto rank = [&](const TChange& c) { return (c.Attr - pen) & 0xFF; };
      ASSERT_LE(rank(got[i - 1]), rank(got[i])) << "at " << i;
      if (got[i - 1].Attr == got[i].Attr) {
        ASSERT_LT(got[i - 1].Row * 80 + got[i - 1].Col, got[i].Row * 80 + got[i].Col) << "at " << i;
      }
    }
    if (frame % 2) {
      EXPECT_EQ(got.front().Attr, pen);
    }
  }
}

constexpr std::uint8_t kSolid = TChangeOrder::kSolid;

// Where solids go (a row of changes; Attr of a solid: its colour): the
// cell, the attribute and character each solid is written as.
struct TSolidCase {
  const char* Name;
  std::vector<TChange> Cells;
  std::int32_t Pen;
  std::vector<TChange> Solids;  // as written
};

TEST(ChangeOrder, SolidsJoinTheCheapestGroup) {
  const std::vector<TSolidCase> cases = {
      {"beside a cell of its colour as background: a space in its group",
       {{4, 0, 0x3E, 0xB1, 0}, {5, 0, 3, kSolid, 0}, {20, 0, 0x35, 0xB1, 0}},
       0x35,
       {{5, 0, 0x3E, ' ', 0}}},
      {"before one, in a chain of three",
       {{4, 0, 5, kSolid, 0}, {5, 0, 5, kSolid, 0}, {6, 0, 5, kSolid, 0}, {7, 0, 0x51, 0xB0, 0}},
       0x07,
       {{4, 0, 0x51, ' ', 0}, {5, 0, 0x51, ' ', 0}, {6, 0, 0x51, ' ', 0}}},
      {"beside a cell of its colour as foreground: a full block",
       {{4, 1, 0x2E, 0xB1, 0}, {5, 1, 14, kSolid, 0}},
       0x07,
       {{5, 1, 0x2E, 0xDB, 0}}},
      {"alone, a group of its colour as background elsewhere: a space there",
       {{0, 0, 0x4A, 0xB2, 0}, {30, 3, 4, kSolid, 0}},
       0x07,
       {{30, 3, 0x4A, ' ', 0}}},
      {"alone, only as a foreground elsewhere: a full block there",
       {{0, 0, 0x4A, 0xB2, 0}, {30, 3, 10, kSolid, 0}},
       0x07,
       {{30, 3, 0x4A, 0xDB, 0}}},
      {"no group has its colour: a group of its own, the pen's foreground",
       {{0, 0, 0x4A, 0xB2, 0}, {30, 3, 9, kSolid, 0}, {40, 3, 9, kSolid, 0}},
       0x17,
       {{30, 3, 0x97, ' ', 0}, {40, 3, 0x97, ' ', 0}}},
  };
  TChangeOrder order;
  for (const TSolidCase& c : cases) {
    const std::vector<TChange> got = Ordered(order, c.Cells, c.Pen);
    ASSERT_EQ(got.size(), c.Cells.size()) << c.Name;
    for (const TChange& want : c.Solids)
      EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const TChange& g) { return Same(g, want); }), 1)
          << c.Name << ": the solid at " << want.Col << "," << want.Row;
  }
}

}  // namespace
}  // namespace vt
