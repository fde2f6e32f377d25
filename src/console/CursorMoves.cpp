// The cursor's ways: the tables of short ways and the general move.
#include "console/CursorMoves.h"

namespace vt::terminal {

namespace {

// n copies of c: up to 8 in one store (the buffer has slack).
char* WriteRepeated(char* p, char c, std::uint32_t n) {
  const std::uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
  if (n <= 8) {
    std::memcpy(p, &word, sizeof word);
    return p + n;
  }
  std::memset(p, c, n);
  return p + n;
}

// HTs from column from (from < to, or 0 after a CR) to the first tab stop
// at or right of to, or to the last column where an HT past the last stop
// ends; then BSs back to to.
struct TTabs {
  std::uint32_t Tabs, Back;
};
TTabs TabsTo(std::uint32_t from, std::uint32_t to, std::uint32_t lastCol) {
  constexpr std::uint32_t kWidth = kTabWidth;
  const std::uint32_t stop = (to + kWidth - 1) / kWidth * kWidth;
  if (stop <= lastCol) return {stop / kWidth - from / kWidth, stop - to};
  return {lastCol / kWidth - from / kWidth + 1, lastCol - to};
}


// A table entry from bytes written into a scratch buffer (the writers
// store whole words): longer than 7 bytes, only its length (a forward way
// never is: it is no longer than the forward sequence, at most 5 bytes).
TShortBytes ShortBytes(const char* bytes, const char* end) {
  TShortBytes s{};
  const auto n = static_cast<std::size_t>(end - bytes);
  std::memcpy(s.Bytes, bytes, n < sizeof s.Bytes ? n : sizeof s.Bytes);
  s.Length = static_cast<std::uint8_t>(n < 0xFF ? n : 0xFF);
  return s;
}

}  // namespace

const std::array<std::array<TShortBytes, kForwardWayGaps>, kTabWidth> kForwardWays = [] {
  std::array<std::array<TShortBytes, kForwardWayGaps>, kTabWidth> t{};
  for (std::uint32_t m = 0; m < kTabWidth; ++m) {
    for (std::uint32_t gap = 1; gap < kForwardWayGaps; ++gap) {
      char bytes[80];
      char* p = bytes;
      const TTabs tabs = TabsTo(m, m + gap, 1u << 30);
      if (tabs.Tabs + tabs.Back <= SequenceLength(gap)) {
        p = WriteRepeated(p, '\t', tabs.Tabs);
        p = WriteRepeated(p, '\b', tabs.Back);
      } else {
        p = WriteRelative(p, static_cast<std::int32_t>(gap), 'C');
      }
      t[m][gap] = ShortBytes(bytes, p);
    }
  }
  return t;
}();

const std::array<TShortBytes, kReturnWayColumns> kReturnWays = [] {
  std::array<TShortBytes, kReturnWayColumns> t{};
  for (std::uint32_t col = 0; col < kReturnWayColumns; ++col) {
    char bytes[80];
    char* p = bytes;
    *p++ = '\r';
    if (col > 0) {
      const TTabs tabs = TabsTo(0, col, 1u << 30);
      p = WriteRepeated(p, '\t', tabs.Tabs);
      p = WriteRepeated(p, '\b', tabs.Back);
    }
    t[col] = ShortBytes(bytes, p);
  }
  return t;
}();

char* WriteTravelGeneral(char* p, TCursorAt at, std::int32_t col, std::int32_t row, std::int32_t lastCol) {
  const auto to = static_cast<std::uint32_t>(col);
  const auto last = static_cast<std::uint32_t>(lastCol);
  const std::uint32_t lead = at.Wrap ? 1 : 0;  // the CR
  const auto from = static_cast<std::uint32_t>(at.Wrap ? 0 : at.Col);
  const std::int32_t rows = row - at.Row;
  const auto rowCount = static_cast<std::uint32_t>(rows < 0 ? -rows : rows);
  // LFs up to 4 rows down: ESC [ n B is no shorter.
  const bool feeds = rows > 0 && rows <= 4;
  const std::uint32_t vertical = rows == 0 ? 0u : feeds ? rowCount : SequenceLength(rowCount);
  // Along the row: HTs and BSs, or ESC [ n C, forward; BSs, or a CR then
  // HTs and BSs, back.
  TTabs tabs{0, 0};
  bool cr = false, forward = false;
  std::uint32_t along = 0;
  if (to > from) {
    tabs = TabsTo(from, to, last);
    along = tabs.Tabs + tabs.Back;
    if (along > 3 && SequenceLength(to - from) < along) {
      forward = true;
      along = SequenceLength(to - from);
    }
  } else if (to < from) {
    tabs = {0, from - to};
    along = from - to;
    if (along > 1) {
      const TTabs fromStart = to == 0 ? TTabs{0, 0} : TabsTo(0, to, last);
      if (1 + fromStart.Tabs + fromStart.Back < along) {
        cr = true;
        tabs = fromStart;
        along = 1 + fromStart.Tabs + fromStart.Back;
      }
    }
  }
  const std::uint32_t relative = lead + vertical + along;
  if (MoveToIsShorter(to, static_cast<std::uint32_t>(row), relative)) return WriteMoveTo(p, col, row);
  if (lead) *p++ = '\r';
  if (feeds) {
    p = WriteRepeated(p, '\n', rowCount);
  } else if (rows != 0) {
    p = WriteRelative(p, static_cast<std::int32_t>(rowCount), rows < 0 ? 'A' : 'B');
  }
  if (forward) return WriteRelative(p, static_cast<std::int32_t>(to - from), 'C');
  if (cr) *p++ = '\r';
  p = WriteRepeated(p, '\t', tabs.Tabs);
  return WriteRepeated(p, '\b', tabs.Back);
}

}  // namespace vt::terminal
