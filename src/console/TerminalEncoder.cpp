// Cell buffer -> terminal bytes. The frame is appended into one buffer
// sized once for the worst case, so encoding allocates nothing after the
// first frame of a size.
#include "console/TerminalEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/Cp437.h"

namespace vt {

namespace {

// Worst case per cell: both colours in truecolor (36 bytes), a 3-byte
// character and a cursor move (14 bytes).
constexpr std::size_t kMaxCellBytes = 56;
constexpr std::size_t kFrameOverhead = 256;

// Colour sequence parameters of one console colour as foreground and as
// background, per colour mode.
struct TColorParam {
  char Text[16];
  std::uint8_t Length;
};

struct TColorParams {
  TColorParam Fore[2][16];
  TColorParam Back[2][16];
};

void SetParam(TColorParam& p, const char* s) {
  p.Length = static_cast<std::uint8_t>(std::strlen(s));
  std::memcpy(p.Text, s, p.Length);
}

TColorParams MakeParams() {
  TColorParams t{};
  char s[32];
  for (int c = 0; c < 16; ++c) {
    const int ansi = AnsiIndex(static_cast<std::uint8_t>(c));
    // Bright colours by the 90-97 / 100-107 codes: bold would change the font.
    std::snprintf(s, sizeof s, "%d", ansi < 8 ? 30 + ansi : 90 + ansi - 8);
    SetParam(t.Fore[0][c], s);
    std::snprintf(s, sizeof s, "%d", ansi < 8 ? 40 + ansi : 100 + ansi - 8);
    SetParam(t.Back[0][c], s);
    const TRgb& rgb = kConsolePalette[c];
    std::snprintf(s, sizeof s, "38;2;%d;%d;%d", rgb.R, rgb.G, rgb.B);
    SetParam(t.Fore[1][c], s);
    std::snprintf(s, sizeof s, "48;2;%d;%d;%d", rgb.R, rgb.G, rgb.B);
    SetParam(t.Back[1][c], s);
  }
  return t;
}

const TColorParams kParams = MakeParams();

// Fixed-size copy (the buffer has slack), then advance by the real length.
char* PutParam(char* pos, const TColorParam& p) {
  std::memcpy(pos, p.Text, sizeof p.Text);
  return pos + p.Length;
}

std::size_t Digits(std::int32_t n) {
  std::size_t d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

bool SameCell(const TConsoleCell& a, const TConsoleCell& b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  return x == y;
}

bool IsBlank(const TConsoleCell& c) {
  return (c.Char == 0 || c.Char == ' ' || c.Char == 0xFF) && ((c.Attr >> 4) & 15) == 0;
}

}  // namespace

void AppendTitleSequence(std::string_view title, std::string& out) {
  out.append("\x1b]2;");
  AppendCp437AsUtf8(title, out);
  out.push_back('\a');
}

std::optional<TColorMode> ChooseColorMode(std::string_view option, std::string_view colorterm) {
  if (option == "16") return TColorMode::cmAnsi16;
  if (option == "truecolor") return TColorMode::cmTrueColor;
  if (option != "auto") return std::nullopt;
  if (colorterm == "truecolor" || colorterm == "24bit") return TColorMode::cmTrueColor;
  return TColorMode::cmAnsi16;
}

TViewport PlaceViewport(TCoord bufferSize, const TConsoleRect& window, TCoord terminal,
                        TPlacement placement) {
  TViewport v;
  v.Terminal = terminal;
  const std::int32_t left = std::clamp(window.Left, 0, std::max(bufferSize.X - 1, 0));
  const std::int32_t top = std::clamp(window.Top, 0, std::max(bufferSize.Y - 1, 0));
  const std::int32_t w = std::max(std::min(window.Right, bufferSize.X - 1) - left + 1, 0);
  const std::int32_t h = std::max(std::min(window.Bottom, bufferSize.Y - 1) - top + 1, 0);
  v.Source = {left, top};
  v.Size = {std::min(w, std::max(terminal.X, 0)), std::min(h, std::max(terminal.Y, 0))};
  if (placement == TPlacement::plCentre) {
    v.Screen = {std::max((terminal.X - w) / 2, 0), std::max((terminal.Y - h) / 2, 0)};
  }
  return v;
}

TTerminalEncoder::TTerminalEncoder(TColorMode mode) : Mode_(mode) {}

void TTerminalEncoder::SetColorMode(TColorMode mode) {
  Mode_ = mode;
  Valid_ = false;
}

void TTerminalEncoder::Reserve(std::size_t cells) {
  const std::size_t need = cells * kMaxCellBytes + kFrameOverhead;
  if (Out_.size() < need) Out_.resize(need);
  Pos_ = Out_.data();
}

void TTerminalEncoder::Put(std::string_view s) {
  std::memcpy(Pos_, s.data(), s.size());
  Pos_ += s.size();
}

void TTerminalEncoder::PutNumber(std::int32_t n) {
  char digits[12];
  int i = 0;
  do {
    digits[i++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (i > 0) *Pos_++ = digits[--i];
}

void TTerminalEncoder::PutColors(std::uint16_t attr) {
  const int fore = attr & 15;
  const int back = (attr >> 4) & 15;
  const bool newFore = fore != Pen_.Fore;
  const bool newBack = back != Pen_.Back;
  if (!newFore && !newBack) return;
  const int m = Mode_ == TColorMode::cmTrueColor ? 1 : 0;
  *Pos_++ = '\x1b';
  *Pos_++ = '[';
  if (newFore) Pos_ = PutParam(Pos_, kParams.Fore[m][fore]);
  if (newFore && newBack) *Pos_++ = ';';
  if (newBack) Pos_ = PutParam(Pos_, kParams.Back[m][back]);
  *Pos_++ = 'm';
  Pen_.Fore = fore;
  Pen_.Back = back;
}

void TTerminalEncoder::PutCell(const TConsoleCell& cell) {
  PutColors(cell.Attr);
  const TUtf8Char& u = Cp437Utf8(cell.Char);
  std::memcpy(Pos_, u.Bytes, sizeof u.Bytes);
  Pos_ += u.Length;
  // At the last column the cursor stays put with a pending wrap.
  if (CurCol_ + 1 >= View_.Terminal.X) {
    PendingWrap_ = true;
  } else {
    ++CurCol_;
  }
}

std::size_t TTerminalEncoder::CellCost(const TConsoleCell& cell, TPen& pen) const {
  std::size_t cost = Cp437Utf8(cell.Char).Length;
  const int fore = cell.Attr & 15;
  const int back = (cell.Attr >> 4) & 15;
  const int m = Mode_ == TColorMode::cmTrueColor ? 1 : 0;
  if (fore != pen.Fore || back != pen.Back) {
    cost += 3;
    if (fore != pen.Fore) cost += kParams.Fore[m][fore].Length;
    if (back != pen.Back) cost += kParams.Back[m][back].Length;
    if (fore != pen.Fore && back != pen.Back) cost += 1;
  }
  pen.Fore = fore;
  pen.Back = back;
  return cost;
}

void TTerminalEncoder::MoveTo(std::int32_t col, std::int32_t row) {
  const bool known = CurRow_ >= 0 && CurCol_ >= 0;
  if (known && !PendingWrap_ && CurRow_ == row && CurCol_ == col) return;
  // Absolute move: ESC [ row ; col H, parts left out where they are 1.
  std::size_t best = 3 + (row > 0 || col > 0 ? Digits(row + 1) : 0) + (col > 0 ? 1 + Digits(col + 1) : 0);
  enum { mvAbsolute, mvForward, mvReturn, mvNewLine } how = mvAbsolute;
  if (known && !PendingWrap_ && CurRow_ == row && col > CurCol_) {
    const std::size_t cost = 3 + (col - CurCol_ > 1 ? Digits(col - CurCol_) : 0);
    if (cost < best) best = cost, how = mvForward;
  }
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

void TTerminalEncoder::PlaceCursor(TCoord cursor) {
  const std::int32_t x = cursor.X - View_.Source.X;
  const std::int32_t y = cursor.Y - View_.Source.Y;
  const bool inside = x >= 0 && y >= 0 && x < View_.Size.X && y < View_.Size.Y;
  if (inside) {
    MoveTo(View_.Screen.X + x, View_.Screen.Y + y);
    if (CursorShown_ != 1) Put("\x1b[?25h");
    CursorShown_ = 1;
  } else if (CursorShown_ != 0) {
    Put("\x1b[?25l");
    CursorShown_ = 0;
  }
}

void TTerminalEncoder::DrawRun(const TConsoleCell* row, std::int32_t from, std::int32_t to,
                               std::int32_t screenRow) {
  MoveTo(View_.Screen.X + from, screenRow);
  for (std::int32_t x = from; x < to; ++x) PutCell(row[x]);
}

std::string_view TTerminalEncoder::EncodeFrame(std::span<const TConsoleCell> cells,
                                               TCoord bufferSize, const TViewport& viewport,
                                               TCoord cursor) {
  const std::size_t count = static_cast<std::size_t>(std::max(bufferSize.X, 0)) *
                            static_cast<std::size_t>(std::max(bufferSize.Y, 0));
  Reserve(static_cast<std::size_t>(viewport.Size.X) * viewport.Size.Y);
  char* const start = Pos_;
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
    Last_.resize(count);
    // Reset the colours before clearing: many terminals clear with the
    // current background.
    Put("\x1b[0m\x1b[2J");
    Pen_ = {};
    CurCol_ = CurRow_ = -1;
    PendingWrap_ = false;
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
      if (std::memcmp(now, last, static_cast<std::size_t>(width) * sizeof(TConsoleCell)) == 0)
        continue;
      const std::int32_t screenRow = viewport.Screen.Y + r;
      for (std::int32_t x = 0; x < width; ++x) {
        if (SameCell(now[x], last[x])) continue;
        const std::int32_t col = screenX + x;
        const std::int32_t gap = col - CurCol_;
        // Re-sending a few unchanged cells in between may be shorter than a
        // move (3 or 4 bytes); each cell costs at least one byte.
        if (gap > 0 && gap <= 4 && CurRow_ == screenRow && !PendingWrap_) {
          const std::int32_t from = CurCol_ - screenX;
          TPen pen = Pen_, penAfterMove = Pen_;
          std::size_t fill = 0;
          for (std::int32_t g = from; g <= x; ++g) fill += CellCost(now[g], pen);
          const std::size_t moved = (gap > 1 ? 4 : 3) + CellCost(now[x], penAfterMove);
          if (fill <= moved)
            for (std::int32_t g = from; g < x; ++g) PutCell(now[g]);
        }
        MoveTo(col, screenRow);
        PutCell(now[x]);
        last[x] = now[x];
      }
    }
  }
  const bool changed = Pos_ != body;
  PlaceCursor(cursor);
  if (!full && !changed && Pos_ == body) return {};
  Put("\x1b[?2026l");
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

std::string_view TTerminalEncoder::EncodeCursor(TCoord cursor) {
  if (!Valid_) return {};
  Reserve(0);
  char* const start = Pos_;
  PlaceCursor(cursor);
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

std::string_view TTerminalEncoder::EncodeTranscript(std::span<const TConsoleCell> cells,
                                                    TCoord bufferSize) {
  const std::int32_t w = std::max(bufferSize.X, 0);
  std::int32_t rows = std::max(bufferSize.Y, 0);
  if (cells.size() < static_cast<std::size_t>(w) * rows) rows = w > 0 ? static_cast<std::int32_t>(cells.size() / w) : 0;
  Reserve(static_cast<std::size_t>(w) * rows + rows);
  char* const start = Pos_;
  auto rowEnd = [&](std::int32_t r) {
    std::int32_t e = w;
    while (e > 0 && IsBlank(cells[static_cast<std::size_t>(r) * w + e - 1])) --e;
    return e;
  };
  std::int32_t last = rows - 1;
  while (last >= 0 && rowEnd(last) == 0) --last;
  const int m = Mode_ == TColorMode::cmTrueColor ? 1 : 0;
  for (std::int32_t r = 0; r <= last; ++r) {
    const TConsoleCell* row = cells.data() + static_cast<std::size_t>(r) * w;
    int fore = -1, back = -1;
    for (std::int32_t x = 0, e = rowEnd(r); x < e; ++x) {
      // Silver on black is ordinary text: it takes the terminal's own colours.
      const int f = row[x].Attr & 15;
      const int b = (row[x].Attr >> 4) & 15;
      if (f != fore || b != back) {
        Put("\x1b[");
        if (f == 7) Put("39"); else Put({kParams.Fore[m][f].Text, kParams.Fore[m][f].Length});
        *Pos_++ = ';';
        if (b == 0) Put("49"); else Put({kParams.Back[m][b].Text, kParams.Back[m][b].Length});
        *Pos_++ = 'm';
        fore = f;
        back = b;
      }
      Put(Cp437Utf8(row[x].Char).View());
    }
    if (fore >= 0) Put("\x1b[0m");
    Put("\r\n");
  }
  Valid_ = false;  // the terminal no longer shows the last frame
  return {start, static_cast<std::size_t>(Pos_ - start)};
}

}  // namespace vt
