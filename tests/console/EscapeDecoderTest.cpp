// Escape key detection: lone ESC against sequences and Alt combinations.
#include "console/EscapeDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

constexpr std::int64_t kMillisecond = 1'000'000;  // in nanoseconds

TEST(EscapeDecoder, LoneEscapeOnlyAfterTheTimeout) {
  struct TRead {
    std::int64_t At;  // ms
    std::string Bytes;
  };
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

}  // namespace
}  // namespace vt
