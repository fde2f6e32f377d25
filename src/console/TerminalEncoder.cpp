// Cell buffer -> terminal bytes. The frame is appended into one buffer
// sized once for the worst case, so encoding allocates nothing after the
// first frame of a size.
#include "console/TerminalEncoder.h"

#include <algorithm>
#include <cstring>

#include "console/Cp437.h"
#include "console/CursorMoves.h"
#include "console/TerminalBytes.h"
#include "console/TerminalTables.h"
#include "console/Utf8Text.h"

namespace vt {

using namespace terminal;

namespace {

// Worst case per cell: both colours in truecolor (36 bytes), a 3-byte
// character and a cursor move (14 bytes).
constexpr std::size_t kMaxCellBytes = 56;
// Room for what a frame sends besides its cells, such as the synchronized-output marks, the reset
// and clear, and the cursor's show or hide.
constexpr std::size_t kFrameOverhead = 256;

// The foreground is ignored because these characters draw nothing in it. Attr 0x07 is blank, while
// 0x17 is not: its background, 1, would show.
bool IsBlank(const TConsoleCell& c) {
  return (c.Char == 0 || c.Char == ' ' || c.Char == 0xFF) && ((c.Attr >> 4) & 15) == 0;
}

}  // namespace

// The two digits of n, for n from 0 to 99, stand at 2 * n: 42 finds '4' at index 84 and '2' at 85.
const char terminal::kDigitPairs[200] = {
#define VT_DIGITS(t) t, '0', t, '1', t, '2', t, '3', t, '4', t, '5', t, '6', t, '7', t, '8', t, '9'
    VT_DIGITS('0'), VT_DIGITS('1'), VT_DIGITS('2'), VT_DIGITS('3'), VT_DIGITS('4'),
    VT_DIGITS('5'), VT_DIGITS('6'), VT_DIGITS('7'), VT_DIGITS('8'), VT_DIGITS('9'),
#undef VT_DIGITS
};

// Collects the digits from the lowest up and copies them out backwards: 1234 is stored as 4, 3, 2,
// 1. The do loop runs at least once, so 0 gives "0". n must not be negative. No terminator is
// written; the result points just past the last digit.
char* terminal::WriteLongNumber(char* p, std::int32_t n) {
  char digits[12];
  int i = 0;
  do {
    digits[i++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (i > 0) *p++ = digits[--i];
  return p;
}

void AppendTitleSequence(std::string_view title, std::string& out) {
  out.append("\x1b]2;");
  AppendTerminalText(title, out);
  out.push_back('\a');
}

// The comparison is exact, case included, so "TrueColor" gives the 16 colours.
TColorMode AutoColorMode(std::string_view colorterm) {
  if (colorterm == "truecolor" || colorterm == "24bit") return TColorMode::cmTrueColor;
  return TColorMode::cmAnsi16;
}

// Window edges are inclusive, hence the + 1 in the sizes. An 80x25 window centred on a 100x30
// terminal lands at column 10, row 2.
TViewport PlaceViewport(TCoord bufferSize, const TConsoleRect& window, TCoord terminal,
                        TPlacement placement) {
  TViewport v;
  v.Terminal = terminal;
  const std::int32_t left = std::clamp(window.Left, 0, std::max(bufferSize.X - 1, 0));
  const std::int32_t top = std::clamp(window.Top, 0, std::max(bufferSize.Y - 1, 0));
  // An empty buffer gives a right edge of at most -1 and so a width of 0, never a negative one.
  const std::int32_t w = std::max(std::min(window.Right, bufferSize.X - 1) - left + 1, 0);
  const std::int32_t h = std::max(std::min(window.Bottom, bufferSize.Y - 1) - top + 1, 0);
  v.Source = {left, top};
  v.Size = {std::min(w, std::max(terminal.X, 0)), std::min(h, std::max(terminal.Y, 0))};
  if (placement == TPlacement::plCentre) {
    // Uses the unclipped w and h: an 80-column window on 60 columns gives -10, held at 0, so the
    // clipped part starts at the edge.
    v.Screen = {std::max((terminal.X - w) / 2, 0), std::max((terminal.Y - h) / 2, 0)};
  }
  return v;
}

TTerminalEncoder::TTerminalEncoder(TColorMode mode) : Mode_(mode) {}

// What is on the terminal was written in the old mode's colours. Comparing cells alone would leave
// the unchanged ones that way, so the next frame must be a full one.
void TTerminalEncoder::SetColorMode(TColorMode mode) {
  Mode_ = mode;
  Valid_ = false;
}

// Rewinds the write position to the start of Out_, which ends the life of the view returned
// before. It must run before the first Put of each call, and P is set again each time because
// resize may move the buffer. The cursor and pen in Term_ are kept, since they describe the
// terminal and not the buffer.
void TTerminalEncoder::Reserve(std::size_t cells) {
  const std::size_t need = cells * kMaxCellBytes + kFrameOverhead;
  if (Out_.size() < need) Out_.resize(need);
  Changes_.Reserve(cells);
  Term_.P = Out_.data();
}

// Checks no bounds: Reserve must have made the room first.
void TTerminalEncoder::Put(std::string_view s) {
  std::memcpy(Term_.P, s.data(), s.size());
  Term_.P += s.size();
}

// Writes cells from wherever the cursor is, sending colours only where the attribute differs from
// the pen. Term_ is stored back at the end, so the next move starts from the true column and wrap
// state.
void TTerminalEncoder::PutCells(const TConsoleCell* cells, std::int32_t count) {
  // A local copy for the loop: the stores through char pointers could
  // alias the member.
  const int mode = Mode_ == TColorMode::cmTrueColor;
  const std::int32_t lastCol = View_.Terminal.X - 1;
  TTermState t = Term_;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t attr = cells[i].Attr & 0xFFu;
    if (static_cast<std::int32_t>(attr) != t.Pen) {
      t.P = PutColours(t.P, mode, t.Pen, attr);
      t.Pen = static_cast<std::int32_t>(attr);
    }
    t.P = PutCp437(t.P, cells[i].Char);
    // At the last column the cursor stays put with a pending wrap.
    if (t.Col >= lastCol) {
      t.Wrap = true;
    } else {
      ++t.Col;
    }
  }
  Term_ = t;
}

// Turns a buffer cell into a terminal cell: with Source (0, 0) and Screen (10, 2), cursor (5, 3)
// goes to (15, 5). CursorShown_ keeps show and hide from being sent again when the state is
// already right.
void TTerminalEncoder::PlaceCursor(TCoord cursor) {
  const std::int32_t x = cursor.X - View_.Source.X;
  const std::int32_t y = cursor.Y - View_.Source.Y;
  const bool inside = x >= 0 && y >= 0 && x < View_.Size.X && y < View_.Size.Y;
  if (inside) {
    MoveTo(Term_, View_.Screen.X + x, View_.Screen.Y + y);
    if (CursorShown_ != 1) Put("\x1b[?25h");
    CursorShown_ = 1;
  } else if (CursorShown_ != 0) {
    Put("\x1b[?25l");
    CursorShown_ = 0;
  }
}

// Moves through MoveTo so that Term_ follows the cursor. It needs the Term_ of a fresh redraw and
// must come before cells are sent, as it leaves the cursor on row 0.
void TTerminalEncoder::SetTabStops() {
  Put("\x1b[3g");  // all cleared
  for (std::int32_t col = kTabWidth; col < View_.Terminal.X; col += kTabWidth) {
    MoveTo(Term_, col, 0);
    Put("\x1bH");
  }
}

// The range is half open and counted from the viewport's left edge, where row must point;
// screenRow is already a terminal row.
void TTerminalEncoder::DrawRun(const TConsoleCell* row, std::int32_t from, std::int32_t to,
                               std::int32_t screenRow) {
  MoveTo(Term_, View_.Screen.X + from, screenRow);
  PutCells(row + from, to - from);
}

// The common path of both cell kinds. A full frame copies the cells into last and draws from
// there; otherwise DrawChangedRows compares the cells with last and updates it. Either way last
// ends up as what the terminal shows.
template <typename Cell>
std::string_view TTerminalEncoder::EncodeCells(std::span<const Cell> cells, TCoord bufferSize,
                                               const TViewport& viewport, TCoord cursor, std::vector<Cell>& last) {
  const std::size_t count = static_cast<std::size_t>(std::max(bufferSize.X, 0)) *
                            static_cast<std::size_t>(std::max(bufferSize.Y, 0));
  Reserve(static_cast<std::size_t>(viewport.Size.X) * viewport.Size.Y);
  char* const start = Term_.P;
  // A span shorter than the buffer also takes this path, because DrawChangedRows gets a bare
  // pointer and would read past its end.
  const bool full = !Valid_ || !(viewport == View_) || !(bufferSize == BufferSize_) ||
                    cells.size() < count;
  // Synchronized output: the terminal shows the frame only once it is whole.
  Put("\x1b[?2026h");
  // Marks the end of the opening sequence: if P is still here at the end, the frame has nothing to
  // send.
  char* const body = Term_.P;
  const std::int32_t width = viewport.Size.X;
  if (full) {
    View_ = viewport;
    BufferSize_ = bufferSize;
    // Cells missing from a short span become default cells, so that the drawing below can index
    // every row of the buffer.
    last.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, cells.size())));
    last.resize(count);
    // Reset the colours before clearing: many terminals clear with the
    // current background.
    Put("\x1b[0m\x1b[2J");
    Term_ = TTermState{.P = Term_.P};  // cursor and pen unknown
    SetTabStops();
    // The reset also undid the half blocks' colours, so the record of them goes too. An unknown
    // cursor state makes PlaceCursor send show or hide whatever came before.
    BlockFore_ = BlockBack_ = kUnknownColor;
    CursorShown_ = -1;
    for (std::int32_t r = 0; r < viewport.Size.Y; ++r) {
      // With an 80-column buffer and Source (5, 2), r = 1 starts at 3 * 80 + 5 = 245.
      const std::size_t offset = static_cast<std::size_t>(viewport.Source.Y + r) * bufferSize.X +
                                 viewport.Source.X;
      DrawRun(last.data() + offset, 0, width, viewport.Screen.Y + r);
    }
    Valid_ = true;
  } else {
    DrawChangedRows(cells.data(), last.data(), bufferSize.X);
  }
  const bool changed = Term_.P != body;
  PlaceCursor(cursor);
  // A cursor change alone still makes a frame. When empty is returned, the opening sequence left
  // in Out_ is overwritten by the next call.
  if (!full && !changed && Term_.P == body) return {};
  Put("\x1b[?2026l");
  return {start, static_cast<std::size_t>(Term_.P - start)};
}

std::string_view TTerminalEncoder::EncodeFrame(std::span<const TConsoleCell> cells,
                                               TCoord bufferSize, const TViewport& viewport,
                                               TCoord cursor) {
  // After half blocks, Last_ holds an older frame that is no longer on the terminal, so nothing
  // may be compared with it.
  if (Blocks_) Valid_ = false;
  Blocks_ = false;
  return EncodeCells(cells, bufferSize, viewport, cursor, Last_);
}

std::string_view TTerminalEncoder::EncodeBlocks(std::span<const TBlockCell> cells, TCoord bufferSize,
                                                const TViewport& viewport, TCoord cursor) {
  if (!Blocks_) Valid_ = false;
  Blocks_ = true;
  return EncodeCells(cells, bufferSize, viewport, cursor, LastBlocks_);
}

// Without a valid frame the viewport and the cursor's place are not known, so nothing is sent; the
// next full redraw places the cursor.
std::string_view TTerminalEncoder::EncodeCursor(TCoord cursor) {
  if (!Valid_) return {};
  Reserve(0);
  char* const start = Term_.P;
  PlaceCursor(cursor);
  return {start, static_cast<std::size_t>(Term_.P - start)};
}

std::string_view TTerminalEncoder::EncodeTranscript(std::span<const TConsoleCell> cells,
                                                    TCoord bufferSize) {
  const std::int32_t w = std::max(bufferSize.X, 0);
  std::int32_t rows = std::max(bufferSize.Y, 0);
  // Only whole rows are printed from a short span: 200 cells at width 80 give 2 rows.
  if (cells.size() < static_cast<std::size_t>(w) * rows) rows = w > 0 ? static_cast<std::int32_t>(cells.size() / w) : 0;
  // One extra cell's room per row covers the colour reset and the line end.
  Reserve(static_cast<std::size_t>(w) * rows + rows);
  char* const start = Term_.P;
  // The number of cells to print in row r, 0 for a blank row.
  auto rowEnd = [&](std::int32_t r) {
    std::int32_t e = w;
    while (e > 0 && IsBlank(cells[static_cast<std::size_t>(r) * w + e - 1])) --e;
    return e;
  };
  // Stays -1 when all rows are blank, and the result is then empty. Blank rows above the last
  // filled one still get their line end.
  std::int32_t last = rows - 1;
  while (last >= 0 && rowEnd(last) == 0) --last;
  const int m = Mode_ == TColorMode::cmTrueColor ? 1 : 0;
  for (std::int32_t r = 0; r <= last; ++r) {
    const TConsoleCell* row = cells.data() + static_cast<std::size_t>(r) * w;
    // Each row ends with a reset, so each starts with no colours known.
    int fore = -1, back = -1;
    for (std::int32_t x = 0, e = rowEnd(r); x < e; ++x) {
      // Silver on black is ordinary text: it takes the terminal's own colours.
      const int f = row[x].Attr & 15;
      const int b = (row[x].Attr >> 4) & 15;
      if (f != fore || b != back) {
        Put("\x1b[");
        // Foreground and background are decided apart: attribute 0x17 sends 39 for its foreground
        // and a real colour for its background.
        if (f == 7) Put("39"); else Put(Parameters(kSeqs.Fore[m][f]));
        *Term_.P++ = ';';
        if (b == 0) Put("49"); else Put(Parameters(kSeqs.Back[m][b]));
        *Term_.P++ = 'm';
        fore = f;
        back = b;
      }
      Put(Cp437Utf8(row[x].Char).View());
    }
    // Reset before the line end, so that a scroll cannot fill the new line with the row's
    // background. A row without cells set no colours.
    if (fore >= 0) Put("\x1b[0m");
    Put("\r\n");
  }
  Valid_ = false;  // the terminal no longer shows the last frame
  return {start, static_cast<std::size_t>(Term_.P - start)};
}

}  // namespace vt
