// Escape key detection: lone ESC against sequences and Alt combinations;
// the player's keys among plain bytes and sequences, split or not.
#include "console/EscapeDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

constexpr std::int64_t kMillisecond = 1'000'000;  // in nanoseconds

// Bytes the terminal sends, read at a time.
struct TRead {
  std::int64_t At;  // ms
  std::string Bytes;
};

TEST(EscapeDecoder, LoneEscapeOnlyAfterTheTimeout) {
  struct TCase {
    const char* Name;
    std::vector<TRead> Reads;
    std::int64_t QueryAt;  // ms, after the reads
    int Presses;           // total over the queries after each read and the last one
  };
  const TCase cases[] = {
      {"lone ESC, timeout passed", {{0, "\x1b"}}, 31, 1},
      {"lone ESC, too early", {{0, "\x1b"}}, 10, 0},
      {"arrow key in one read", {{0, "\x1b[A"}}, 100, 0},
      {"arrow key split over reads", {{0, "\x1b"}, {2, "[1;5"}, {3, "C"}}, 100, 0},
      {"function key SS3", {{0, "\x1bOP"}}, 100, 0},
      {"Alt+x", {{0, "\x1bx"}}, 100, 0},
      {"ESC then a key much later", {{0, "\x1b"}, {50, "q"}}, 100, 1},
      {"two presses", {{0, "\x1b"}, {100, "\x1b"}}, 200, 2},
      {"plain typing", {{0, "hello"}}, 100, 0},
      {"sequence then a lone ESC", {{0, "\x1b[B\x1b"}}, 40, 1},
  };
  for (const TCase& t : cases) {
    TEscapeDecoder d;
    int presses = 0;
    for (const TRead& r : t.Reads) {
      d.Feed({reinterpret_cast<const std::uint8_t*>(r.Bytes.data()), r.Bytes.size()}, r.At * kMillisecond);
      presses += d.TakeEscape(r.At * kMillisecond);
    }
    presses += d.TakeEscape(t.QueryAt * kMillisecond);
    presses += d.TakeEscape(t.QueryAt * kMillisecond);  // reported once only
    EXPECT_EQ(presses, t.Presses) << t.Name;
  }
}

// The trace of a run: after each read and at the query time, "E" for an
// Escape, then the keys taken: ' ' pause, q quit, < back, > forward,
// [ previous scene, ] next scene, h home.
char KeyLetter(TPlayerKey key) {
  switch (key) {
    case TPlayerKey::pkPause: return ' ';
    case TPlayerKey::pkQuit: return 'q';
    case TPlayerKey::pkBack: return '<';
    case TPlayerKey::pkForward: return '>';
    case TPlayerKey::pkPrevScene: return '[';
    case TPlayerKey::pkNextScene: return ']';
    case TPlayerKey::pkHome: return 'h';
    case TPlayerKey::pkNone: break;
  }
  return '?';
}

TEST(EscapeDecoder, PlayerKeysAndEscapesFromSplitAndTimedReads) {
  struct TCase {
    const char* Name;
    std::vector<TRead> Reads;
    std::int64_t QueryAt;  // ms, after the reads
    std::string Trace;
  };
  const TCase cases[] = {
      {"plain keys", {{0, " q[]"}}, 100, " q[]"},
      {"only the player's bytes among typing", {{0, "hello Q{}"}}, 100, " "},
      {"arrows, CSI and SS3", {{0, "\x1b[C\x1b[D\x1bOC\x1bOD"}}, 100, "><><"},
      {"arrows with modifiers", {{0, "\x1b[1;5C\x1b[1;2D\x1bO5C"}}, 100, "><>"},
      {"page up and down", {{0, "\x1b[5~\x1b[6~\x1b[5;3~"}}, 100, "[]["},
      {"home in four forms", {{0, "\x1b[H\x1bOH\x1b[1~\x1b[7~"}}, 100, "hhhh"},
      {"arrow split at every byte", {{0, "\x1b"}, {5, "["}, {10, "1;5"}, {12, "C"}}, 100, ">"},
      {"page down split before its final", {{0, "\x1b[6"}, {3, "~"}}, 100, "]"},
      {"unknown sequences swallowed whole",
       {{0, "\x1b[24~\x1b[?5~\x1b[<0;3;4M\x1bOP\x1b[1;5A\x1b[2 q\x1b[15;5~q"}}, 100, "q"},
      {"Alt combinations are not keys", {{0, "\x1bq\x1b \x1b]"}}, 100, ""},
      {"lone Escape at the query", {{0, "\x1b"}}, 31, "E"},
      {"Escape not yet over", {{0, "\x1b"}}, 10, ""},
      {"Escape then [ after the timeout", {{0, "\x1b"}, {40, "["}}, 100, "E["},
      {"Escape then an arrow", {{0, "\x1b"}, {50, "\x1b[C"}}, 100, "E>"},
      {"ESC inside a sequence starts a new one", {{0, "\x1b[1\x1b[D"}}, 100, "<"},
      {"stalled sequence dropped, the late byte read afresh", {{0, "\x1b["}, {100, " "}}, 200, " "},
      {"stalled SS3 dropped", {{0, "\x1bO"}, {100, "q"}}, 200, "q"},
      {"a full queue keeps the oldest", {{0, std::string(20, ' ') + "q"}}, 100, std::string(16, ' ')},
  };
  for (const TCase& t : cases) {
    TEscapeDecoder d;
    std::string trace;
    const auto take = [&](std::int64_t ms) {
      if (d.TakeEscape(ms * kMillisecond)) trace += 'E';
      for (TPlayerKey k = d.TakeKey(); k != TPlayerKey::pkNone; k = d.TakeKey()) trace += KeyLetter(k);
    };
    for (const TRead& r : t.Reads) {
      d.Feed({reinterpret_cast<const std::uint8_t*>(r.Bytes.data()), r.Bytes.size()}, r.At * kMillisecond);
      take(r.At);
    }
    take(t.QueryAt);
    EXPECT_EQ(trace, t.Trace) << t.Name;
  }
}

}  // namespace
}  // namespace vt
