// The cursor's ways between changed cells: the ways the tables give are the
// ones the rules give worked out one by one.
#include "console/CursorMoves.h"

#include <gtest/gtest.h>

#include <string>

namespace vt::terminal {
namespace {

// Every move between two cells up to 12 rows apart, with and without a
// pending wrap, in terminals whose last tab stop is at or before the last
// column, and wider than the tables' 256 columns.
TEST(CursorMoves, TheLookedUpWaysAreTheWorkedOutOnes) {
  for (const std::int32_t lastCol : {15, 39, 79, 80, 263, 299}) {
    const TRowEnd end(lastCol);
    long checked = 0;
    for (std::int32_t from = 0; from <= lastCol; ++from) {
      for (std::int32_t to = 0; to <= lastCol; ++to) {
        for (std::int32_t fromRow = 0; fromRow < 13; fromRow += 3) {
          for (std::int32_t toRow = 0; toRow < 13; ++toRow) {
            for (const bool wrap : {false, true}) {
              if (wrap && from != lastCol) continue;  // a wrap is pending only there
              char looked[64], worked[64];
              char* a = WriteTravel(looked, from, fromRow, wrap, to, toRow, end);
              char* b = WriteTravelGeneral(worked, {from, fromRow, wrap}, to, toRow, lastCol);
              ASSERT_EQ(std::string(looked, static_cast<std::size_t>(a - looked)), std::string(worked, static_cast<std::size_t>(b - worked)))
                  << "last column " << lastCol << ": (" << from << ", " << fromRow << ")" << (wrap ? " wrapping" : "")
                  << " to (" << to << ", " << toRow << ")";
              ++checked;
            }
          }
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
}  // namespace vt::terminal
