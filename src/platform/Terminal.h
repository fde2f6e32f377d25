// The tty underneath the terminal console: size, writing, the keyboard mode
// and stderr. One terminal per process; the functions marked
// async-signal-safe may be called from signal handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vt {

struct TTerminalSize {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
};

// The largest terminal taken as it is: the show draws at most 160 by 50
// cells, and a bigger size (a terminal may report 65535 by 65535) is
// clamped so the screen's buffers stay a few megabytes.
inline constexpr std::int32_t kMaxTerminalColumns = 1000;
inline constexpr std::int32_t kMaxTerminalRows = 1000;

bool IsTerminal(int fd);
// The window size of the terminal on fd, each side at most the bound
// above; nullopt when it is unknown or 0.
std::optional<TTerminalSize> QueryTerminalSize(int fd);
// Opens the controlling terminal for reading and writing; -1 if there is none.
int OpenControllingTerminal();

// Writes every byte, going on after partial writes, EINTR and EAGAIN.
// False on any other error. Async-signal-safe.
bool WriteAll(int fd, const void* data, std::size_t size) noexcept;

// Writes every byte within about timeoutMs milliseconds, never blocking:
// the descriptor is non-blocking for the write (its flags put back
// afterwards), and when the terminal is not reading, the output it has not
// yet read (a frame) is discarded once to make room. False when the time
// ran out or on error. Async-signal-safe.
bool WriteWithin(int fd, const void* data, std::size_t size, int timeoutMs) noexcept;

// Reads what the terminal has sent without waiting; returns the byte count
// (0 when there is nothing or on error).
std::size_t ReadAvailable(int fd, std::span<std::uint8_t> buffer) noexcept;

// Keyboard mode of the tty on fd: non-canonical, no echo, no flow control,
// signals kept, reads never wait. EnterInputMode saves the previous modes;
// false when fd is not a terminal.
bool EnterInputMode(int fd) noexcept;
// Puts the saved modes back (nothing if not entered). Async-signal-safe.
void LeaveInputMode() noexcept;
// Sets the keyboard mode again after a stop and continue; nothing while the
// process is not in the terminal's foreground (continued in the
// background: the next continue in the foreground sets it). Async-signal-safe.
void ReapplyInputMode() noexcept;

// Sends stderr to /dev/null so that libraries cannot write over the
// frames; RestoreStderr puts it back (async-signal-safe, nothing if not
// silenced).
bool SilenceStderr() noexcept;
void RestoreStderr() noexcept;

}  // namespace vt
