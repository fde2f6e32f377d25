// tty access: termios, window size, the write loop and stderr redirection.
#include "platform/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vt {

namespace {

// Plain globals (no constructors or destructors) so signal handlers can use
// them at any time, also during exit.
struct TInputState {
  // Stays set after LeaveInputMode clears Entered, which is how ReapplyInputMode still finds the
  // terminal after a stop; -1 until EnterInputMode first succeeds.
  int Fd;
  bool Entered;
  struct termios Saved;
  struct termios Show;
};
TInputState gInput{-1, false, {}, {}};
// A duplicate of the original stderr while it is silenced; -1 means it is not.
int gSavedStderr = -1;

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

std::optional<TTerminalSize> QueryTerminalSize(int fd) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TTerminalSize{std::min<std::int32_t>(ws.ws_col, kMaxTerminalColumns),
                       std::min<std::int32_t>(ws.ws_row, kMaxTerminalRows)};
}

int OpenControllingTerminal() { return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

bool WriteAll(int fd, const void* data, std::size_t size) noexcept {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the descriptor non-blocking: wait until it drains.
      struct pollfd pfd {fd, POLLOUT, 0};
      // Running out of the second is no error: the write is tried again, so unlike WriteWithin
      // this has no overall limit.
      if (poll(&pfd, 1, 1000) < 0 && errno != EINTR) return false;
    } else {
      // A write of 0 bytes ends here too, rather than looping without progress.
      return false;
    }
  }
  return true;
}

namespace {

std::int64_t NowMs() noexcept {
  struct timespec now {};
  // Monotonic, so setting the system's date neither stretches nor cuts short the deadline in
  // WriteWithin.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

bool WriteWithin(int fd, const void* data, std::size_t size, int timeoutMs) noexcept {
  const int saved = errno;
  const int flags = fcntl(fd, F_GETFL);
  // The flag belongs to the open file description, which other descriptors or processes may share,
  // so it is changed only when clear and put back below.
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const char* p = static_cast<const char*>(data);
  const std::int64_t deadline = NowMs() + timeoutMs;
  bool flushed = false;
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
    if (!flushed) {
      // A paused terminal: what it has not read yet makes way for these bytes.
      flushed = true;
      if (isatty(fd) == 1 && tcflush(fd, TCOFLUSH) == 0) continue;
    }
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) break;
    struct pollfd pfd {fd, POLLOUT, 0};
    // Waits in slices of at most 50 ms and then tries the write again: with 120 ms left, about 50,
    // 50 and 20.
    poll(&pfd, 1, static_cast<int>(left < 50 ? left : 50));
  }
  if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags);
  errno = saved;
  return size == 0;
}

std::size_t ReadAvailable(int fd, std::span<std::uint8_t> buffer) noexcept {
  struct pollfd pfd {fd, POLLIN, 0};
  if (poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN)) return 0;
  const ssize_t n = read(fd, buffer.data(), buffer.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool EnterInputMode(int fd) noexcept {
  // A second save would record the show's own modes as the ones to go back to.
  if (gInput.Entered) return true;
  struct termios saved {};
  if (tcgetattr(fd, &saved) != 0) return false;
  struct termios show = saved;
  show.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  show.c_lflag |= ISIG;
  // Ctrl-S would otherwise freeze the output, and the show with it.
  show.c_iflag &= ~static_cast<tcflag_t>(IXON);
  // The frames' bytes reach the terminal as written: LF only moves down
  // (no CR added) and HT is not turned into spaces.
  show.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  show.c_cc[VMIN] = 0;
  show.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &show) != 0) return false;
  gInput.Fd = fd;
  gInput.Saved = saved;
  gInput.Show = show;
  gInput.Entered = true;
  return true;
}

void LeaveInputMode() noexcept {
  if (!gInput.Entered) return;
  // A signal handler may interrupt code that is about to read errno.
  const int saved = errno;
  tcsetattr(gInput.Fd, TCSANOW, &gInput.Saved);
  gInput.Entered = false;
  errno = saved;
}

void ReapplyInputMode() noexcept {
  if (gInput.Fd < 0) return;
  const int saved = errno;
  // A background process that sets terminal modes gets SIGTTOU, which by default would stop it,
  // hence the foreground test. Entered is set again so that a later LeaveInputMode undoes this;
  // Saved still holds the modes from before the show.
  if (tcgetpgrp(gInput.Fd) == getpgrp() && tcsetattr(gInput.Fd, TCSANOW, &gInput.Show) == 0) gInput.Entered = true;
  errno = saved;
}

bool SilenceStderr() noexcept {
  if (gSavedStderr >= 0) return true;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return false;
  // Asking for 3 or above keeps the copy off the standard descriptors even when one of them is
  // closed.
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || dup2(null, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(null);
    return false;
  }
  close(null);
  gSavedStderr = saved;
  return true;
}

void RestoreStderr() noexcept {
  if (gSavedStderr < 0) return;
  const int saved = errno;
  // dup2 leaves close-on-exec clear on its target, so child programs still inherit stderr.
  dup2(gSavedStderr, STDERR_FILENO);
  close(gSavedStderr);
  gSavedStderr = -1;
  errno = saved;
}

}  // namespace vt
