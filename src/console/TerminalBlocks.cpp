// The encoder's half blocks in 24-bit colour: every cell the upper half
// block, its colours sent where they change, changed cells reached by the
// shortest move.
#include <cstring>

#include "console/TerminalBytes.h"
#include "console/TerminalEncoder.h"

namespace vt {

using namespace terminal;

namespace {

// The upper half block in UTF-8.
constexpr char kUpperHalf[] = "\xE2\x96\x80";

char* WriteColor(char* p, const char* kind, std::uint32_t rgb) {
  std::memcpy(p, kind, 5);
  p = WriteNumber(p + 5, static_cast<std::int32_t>(rgb >> 16));
  *p++ = ';';
  p = WriteNumber(p, static_cast<std::int32_t>((rgb >> 8) & 0xFF));
  *p++ = ';';
  return WriteNumber(p, static_cast<std::int32_t>(rgb & 0xFF));
}

}  // namespace

void TTerminalEncoder::PutBlock(const TBlockCell& cell) {
  const bool fore = cell.Upper != BlockFore_, back = cell.Lower != BlockBack_;
  char* p = Term_.P;
  if (fore || back) {
    *p++ = '\x1b';
    *p++ = '[';
    if (fore) p = WriteColor(p, "38;2;", cell.Upper);
    if (fore && back) *p++ = ';';
    if (back) p = WriteColor(p, "48;2;", cell.Lower);
    *p++ = 'm';
    BlockFore_ = cell.Upper;
    BlockBack_ = cell.Lower;
  }
  std::memcpy(p, kUpperHalf, 3);
  Term_.P = p + 3;
  // At the last column the cursor stays put with a pending wrap.
  if (Term_.Col >= View_.Terminal.X - 1) {
    Term_.Wrap = true;
  } else {
    ++Term_.Col;
  }
}

void TTerminalEncoder::DrawRun(const TBlockCell* row, std::int32_t from, std::int32_t to, std::int32_t screenRow) {
  MoveTo(Term_, View_.Screen.X + from, screenRow);
  for (std::int32_t x = from; x < to; ++x) PutBlock(row[x]);
}

void TTerminalEncoder::DrawChanges(const TBlockCell* now, TBlockCell* last, std::int32_t width,
                                   std::int32_t screenRow) {
  for (std::int32_t x = 0; x < width; ++x) {
    if (now[x] == last[x]) continue;
    last[x] = now[x];
    MoveTo(Term_, View_.Screen.X + x, screenRow);
    PutBlock(now[x]);
  }
}

void TTerminalEncoder::DrawChangedRows(const TBlockCell* cells, TBlockCell* last, std::int32_t stride) {
  const std::size_t width = static_cast<std::size_t>(View_.Size.X);
  for (std::int32_t r = 0; r < View_.Size.Y; ++r) {
    const std::size_t offset = static_cast<std::size_t>(View_.Source.Y + r) * stride + View_.Source.X;
    // Whole unchanged rows are the common case while text is shown.
    if (std::memcmp(cells + offset, last + offset, width * sizeof(TBlockCell)) == 0) continue;
    DrawChanges(cells + offset, last + offset, View_.Size.X, View_.Screen.Y + r);
  }
}

}  // namespace vt
