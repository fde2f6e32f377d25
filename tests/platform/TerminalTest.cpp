// The write of the way out (WriteWithin) on descriptors whose reader keeps
// up, stopped reading, or cannot be made to take the bytes: it never waits
// much longer than its time, leaves the descriptor blocking as it was, and
// gets the bytes to a paused terminal by dropping what it had not read.
#include "platform/Terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace vt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kBytes = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";

// Writes without waiting until the descriptor takes no more; the byte count.
std::size_t Fill(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string chunk(4096, 'x');
  std::size_t total = 0;
  for (std::size_t size : {chunk.size(), std::size_t{1}})
    for (ssize_t n; (n = write(fd, chunk.data(), size)) > 0;) total += static_cast<std::size_t>(n);
  fcntl(fd, F_SETFL, flags);
  return total;
}

std::string Drain(int fd) {
  std::string got;
  char buffer[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A writer end and its reader end.
struct TChannel {
  int Writer = -1, Reader = -1;
  ~TChannel() {
    if (Writer >= 0) close(Writer);
    if (Reader >= 0) close(Reader);
  }
};

bool OpenPipe(TChannel& c) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  c.Reader = fds[0];
  c.Writer = fds[1];
  return true;
}

// A pseudo-terminal: the program's side writes, the emulator's side reads.
bool OpenPty(TChannel& c) {
  c.Reader = posix_openpt(O_RDWR | O_NOCTTY);
  if (c.Reader < 0 || grantpt(c.Reader) != 0 || unlockpt(c.Reader) != 0) return false;
  c.Writer = open(ptsname(c.Reader), O_RDWR | O_NOCTTY);
  return c.Writer >= 0;
}

TEST(WriteWithin, NeverWaitsLongAndGetsTheBytesToAPausedTerminal) {
  struct Case {
    const char* name;
    bool pty;
    bool full;       // the reader stopped reading with the buffer full
    bool delivered;  // the bytes went out
    double atMostSeconds, atLeastSeconds;
  };
  const Case cases[] = {
      {"pipe that is read", false, false, true, 0.2, 0},
      {"terminal that is read", true, false, true, 0.2, 0},
      // What the paused terminal had not read gives way to the bytes.
      {"paused terminal", true, true, true, 0.2, 0},
      // Nothing to drop: the time runs out.
      {"full pipe", false, true, false, 1.5, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChannel ch;
    ASSERT_TRUE(c.pty ? OpenPty(ch) : OpenPipe(ch));
    const std::size_t filled = c.full ? Fill(ch.Writer) : 0;
    const int flags = fcntl(ch.Writer, F_GETFL);
    const auto start = Clock::now();
    EXPECT_EQ(WriteWithin(ch.Writer, kBytes.data(), kBytes.size(), 500), c.delivered);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LE(took, c.atMostSeconds);
    EXPECT_GE(took, c.atLeastSeconds);
    EXPECT_EQ(fcntl(ch.Writer, F_GETFL), flags) << "the descriptor's flags changed";
    const std::string got = Drain(ch.Reader);
    if (c.delivered) {
      ASSERT_GE(got.size(), kBytes.size());
      EXPECT_EQ(got.substr(got.size() - kBytes.size()), kBytes);
      if (c.full) {
        EXPECT_LT(got.size(), filled) << "nothing was dropped";
      }
    } else {
      EXPECT_EQ(got.find('\x1b'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vt
