// The first encoder, kept as the measure of the console's one.
#include "perf/ReferenceEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/Cp437.h"

namespace vt::reference {

namespace {

// Worst case per cell: both colours in truecolor (36 bytes), a 3-byte
// character and a cursor move (14 bytes).
constexpr std::size_t kMaxCellBytes = 56;
// Room for what is not counted per cell: the synchronization marks, the clear, the cursor's last
// move and its show or hide sequence. EncodeCursor reserves no cells and lives on this alone.
constexpr std::size_t kFrameOverhead = 256;

// Every colour sequence, complete: for both colours changing (indexed by
// the attribute's low byte), the foreground only and the background only,
// per colour mode. Entries are copied with a fixed size.
struct TColorSeq {
  // The longest entry, both colours in truecolor with three-digit components, takes 2 + 16 + 1 +
  // 16 + 1 = 36 bytes. PutColors copies all 40 whatever the length.
  char Text[40];
  std::uint8_t Length;
};

// The first index is the colour mode: 0 for the 16 ANSI colours, 1 for truecolor.
struct TColorSeqs {
  TColorSeq Both[2][256];
  TColorSeq Fore[2][16];
  TColorSeq Back[2][16];
};

// There is no length check: s must fit the 40 bytes of Text.
void SetSeq(TColorSeq& q, const std::string& s) {
  q.Length = static_cast<std::uint8_t>(s.size());
  std::memcpy(q.Text, s.data(), s.size());
}

TColorSeqs MakeSeqs() {
  TColorSeqs t{};
  std::string fore[2][16], back[2][16];
  for (int c = 0; c < 16; ++c) {
    // The console numbers its colours in another order than the ANSI codes. An ANSI index of 9,
    // for example, gives 90 + 9 - 8 = 91 as foreground and 101 as background.
    const int ansi = AnsiIndex(static_cast<std::uint8_t>(c));
    // Bright colours by the 90-97 / 100-107 codes: bold would change the font.
    fore[0][c] = std::to_string(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
    back[0][c] = std::to_string(ansi < 8 ? 40 + ansi : 100 + ansi - 8);
    const TRgb& rgb = kConsolePalette[c];
    const std::string triple =
        std::to_string(rgb.R) + ";" + std::to_string(rgb.G) + ";" + std::to_string(rgb.B);
    fore[1][c] = "38;2;" + triple;
    back[1][c] = "48;2;" + triple;
  }
  for (int m = 0; m < 2; ++m) {
    for (int c = 0; c < 16; ++c) {
      SetSeq(t.Fore[m][c], "\x1b[" + fore[m][c] + "m");
      SetSeq(t.Back[m][c], "\x1b[" + back[m][c] + "m");
    }
    // The low four bits pick the foreground and the high four the background, so 0x17 joins
    // fore[7] and back[1].
    for (int a = 0; a < 256; ++a)
      SetSeq(t.Both[m][a], "\x1b[" + fore[m][a & 15] + ";" + back[m][a >> 4] + "m");
  }
  return t;
}

const TColorSeqs kSeqs = MakeSeqs();

// The parameters of a one-colour sequence, without ESC [ and m.
std::string_view Parameters(const TColorSeq& q) { return {q.Text + 2, q.Length - 3u}; }

// The sequence from pen colours (fore, back) to the attribute's; nullptr
// when they are the same.
const TColorSeq* SeqFor(int mode, int penFore, int penBack, std::uint16_t attr) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  // An unknown pen colour is -1 and equals no attribute colour, so it is always sent. From pen 7
  // on 1, attribute 0x1E changes only the foreground and takes Fore[mode][14].
  if (fore != penFore) return back != penBack ? &kSeqs.Both[mode][attr & 0xFF] : &kSeqs.Fore[mode][fore];
  return back != penBack ? &kSeqs.Back[mode][back] : nullptr;
}

// MoveTo weighs its choices with this, so it must agree with the digits PutNumber writes: 1 for 0
// to 9, 2 for 10 to 99.
std::size_t Digits(std::int32_t n) {
  std::size_t d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// Compares all four bytes at once, so a difference in High also counts as a change, although
// PutCell does not send that byte.
bool SameCell(const TConsoleCell& a, const TConsoleCell& b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

// The foreground does not matter, since these characters show none of it; a space on a coloured
// background is not blank.
bool IsBlank(const TConsoleCell& c) {
  return (c.Char == 0 || c.Char == ' ' || c.Char == 0xFF) && ((c.Attr >> 4) & 15) == 0;
}

}  // namespace

TReferenceEncoder::TReferenceEncoder(TColorMode mode) : Mode_(mode) {}

void TReferenceEncoder::SetColorMode(TColorMode mode) {
  Mode_ = mode;
  // The screen and the pen still hold colours of the old mode, so the next frame has to repaint
  // everything.
  Valid_ = false;
}

// Rewinds Pos_ to the start of the buffer, which is why a returned view lasts only until the next
// call. The Put methods check no bounds and rely on this size: 80 by 50 cells reserve 4000 * 56 +
// 256 = 224256 bytes.
void TReferenceEncoder::Reserve(std::size_t cells) {
  const std::size_t need = cells * kMaxCellBytes + kFrameOverhead;
  if (Out_.size() < need) Out_.resize(need);
  Pos_ = Out_.data();
}

void TReferenceEncoder::Put(std::string_view s) {
  std::memcpy(Pos_, s.data(), s.size());
  Pos_ += s.size();
}

// Digits come out lowest first and are then written backwards. The do loop makes 0 print as one
// digit; n must not be negative.
void TReferenceEncoder::PutNumber(std::int32_t n) {
  char digits[12];
  int i = 0;
  do {
    digits[i++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (i > 0) *Pos_++ = digits[--i];
}

void TReferenceEncoder::PutColors(std::uint16_t attr) {
  const TColorSeq* q = SeqFor(Mode_ == TColorMode::cmTrueColor, Pen_.Fore, Pen_.Back, attr);
  if (q == nullptr) return;
  Pen_.Fore = attr & 15;
  Pen_.Back = (attr >> 4) & 15;
  // A local position: stores through a char pointer could alias the members.
  char* p = Pos_;
  std::memcpy(p, q->Text, sizeof q->Text);  // fixed size: the buffer has slack
  // Only the real length counts; the surplus bytes of the copy are overwritten by the next write.
  Pos_ = p + q->Length;
}

void TReferenceEncoder::PutCell(const TConsoleCell& cell) {
  PutColors(cell.Attr);
  const TUtf8Char& u = Cp437Utf8(cell.Char);
  char* p = Pos_;
  std::memcpy(p, u.Bytes, sizeof u.Bytes);
  Pos_ = p + u.Length;
  // At the last column the cursor stays put with a pending wrap.
  if (CurCol_ + 1 >= View_.Terminal.X) {
    // CurCol_ stays on the last column, and the flag tells MoveTo that the next character would
    // land on the following row.
    PendingWrap_ = true;
  } else {
    ++CurCol_;
  }
}

// Counts the bytes PutCell would write, but advances the caller's pen instead of Pen_, so a run of
// cells can be added up without sending anything.
std::size_t TReferenceEncoder::CellCost(const TConsoleCell& cell, TPen& pen) const {
  std::size_t cost = Cp437Utf8(cell.Char).Length;
  if (const TColorSeq* q = SeqFor(Mode_ == TColorMode::cmTrueColor, pen.Fore, pen.Back, cell.Attr))
    cost += q->Length;
  pen.Fore = cell.Attr & 15;
  pen.Back = (cell.Attr >> 4) & 15;
  return cost;
}

void TReferenceEncoder::MoveTo(std::int32_t col, std::int32_t row) {
  const bool known = CurRow_ >= 0 && CurCol_ >= 0;
  // With a wrap pending even the same position needs a real move, or the next character would
  // wrap.
  if (known && !PendingWrap_ && CurRow_ == row && CurCol_ == col) return;
  // Absolute move: ESC [ row ; col H, parts left out where they are 1.
  std::size_t best = 3 + (row > 0 || col > 0 ? Digits(row + 1) : 0) + (col > 0 ? 1 + Digits(col + 1) : 0);
  // Row 4, column 9 is sent as ESC [5;10H, 7 bytes; the top left corner needs only ESC [H, 3
  // bytes. The other ways replace this one only when strictly shorter.
  enum { mvAbsolute, mvForward, mvReturn, mvNewLine } how = mvAbsolute;
  if (known && !PendingWrap_ && CurRow_ == row && col > CurCol_) {
    // From column 5 to 9 this is ESC [4C, 4 bytes; a single step leaves out the number and takes
    // 3.
    const std::size_t cost = 3 + (col - CurCol_ > 1 ? Digits(col - CurCol_) : 0);
    if (cost < best) best = cost, how = mvForward;
  }
  // A carriage return does not depend on the current column and also ends a pending wrap, so
  // PendingWrap_ is not tested here or for the new line.
  if (known && col == 0 && CurRow_ == row && best > 1) best = 1, how = mvReturn;
  if (known && col == 0 && CurRow_ + 1 == row && best > 2) best = 2, how = mvNewLine;
  switch (how) {
    case mvAbsolute:
      Put("\x1b[");
      if (row > 0 || col > 0) PutNumber(row + 1);
      if (col > 0) {
        *Pos_++ = ';';
        PutNumber(col + 1);
      }
      *Pos_++ = 'H';
      break;
    case mvForward:
      Put("\x1b[");
      if (col - CurCol_ > 1) PutNumber(col - CurCol_);
      *Pos_++ = 'C';
      break;
    case mvReturn:
      *Pos_++ = '\r';
      break;
    case mvNewLine:
      Put("\r\n");
      break;
  }
  CurCol_ = col;
  CurRow_ = row;
  PendingWrap_ = false;
}

void TReferenceEncoder::PlaceCursor(TCoord cursor) {
  const std::int32_t x = cursor.X - View_.Source.X;
  const std::int32_t y = cursor.Y - View_.Source.Y;
  // A cursor such as {-1, -1} falls outside and is hidden.
  const bool inside = x >= 0 && y >= 0 && x < View_.Size.X && y < View_.Size.Y;
  if (inside) {
    // Moving comes before showing, so that the cursor does not appear at its old place first.
    MoveTo(View_.Screen.X + x, View_.Screen.Y + y);
    if (CursorShown_ != 1) Put("\x1b[?25h");
    CursorShown_ = 1;
  } else if (CursorShown_ != 0) {
    Put("\x1b[?25l");
    CursorShown_ = 0;
  }
}

void TReferenceEncoder::DrawRun(const TConsoleCell* row, std::int32_t from, std::int32_t to,
                               std::int32_t screenRow) {
  MoveTo(View_.Screen.X + from, screenRow);
  for (std::int32_t x = from; x < to; ++x) PutCell(row[x]);
}

std::string_view TReferenceEncoder::EncodeFrame(std::span<const TConsoleCell> cells,
                                               TCoord bufferSize, const TViewport& viewport,
                                               TCoord cursor) {
  const std::size_t count = static_cast<std::size_t>(std::max(bufferSize.X, 0)) *
                            static_cast<std::size_t>(std::max(bufferSize.Y, 0));
  Reserve(static_cast<std::size_t>(viewport.Size.X) * viewport.Size.Y);
  char* const start = Pos_;
  // The diff below reads cells directly, so a span shorter than the buffer must take the full
  // path, which draws from a padded copy.
  const bool full = !Valid_ || !(viewport == View_) || !(bufferSize == BufferSize_) ||
                    cells.size() < count;
  // Synchronized output: the terminal shows the frame only once it is whole.
  Put("\x1b[?2026h");
  char* const body = Pos_;
  const std::int32_t width = viewport.Size.X;
  if (full) {
    View_ = viewport;
    BufferSize_ = bufferSize;
    Last_.assign(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min(count, cells.size())));
    // Fills up missing cells with default ones, so the rows drawn below can be read whole.
    Last_.resize(count);
    // Reset the colours before clearing: many terminals clear with the
    // current background.
    Put("\x1b[0m\x1b[2J");
    // After the reset the terminal has its own default colours, which match no attribute for
    // certain; an unknown pen makes the first cell send both.
    Pen_ = {};
    CurCol_ = CurRow_ = -1;
    PendingWrap_ = false;
    // Unknown, so PlaceCursor sends the show or hide sequence again.
    CursorShown_ = -1;
    for (std::int32_t r = 0; r < viewport.Size.Y; ++r) {
      const std::size_t offset = static_cast<std::size_t>(viewport.Source.Y + r) * bufferSize.X +
                                 viewport.Source.X;
      DrawRun(Last_.data() + offset, 0, width, viewport.Screen.Y + r);
    }
    Valid_ = true;
  } else {
    const std::int32_t screenX = viewport.Screen.X;
    for (std::int32_t r = 0; r < viewport.Size.Y; ++r) {
      const std::size_t offset = static_cast<std::size_t>(viewport.Source.Y + r) * bufferSize.X +
                                 viewport.Source.X;
      const TConsoleCell* now = cells.data() + offset;
      TConsoleCell* last = Last_.data() + offset;
      // Only the visible columns are compared and later updated. Last_ may go stale outside the
      // viewport, which does no harm because another viewport forces a full redraw.
      if (std::memcmp(now, last, static_cast<std::size_t>(width) * sizeof(TConsoleCell)) == 0)
        continue;
      const std::int32_t screenRow = viewport.Screen.Y + r;
      for (std::int32_t x = 0; x < width; ++x) {
        if (SameCell(now[x], last[x])) continue;
        const std::int32_t col = screenX + x;
        // The number of cells between the terminal's cursor and this changed one; zero or less
        // means there is nothing to fill.
        const std::int32_t gap = col - CurCol_;
        // Re-sending a few unchanged cells in between may be shorter than a
        // move (3 or 4 bytes); each cell costs at least one byte.
        if (gap > 0 && gap <= 4 && CurRow_ == screenRow && !PendingWrap_) {
          const std::int32_t from = CurCol_ - screenX;
          // Filling may change the pen on the way while a move keeps it, so the changed cell can
          // cost differently in each case and needs its own pen copy.
          TPen pen = Pen_, penAfterMove = Pen_;
          std::size_t fill = 0;
          for (std::int32_t g = from; g <= x; ++g) fill += CellCost(now[g], pen);
          const std::size_t moved = (gap > 1 ? 4 : 3) + CellCost(now[x], penAfterMove);
          // With three gap cells and the changed one all single bytes in the pen's colours,
          // filling costs 4 against 4 + 1 = 5 for moving. A gap of four costs 5 either way, and a
          // tie is filled.
          if (fill <= moved)
            for (std::int32_t g = from; g < x; ++g) PutCell(now[g]);
        }
        // After a fill the cursor is already here and this writes nothing.
        MoveTo(col, screenRow);
        PutCell(now[x]);
        last[x] = now[x];
      }
    }
  }
  const bool changed = Pos_ != body;
  PlaceCursor(cursor);
  // Neither cells nor cursor wrote anything: the opening mark is left out of the result, and the
  // next Reserve rewinds over it.
  if (!full && !changed && Pos_ == body) return {};
  Put("\x1b[?2026l");
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

std::string_view TReferenceEncoder::EncodeCursor(TCoord cursor) {
  // Without a valid frame the viewport and cursor state cannot be relied on; the next full redraw
  // places the cursor.
  if (!Valid_) return {};
  Reserve(0);
  char* const start = Pos_;
  PlaceCursor(cursor);
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

std::string_view TReferenceEncoder::EncodeTranscript(std::span<const TConsoleCell> cells,
                                                    TCoord bufferSize) {
  const std::int32_t w = std::max(bufferSize.X, 0);
  std::int32_t rows = std::max(bufferSize.Y, 0);
  // Too few cells shorten the transcript to whole rows: 200 cells at width 80 give 2 rows.
  if (cells.size() < static_cast<std::size_t>(w) * rows) rows = w > 0 ? static_cast<std::int32_t>(cells.size() / w) : 0;
  // The extra cell's worth per row covers its colour reset and line end, 6 bytes.
  Reserve(static_cast<std::size_t>(w) * rows + rows);
  char* const start = Pos_;
  auto rowEnd = [&](std::int32_t r) {
    std::int32_t e = w;
    while (e > 0 && IsBlank(cells[static_cast<std::size_t>(r) * w + e - 1])) --e;
    return e;
  };
  // Blank rows at the end are dropped, but those between others remain as bare line ends. If all
  // are blank, last becomes -1 and the result is empty.
  std::int32_t last = rows - 1;
  while (last >= 0 && rowEnd(last) == 0) --last;
  const int m = Mode_ == TColorMode::cmTrueColor ? 1 : 0;
  for (std::int32_t r = 0; r <= last; ++r) {
    const TConsoleCell* row = cells.data() + static_cast<std::size_t>(r) * w;
    // Each coloured row ends with a reset, so the next must state its colours anew.
    int fore = -1, back = -1;
    for (std::int32_t x = 0, e = rowEnd(r); x < e; ++x) {
      // Silver on black is ordinary text: it takes the terminal's own colours.
      const int f = row[x].Attr & 15;
      const int b = (row[x].Attr >> 4) & 15;
      if (f != fore || b != back) {
        Put("\x1b[");
        // Each half is chosen separately: attribute 0x07 gives ESC [39;49m, while silver on
        // another background keeps 39 and names only the background.
        if (f == 7) Put("39"); else Put(Parameters(kSeqs.Fore[m][f]));
        *Pos_++ = ';';
        if (b == 0) Put("49"); else Put(Parameters(kSeqs.Back[m][b]));
        *Pos_++ = 'm';
        fore = f;
        back = b;
      }
      Put(Cp437Utf8(row[x].Char).View());
    }
    // A row without cells has set no colours and needs no reset.
    if (fore >= 0) Put("\x1b[0m");
    Put("\r\n");
  }
  Valid_ = false;  // the terminal no longer shows the last frame
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

}  // namespace vt::reference
