// Cell buffer -> terminal bytes. The frame is appended into one buffer
// sized once for the worst case, so encoding allocates nothing after the
// first frame of a size.
#include "console/TerminalEncoder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "console/Cp437.h"

namespace vt {

namespace {

// Worst case per cell: both colours in truecolor (36 bytes), a 3-byte
// character and a cursor move (14 bytes).
constexpr std::size_t kMaxCellBytes = 56;
constexpr std::size_t kFrameOverhead = 256;

// Every colour sequence, complete: for both colours changing (indexed by
// the attribute's low byte), the foreground only and the background only,
// per colour mode. Entries are copied with a fixed size.
struct TColorSeq {
  char Text[40];
  std::uint8_t Length;
};

struct TColorSeqs {
  TColorSeq Both[2][256];
  TColorSeq Fore[2][16];
  TColorSeq Back[2][16];
};

void SetSeq(TColorSeq& q, const std::string& s) {
  q.Length = static_cast<std::uint8_t>(s.size());
  std::memcpy(q.Text, s.data(), s.size());
}

TColorSeqs MakeSeqs() {
  TColorSeqs t{};
  std::string fore[2][16], back[2][16];
  for (int c = 0; c < 16; ++c) {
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
    for (int a = 0; a < 256; ++a)
      SetSeq(t.Both[m][a], "\x1b[" + fore[m][a & 15] + ";" + back[m][a >> 4] + "m");
  }
  return t;
}

const TColorSeqs kSeqs = MakeSeqs();

// Lengths of the sequence from a known pen to an attribute, by which
// colours differ (bit 0 the foreground, bit 1 the background) and the
// attribute: what the gap fill weighs without walking SeqFor's branches.
struct TSeqLengths {
  std::uint8_t Length[2][4][256];
};

TSeqLengths MakeSeqLengths() {
  TSeqLengths t{};
  for (int m = 0; m < 2; ++m)
    for (int a = 0; a < 256; ++a) {
      t.Length[m][1][a] = kSeqs.Fore[m][a & 15].Length;
      t.Length[m][2][a] = kSeqs.Back[m][a >> 4].Length;
      t.Length[m][3][a] = kSeqs.Both[m][a].Length;
    }
  return t;
}

const TSeqLengths kSeqLengths = MakeSeqLengths();

// The sequence length from a known pen to an attribute, by both low
// bytes: one load where the gap fill weighs its cells.
struct TPairLengths {
  std::uint8_t Length[2][256][256];
};

TPairLengths MakePairLengths() {
  TPairLengths t{};
  for (int m = 0; m < 2; ++m)
    for (int pen = 0; pen < 256; ++pen)
      for (int a = 0; a < 256; ++a) {
        const int d = pen ^ a;
        const int kind = ((d & 0x0F) != 0) | (((d & 0xF0) != 0) << 1);
        t.Length[m][pen][a] = kSeqLengths.Length[m][kind][a];
      }
  return t;
}

const TPairLengths kPairLengths = MakePairLengths();

// The same by pointer: the sequence from a known pen, by which colours
// differ and the attribute (null where none differ).
struct TSeqPointers {
  const TColorSeq* Seq[2][4][256];
};

TSeqPointers MakeSeqPointers() {
  TSeqPointers t{};
  for (int m = 0; m < 2; ++m)
    for (int a = 0; a < 256; ++a) {
      t.Seq[m][1][a] = &kSeqs.Fore[m][a & 15];
      t.Seq[m][2][a] = &kSeqs.Back[m][a >> 4];
      t.Seq[m][3][a] = &kSeqs.Both[m][a];
    }
  return t;
}

const TSeqPointers kSeqPointers = MakeSeqPointers();

// Which colours differ, by the low byte of pen ^ attribute: bit 0 the
// foreground, bit 1 the background.
struct TDiffKinds {
  std::uint8_t Kind[256];
};

constexpr TDiffKinds MakeDiffKinds() {
  TDiffKinds t{};
  for (int d = 0; d < 256; ++d) t.Kind[d] = static_cast<std::uint8_t>(((d & 0x0F) != 0) | (((d & 0xF0) != 0) << 1));
  return t;
}

constexpr TDiffKinds kDiffKinds = MakeDiffKinds();

inline std::uint32_t DiffKind(std::uint32_t pen, std::uint32_t attr) { return kDiffKinds.Kind[(attr ^ pen) & 0xFF]; }

// The parameters of a one-colour sequence, without ESC [ and m.
std::string_view Parameters(const TColorSeq& q) { return {q.Text + 2, q.Length - 3u}; }

// The sequence from the pen's colours to the attribute's (low byte);
// nullptr when they are the same. An unknown pen needs both colours.
const TColorSeq* SeqFor(int mode, std::int32_t pen, std::uint32_t attr) {
  if (pen < 0) return &kSeqs.Both[mode][attr];
  const std::uint32_t diff = (attr ^ static_cast<std::uint32_t>(pen)) & 0xFF;
  if (diff == 0) return nullptr;
  if ((diff & 0x0F) == 0) return &kSeqs.Back[mode][attr >> 4];
  if ((diff & 0xF0) == 0) return &kSeqs.Fore[mode][attr & 15];
  return &kSeqs.Both[mode][attr];
}

// Bit i set where cells i of the two rows differ (n <= 64); the cells of
// now are then taken into last, in the same pass.
std::uint64_t TakeChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t n) {
  std::uint64_t mask = 0;
  std::int32_t i = 0;
#if defined(__SSE2__)
  auto cells = [](const TConsoleCell* c) { return reinterpret_cast<const __m128i*>(c); };
  for (; i + 16 <= n; i += 16) {
    const __m128i* a = cells(now + i);
    const __m128i* b = cells(last + i);
    __m128i* to = reinterpret_cast<__m128i*>(last + i);
    const __m128i a0 = _mm_loadu_si128(a), a1 = _mm_loadu_si128(a + 1);
    const __m128i a2 = _mm_loadu_si128(a + 2), a3 = _mm_loadu_si128(a + 3);
    const __m128i s0 = _mm_cmpeq_epi32(a0, _mm_loadu_si128(b)), s1 = _mm_cmpeq_epi32(a1, _mm_loadu_si128(b + 1));
    const __m128i s2 = _mm_cmpeq_epi32(a2, _mm_loadu_si128(b + 2)), s3 = _mm_cmpeq_epi32(a3, _mm_loadu_si128(b + 3));
    _mm_storeu_si128(to, a0);
    _mm_storeu_si128(to + 1, a1);
    _mm_storeu_si128(to + 2, a2);
    _mm_storeu_si128(to + 3, a3);
    // All ones or all zeros per cell: the saturating packs keep that, one
    // byte a cell.
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    mask |= static_cast<std::uint64_t>(_mm_movemask_epi8(bytes) ^ 0xFFFF) << i;
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(cells(now + i));
    const __m128i b = _mm_loadu_si128(cells(last + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last + i), a);
    const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)));
    mask |= static_cast<std::uint64_t>(same ^ 0xF) << i;
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t x, y;
    std::memcpy(&x, now + i, 4);
    std::memcpy(&y, last + i, 4);
    if (x != y) mask |= std::uint64_t{1} << i;
    last[i] = now[i];
  }
  return mask;
}

#if defined(__x86_64__)
// The same, 8 cells a step.
__attribute__((target("avx2"))) std::uint64_t TakeChangesAvx2(const TConsoleCell* now, TConsoleCell* last,
                                                              std::int32_t n) {
  std::uint64_t mask = 0;
  std::int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + i));
    const __m256i same = _mm256_cmpeq_epi32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(last + i), a);
    mask |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(same)) ^ 0xFF) << i;
  }
  if (i < n) mask |= TakeChanges(now + i, last + i, n - i) << i;
  return mask;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

std::uint64_t TakeRowChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t n) {
#if defined(__x86_64__)
  if (kHaveAvx2) return TakeChangesAvx2(now, last, n);
#endif
  return TakeChanges(now, last, n);
}

// Whether re-sending the gap cells before the changed cell c[0] (gap of
// them, 1 to 4, after c[-gap - 1] written with pen) is no longer than a
// forward move: each cell's character and the sequence from its left
// neighbour's colours, against the move and the sequence from the pen.
// Out of line: the row loop keeps its registers.
__attribute__((noinline)) bool FillIsShorter(const TConsoleCell* c, std::int32_t gap, std::uint32_t pen,
                                             const std::uint8_t (&pairLengths)[256][256]) {
  auto step = [&](std::int32_t k) -> std::uint32_t {
    return kCp437Utf8Table[c[k].Char].Length + pairLengths[c[k - 1].Attr & 0xFFu][c[k].Attr & 0xFFu];
  };
  std::uint32_t fill = step(0) + step(-1);
  switch (gap) {
    case 4: fill += step(-2) + step(-3) + step(-4); break;
    case 3: fill += step(-2) + step(-3); break;
    case 2: fill += step(-2); break;
    default: break;
  }
  const std::uint32_t moved = (gap > 1 ? 4u : 3u) + kCp437Utf8Table[c[0].Char].Length + pairLengths[pen][c[0].Attr & 0xFFu];
  return fill <= moved;
}

std::size_t Digits(std::int32_t n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  std::size_t d = 3;
  for (n /= 1000; n > 0; n /= 10) ++d;
  return d;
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
  char* p = Pos_;
  if (n < 10) {
    *p++ = static_cast<char>('0' + n);
  } else if (n < 100) {
    p[0] = static_cast<char>('0' + n / 10);
    p[1] = static_cast<char>('0' + n % 10);
    p += 2;
  } else {
    char digits[12];
    int i = 0;
    do {
      digits[i++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (i > 0) *p++ = digits[--i];
  }
  Pos_ = p;
}

void TTerminalEncoder::PutColors(std::uint16_t attr) {
  const std::uint32_t a = attr & 0xFFu;
  const TColorSeq* q = SeqFor(Mode_ == TColorMode::cmTrueColor, Pen_, a);
  if (q == nullptr) return;
  Pen_ = static_cast<TPen>(a);
  // A local position: stores through a char pointer could alias the members.
  char* p = Pos_;
  std::memcpy(p, q->Text, sizeof q->Text);  // fixed size: the buffer has slack
  Pos_ = p + q->Length;
}

void TTerminalEncoder::PutCell(const TConsoleCell& cell) { PutCells(&cell, 1); }

void TTerminalEncoder::PutCells(const TConsoleCell* cells, std::int32_t count) {
  // Everything in locals for the loop: the stores go through char pointers.
  const int mode = Mode_ == TColorMode::cmTrueColor;
  const std::int32_t lastCol = View_.Terminal.X - 1;
  char* p = Pos_;
  TPen pen = Pen_;
  std::int32_t col = CurCol_;
  bool wrap = PendingWrap_;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t attr = cells[i].Attr & 0xFFu;
    if (static_cast<TPen>(attr) != pen) {
      const TColorSeq* q = SeqFor(mode, pen, attr);
      std::memcpy(p, q->Text, sizeof q->Text);
      p += q->Length;
      pen = static_cast<TPen>(attr);
    }
    // Three bytes and the length after them: the buffer has slack.
    const TUtf8Char& u = kCp437Utf8Table[cells[i].Char];
    std::memcpy(p, &u, sizeof u);
    p += u.Length;
    // At the last column the cursor stays put with a pending wrap.
    if (col >= lastCol) {
      wrap = true;
    } else {
      ++col;
    }
  }
  Pos_ = p;
  Pen_ = pen;
  CurCol_ = col;
  PendingWrap_ = wrap;
}

std::size_t TTerminalEncoder::CellCost(const TConsoleCell& cell, TPen& pen) const {
  std::size_t cost = Cp437Utf8(cell.Char).Length;
  const std::uint32_t a = cell.Attr & 0xFFu;
  if (const TColorSeq* q = SeqFor(Mode_ == TColorMode::cmTrueColor, pen, a)) cost += q->Length;
  pen = static_cast<TPen>(a);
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
  PutCells(row + from, to - from);
}

void TTerminalEncoder::Reach(const TConsoleCell* now, std::int32_t x, std::int32_t screenRow) {
  const std::int32_t screenX = View_.Screen.X;
  const std::int32_t col = screenX + x;
  const std::int32_t gap = col - CurCol_;
  // Re-sending a few unchanged cells in between may be shorter than a
  // move (3 or 4 bytes); each cell costs at least one byte.
  if (gap > 0 && gap <= 4 && CurRow_ == screenRow && !PendingWrap_) {
    const std::int32_t from = CurCol_ - screenX;
    std::size_t fill = 0, moved = 0;
    if (Pen_ >= 0) {
      // The usual case, from tables: each cell's character and the colour
      // sequence from the colours before it.
      const auto& lengths = kSeqLengths.Length[Mode_ == TColorMode::cmTrueColor];
      std::uint32_t pen = static_cast<std::uint32_t>(Pen_);
      for (std::int32_t g = from; g <= x; ++g) {
        const std::uint32_t a = now[g].Attr & 0xFFu;
        fill += kCp437Utf8Table[now[g].Char].Length + lengths[DiffKind(pen, a)][a];
        pen = a;
      }
      const std::uint32_t a = now[x].Attr & 0xFFu;
      moved = (gap > 1 ? 4 : 3) + kCp437Utf8Table[now[x].Char].Length +
              lengths[DiffKind(static_cast<std::uint32_t>(Pen_), a)][a];
    } else {
      TPen pen = Pen_, penAfterMove = Pen_;
      for (std::int32_t g = from; g <= x; ++g) fill += CellCost(now[g], pen);
      moved = (gap > 1 ? 4 : 3) + CellCost(now[x], penAfterMove);
    }
    if (fill <= moved) {
      PutCells(now + from, x - from);
      return;
    }
  }
  // Forward on the same row, the usual move between changes: for fewer
  // than 100 columns it is always shorter than an absolute move (which
  // needs at least 6 bytes here), as MoveTo would find.
  if (gap > 0 && gap < 100 && CurRow_ == screenRow && !PendingWrap_) {
    char* p = Pos_;
    p[0] = '\x1b';
    p[1] = '[';
    p += 2;
    if (gap >= 10) {
      *p++ = static_cast<char>('0' + gap / 10);
      *p++ = static_cast<char>('0' + gap % 10);
    } else if (gap > 1) {
      *p++ = static_cast<char>('0' + gap);
    }
    *p++ = 'C';
    Pos_ = p;
    CurCol_ = col;
    return;
  }
  MoveTo(col, screenRow);
}

void TTerminalEncoder::DrawChanges(const TConsoleCell* now, TConsoleCell* last, std::int32_t width,
                                   std::int32_t screenRow) {
  if (Mode_ == TColorMode::cmTrueColor)
    DrawChangesIn<1>(now, last, width, screenRow);
  else
    DrawChangesIn<0>(now, last, width, screenRow);
}

template <int Mode>
void TTerminalEncoder::DrawChangesIn(const TConsoleCell* now, TConsoleCell* last, std::int32_t width,
                                     std::int32_t screenRow) {
  // The state in locals (stores through char pointers could alias the
  // members), handed back and forth around the rarer moves.
  const auto& lengths = kSeqLengths.Length[Mode];
  const auto& pairLengths = kPairLengths.Length[Mode];
  const auto& seqs = kSeqPointers.Seq[Mode];
  // Sequences are copied with a fixed size that covers the longest one of
  // the mode: the buffer has slack.
  constexpr std::size_t kSeqCopy = Mode ? sizeof(TColorSeq::Text) : 16;
  const std::int32_t screenX = View_.Screen.X;
  const std::int32_t lastCol = View_.Terminal.X - 1;
  // Cells left of `safe` leave the cursor right after them (no pending
  // wrap): there the cursor column follows from the last cell written.
  const std::int32_t safe = std::clamp(lastCol - screenX, 0, width);
  char* p = Pos_;
  TPen pen = Pen_;
  std::int32_t col = CurCol_, row = CurRow_;
  bool wrap = PendingWrap_;
  // Right after cell lastX of this row, written in this call, with its
  // colours; col is then screenX + lastX + 1 and only set on leaving.
  bool inRow = false;
  std::int32_t lastX = 0;
  // One cell at the cursor with known colours: its colours when they
  // change, its character.
  auto putKnown = [&](const TConsoleCell cell) {
    const std::uint32_t attr = cell.Attr & 0xFFu;
    if (static_cast<TPen>(attr) != pen) {
      const TColorSeq* q = seqs[DiffKind(static_cast<std::uint32_t>(pen), attr)][attr];
      std::memcpy(p, q->Text, kSeqCopy);
      p += q->Length;
      pen = static_cast<TPen>(attr);
    }
    const TUtf8Char& u = kCp437Utf8Table[cell.Char];
    std::memcpy(p, &u, sizeof u);
    p += u.Length;
  };
  // One cell at the cursor, any state.
  auto put = [&](const TConsoleCell cell) {
    const std::uint32_t attr = cell.Attr & 0xFFu;
    if (static_cast<TPen>(attr) != pen) {
      const TColorSeq* q = pen < 0 ? &kSeqs.Both[Mode][attr]
                                   : seqs[DiffKind(static_cast<std::uint32_t>(pen), attr)][attr];
      std::memcpy(p, q->Text, kSeqCopy);
      p += q->Length;
      pen = static_cast<TPen>(attr);
    }
    const TUtf8Char& u = kCp437Utf8Table[cell.Char];
    std::memcpy(p, &u, sizeof u);
    p += u.Length;
    if (col >= lastCol) {
      wrap = true;
    } else {
      ++col;
    }
  };
  auto forward = [&](std::int32_t gap) {
    p[0] = '\x1b';
    p[1] = '[';
    p += 2;
    if (gap >= 10) {
      *p++ = static_cast<char>('0' + gap / 10);
      *p++ = static_cast<char>('0' + gap % 10);
    } else if (gap > 1) {
      *p++ = static_cast<char>('0' + gap);
    }
    *p++ = 'C';
  };
  auto number = [&](std::int32_t n) {
    if (n < 10) {
      *p++ = static_cast<char>('0' + n);
    } else if (n < 100) {
      p[0] = static_cast<char>('0' + n / 10);
      p[1] = static_cast<char>('0' + n % 10);
      p += 2;
    } else {
      Pos_ = p;
      PutNumber(n);
      p = Pos_;
    }
  };
  for (std::int32_t base = 0; base < width; base += 64) {
    std::uint64_t mask = TakeRowChanges(now + base, last + base, std::min(width - base, 64));
    while (mask != 0) {
      const std::int32_t x = base + std::countr_zero(mask);
      mask &= mask - 1;
      if (inRow && x < safe) {
        // The usual case: on the row, after a cell written here, colours
        // known. Re-send the few unchanged cells in between where that is
        // no longer than a forward move (the cell's own character counts
        // on both sides and is left out).
        const std::int32_t gap = x - lastX - 1;
        if (gap < 100) {
          if (gap != 0) {
            bool filled = false;
            if (gap <= 4) {
              // The pen is lastX's colours. One cell of the pen's colours
              // costs its character, at most 3 bytes: never more than a move.
              if ((gap == 1 && (now[x - 1].Attr & 0xFFu) == static_cast<std::uint32_t>(pen)) ||
                  FillIsShorter(now + x, gap, static_cast<std::uint32_t>(pen), pairLengths)) {
                for (std::int32_t g = lastX + 1; g < x; ++g) putKnown(now[g]);
                filled = true;
              }
            }
            if (!filled) forward(gap);
          }
          putKnown(now[x]);
          lastX = x;
          continue;
        }
      }
      if (inRow) {
        col = screenX + lastX + 1;
        inRow = false;
      }
      // Not right after the last cell written: a fill or a move first. The
      // usual cases (same row, known colours) are decided here as Reach
      // decides them; the rest go through Reach.
      const std::int32_t gap = screenX + x - col;
      if (gap != 0 || row != screenRow || wrap) {
        bool reached = false;
        if (gap > 0 && gap < 100 && row == screenRow && !wrap && pen >= 0) {
          bool filled = false;
          if (gap <= 4) {
            const std::int32_t from = col - screenX;
            std::uint32_t fillPen = static_cast<std::uint32_t>(pen);
            std::size_t fill = 0;
            for (std::int32_t g = from; g <= x; ++g) {
              const std::uint32_t a = now[g].Attr & 0xFFu;
              fill += kCp437Utf8Table[now[g].Char].Length + lengths[DiffKind(fillPen, a)][a];
              fillPen = a;
            }
            const std::uint32_t a = now[x].Attr & 0xFFu;
            const std::size_t moved = (gap > 1 ? 4 : 3) + kCp437Utf8Table[now[x].Char].Length +
                                      lengths[DiffKind(static_cast<std::uint32_t>(pen), a)][a];
            if (fill <= moved) {
              for (std::int32_t g = from; g < x; ++g) put(now[g]);
              filled = true;
            }
          }
          if (!filled) {
            forward(gap);
            col += gap;
          }
          reached = true;
        }
        if (!reached && row >= 0 && col >= 0 && row != screenRow) {
          // From another row, as MoveTo decides it: CR LF to the start of
          // the next row, else the absolute move.
          const std::int32_t to = screenX + x;
          if (to == 0 && row + 1 == screenRow) {
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
          } else {
            p[0] = '\x1b';
            p[1] = '[';
            p += 2;
            if (screenRow > 0 || to > 0) number(screenRow + 1);
            if (to > 0) {
              *p++ = ';';
              number(to + 1);
            }
            *p++ = 'H';
          }
          col = to;
          row = screenRow;
          wrap = false;
          reached = true;
        }
        if (!reached) {
          Pos_ = p, Pen_ = pen, CurCol_ = col, CurRow_ = row, PendingWrap_ = wrap;
          Reach(now, x, screenRow);
          p = Pos_, pen = Pen_, col = CurCol_, row = CurRow_, wrap = PendingWrap_;
        }
      }
      put(now[x]);
      // Written left of `safe`: on the row, right after x, colours known.
      if (x < safe) {
        inRow = true;
        lastX = x;
      }
    }
  }
  if (inRow) col = screenX + lastX + 1;
  Pos_ = p, Pen_ = pen, CurCol_ = col, CurRow_ = row, PendingWrap_ = wrap;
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
    Pen_ = kUnknownPen;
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
    for (std::int32_t r = 0; r < viewport.Size.Y; ++r) {
      const std::size_t offset = static_cast<std::size_t>(viewport.Source.Y + r) * bufferSize.X +
                                 viewport.Source.X;
      // Whole unchanged rows are the common case while text is shown.
      if (std::memcmp(cells.data() + offset, Last_.data() + offset, static_cast<std::size_t>(width) * sizeof(TConsoleCell)) == 0)
        continue;
      DrawChanges(cells.data() + offset, Last_.data() + offset, width, viewport.Screen.Y + r);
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
        if (f == 7) Put("39"); else Put(Parameters(kSeqs.Fore[m][f]));
        *Pos_++ = ';';
        if (b == 0) Put("49"); else Put(Parameters(kSeqs.Back[m][b]));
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
