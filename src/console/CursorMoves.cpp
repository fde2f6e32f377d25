// The cursor's ways: the tables of short ways and the general move.
#include "console/CursorMoves.h"

namespace vt::terminal {

namespace {

std::uint32_t NumberLength(std::uint32_t n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 5; }

std::uint32_t MoveToLength(std::uint32_t col, std::uint32_t row) {
  if (col > 0) return 4 + NumberLength(row + 1) + NumberLength(col + 1);
  return row > 0 ? 3 + NumberLength(row + 1) : 3;
}

// ESC [ n final, the count left out for 1.
std::uint32_t SequenceLength(std::uint32_t n) { return n > 1 ? 3 + NumberLength(n) : 3; }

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
// store whole words); longer than 7 bytes: Length 0xFF (a forward way
// never is: it is no longer than the forward sequence, at most 5 bytes).
TShortBytes ShortBytes(const char* bytes, const char* end) {
  TShortBytes s{};
  const auto n = static_cast<std::size_t>(end - bytes);
  std::memcpy(s.Bytes, bytes, n < sizeof s.Bytes ? n : sizeof s.Bytes);
  s.Length = static_cast<std::uint8_t>(n <= sizeof s.Bytes ? n : 0xFF);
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

namespace {

// The usual way, looked up: 0 to 4 rows down by LFs, then along the row
// forward (kForwardWays) or back (BSs, or kReturnWays), short of the
// absolute move. Null where the tables do not have it.
char* WriteLookedUp(char* p, const TCursorAt& at, std::int32_t col, std::int32_t row, std::int32_t lastCol) {
  const std::int32_t rows = row - at.Row;
  const std::int32_t gap = col - at.Col;
  if (at.Wrap || rows < 0 || rows > 4 || col > LastTabStop(lastCol) || col >= kReturnWayColumns) return nullptr;
  TShortBytes way;
  if (gap >= 0) {
    if (gap >= kForwardWayGaps) return nullptr;
    way = kForwardWays[static_cast<std::size_t>(at.Col % kTabWidth)][static_cast<std::size_t>(gap)];
  } else {
    way = kReturnWays[static_cast<std::size_t>(col)];
    if (-gap <= static_cast<std::int32_t>(sizeof way.Bytes) && -gap <= way.Length) {
      std::memset(way.Bytes, '\b', sizeof way.Bytes);
      way.Length = static_cast<std::uint8_t>(-gap);
    } else if (way.Length > sizeof way.Bytes) {
      return nullptr;
    }
  }
  const std::uint32_t length = static_cast<std::uint32_t>(rows) + way.Length;
  if (length > 3 && MoveToLength(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row)) < length)
    return WriteMoveTo(p, col, row);
  p = WriteRepeated(p, '\n', static_cast<std::uint32_t>(rows));
  return PutShort(p, way);
}

}  // namespace

char* WriteTravel(char* p, const TCursorAt& at, std::int32_t col, std::int32_t row, std::int32_t lastCol) {
  if (char* end = WriteLookedUp(p, at, col, row, lastCol)) return end;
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
  // The absolute move is at least 3 bytes.
  const std::uint32_t relative = lead + vertical + along;
  if (relative > 3 && MoveToLength(to, static_cast<std::uint32_t>(row)) < relative) return WriteMoveTo(p, col, row);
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
