// The cells of the viewport that look different from the last frame
// (CollectChangedCells), sent in colour groups (TChangeOrder) with the
// shortest cursor moves between them (WriteTravel); one call a frame.
#include <cstring>

#include "console/CellWords.h"
#include "console/ChangeOrder.h"
#include "console/ChangedCells.h"
#include "console/Cp437.h"
#include "console/CursorMoves.h"
#include "console/TerminalBytes.h"
#include "console/TerminalEncoder.h"
#include "console/TerminalTables.h"

namespace vt {

using namespace terminal;

namespace {

// The byte that writes cell w in the pen's colours so that it looks as it
// does, 0 when there is none: a space for a solid of the pen's background,
// a one-byte character in the pen's colours exactly. Only one-byte
// characters: a terminal reads them much faster than a multi-byte one, or
// than the cursor move they replace.
inline std::uint8_t RewriteChar(std::uint32_t w, std::uint32_t pen) {
  if (kSolidShows[CharOf(w)] == 0)
    return AttrOf(w) == pen && kCp437Utf8Table[CharOf(w)].Length == 1 ? static_cast<std::uint8_t>(CharOf(w)) : 0;
  return SolidColour(w) == pen >> 4 ? 0x20 : 0;
}

// The gap of one or two cells before col on the cursor's row written again
// (RewriteChar), where that takes fewer bytes than the way forward; false
// where a cell cannot be.
inline bool Rewrite(char*& p, std::uint32_t gap, const TConsoleCell* cells, std::uint32_t pen) {
  const std::uint8_t a = RewriteChar(Word(cells[0]), pen);
  const std::uint8_t b = gap == 2 ? RewriteChar(Word(cells[1]), pen) : 1;
  if (a == 0 || b == 0) return false;
  p[0] = static_cast<char>(a);
  p[1] = static_cast<char>(b);
  p += gap;
  return true;
}

// The ordered changes written: a colour sequence where the group changes,
// the cursor moved, the character. A way forward along the row is looked
// up; over one or two cells it is the cells themselves where they look the
// same in the pen's colours in one-byte characters and that is shorter.
// shown: the cells the terminal shows once the frame is written, placed
// by place.
template <int Mode>
void WriteChanges(TTermState& term, std::span<const TChange> changes, std::int32_t lastCol,
                  const TConsoleCell* shown, const TRowsPlace& place) {
  // A local copy for the loop (the stores through char pointers could
  // alias the caller's).
  TTermState t = term;
  const TRowEnd end(lastCol);
  for (const TChange& c : changes) {
    if (c.Attr != t.Pen) {
      t.P = PutColours(t.P, Mode, t.Pen, c.Attr);
      t.Pen = c.Attr;
    }
    const std::int32_t col = c.Col, row = c.Row;
    const auto gap = static_cast<std::uint32_t>(col - t.Col);
    if (row == t.Row && !t.Wrap && gap < kForwardWayGaps && col <= end.LastStop) {
      const TShortBytes& way = kForwardWays[static_cast<std::size_t>(t.Col & (kTabWidth - 1))][gap];
      if (gap - 1 >= 2 || way.Length <= gap ||
          !Rewrite(t.P, gap,
                   shown + place.First + static_cast<std::size_t>(row - place.ScreenY) * place.Stride +
                       static_cast<std::size_t>(t.Col - place.ScreenX),
                   static_cast<std::uint32_t>(t.Pen)))
        t.P = PutShort(t.P, way);
    } else {
      t.P = WriteTravel(t.P, t.Col, t.Row, t.Wrap, col, row, end);
      t.Row = row;
    }
    t.P = PutCp437(t.P, c.Char);
    // At the last column the cursor stays, a wrap pending.
    t.Wrap = col >= lastCol;
    t.Col = t.Wrap ? col : col + 1;
  }
  term = t;
}

}  // namespace

void TTerminalEncoder::DrawChangedRows(const TConsoleCell* cells, TConsoleCell* last, std::int32_t stride) {
  const TRowsPlace place{View_.Screen.X,
                         View_.Screen.Y,
                         View_.Size.X,
                         View_.Size.Y,
                         static_cast<std::size_t>(View_.Source.Y) * stride + View_.Source.X,
                         static_cast<std::size_t>(stride)};
  CollectChangedCells(Changes_, place, cells, last);
  const std::span<const TChange> ordered = Changes_.TakeOrdered(Term_.Pen);
  const std::int32_t lastCol = View_.Terminal.X - 1;
  if (Mode_ == TColorMode::cmTrueColor) {
    WriteChanges<1>(Term_, ordered, lastCol, last, place);
  } else {
    WriteChanges<0>(Term_, ordered, lastCol, last, place);
  }
}

}  // namespace vt
