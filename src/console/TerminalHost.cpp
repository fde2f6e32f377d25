// The console on a real terminal: the screen buffer lives here and is
// shown through the encoder, one write per flush.
#include "console/TerminalHost.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/Exception.h"
#include "console/Cp437.h"
#include "console/EscapeDecoder.h"
#include "console/TerminalScreen.h"
#include "platform/Clock.h"
#include "platform/Signals.h"
#include "platform/Terminal.h"

namespace vt {

namespace {

constexpr std::string_view kEnter = kTerminalEnter;
constexpr std::string_view kLeave = kTerminalLeave;

// The host now in its terminal state. LeaveActive takes no argument and finds it here; Enter sets
// it, Leave clears it, and the constructor refuses a second host while it is set.
TTerminalHost::TImpl* gActive = nullptr;

}  // namespace

struct TTerminalHost::TImpl {
  int OutFd = STDOUT_FILENO;
  // Negative while there is no keyboard; the key polls then report nothing.
  int InFd = -1;
  // True only for a descriptor opened by Enter, so that Leave never closes standard input.
  bool OwnsInFd = false;
  bool Entered = false;
  // Set only when SilenceStderr succeeded, so Leave restores only what was changed.
  bool Silenced = false;
  TTerminalScreen Screen;
  TEscapeDecoder Keys;
  TSteadyClock KeyClock;  // the key timeout in real nanoseconds, whatever clock the show runs on

  TImpl(TCoord terminal, const TTerminalHostSettings& settings, std::string title)
      : Screen(terminal, settings.ColorMode, std::move(title), settings.Cells) {}

  // Feeds the decoder what the keyboard sent; returns the time read.
  std::int64_t ReadKeys() {
    std::uint8_t buffer[256];
    std::size_t n;
    // Taken once before the loop: all bytes of one poll carry the same time, and the caller
    // measures the Escape timeout against it.
    const std::int64_t now = KeyClock.Counter();
    while ((n = ReadAvailable(InFd, buffer)) > 0) Keys.Feed({buffer, n}, now);
    return now;
  }

  // Takes the keyboard from the controlling terminal when standard input is redirected, so keys
  // work with piped input. Without either, the host runs with no keyboard.
  void Enter(TStderrMode stderrMode) {
    if (IsTerminal(STDIN_FILENO)) {
      InFd = STDIN_FILENO;
    } else {
      InFd = OpenControllingTerminal();
      OwnsInFd = InFd >= 0;
    }
    if (InFd >= 0) EnterInputMode(InFd);
    WriteAll(OutFd, kEnter.data(), kEnter.size());
    if (stderrMode == TStderrMode::smSilence) Silenced = SilenceStderr();
    // Must be set before the restore is armed, since LeaveActive reaches the host through it.
    gActive = this;
    ArmTerminalRestore({OutFd, kLeave, kEnter, &TImpl::LeaveActive});
    Entered = true;
  }

  static void LeaveActive() {
    if (gActive) gActive->Leave();
  }

  // Undoes Enter. Entered is cleared first, so a second call, such as the destructor's after
  // FreeConsole, returns at once.
  void Leave() {
    if (!Entered) return;
    Entered = false;
    DisarmTerminalRestore();
    // The text below has to follow this sequence: written earlier, it would land on the alternate
    // screen and vanish with it.
    WriteAll(OutFd, kLeave.data(), kLeave.size());
    // A text screen (loading lines, a stop message) stays readable.
    const std::string_view text = Screen.TranscriptBytes();
    if (!text.empty()) WriteAll(OutFd, text.data(), text.size());
    LeaveInputMode();
    if (Silenced) RestoreStderr();
    Silenced = false;
    // EnterInputMode was given this descriptor, so it is closed only after LeaveInputMode has run.
    if (OwnsInFd) close(InFd);
    InFd = -1;
    OwnsInFd = false;
    if (gActive == this) gActive = nullptr;
  }

  // Handles resizes and continues in the normal flow, when the program writes output or asks for
  // the buffer info. It sends nothing itself; the next title and frame carry the result.
  void PollEvents() {
    if (TakeSignalEvent(TSignalEvent::seResized)) {
      // If the size cannot be read, the old one stays and the screen is still redrawn.
      if (const auto size = QueryTerminalSize(OutFd)) Screen.SetTerminal({size->Columns, size->Rows});
      Screen.Invalidate();
    }
    if (TakeSignalEvent(TSignalEvent::seContinued)) {
      Screen.Invalidate();
      Screen.ResendTitle();
    }
  }

  // Nothing to send counts as success, so an unchanged title or frame costs no write and does not
  // fail the caller.
  bool Send(std::string_view bytes) { return bytes.empty() || WriteAll(OutFd, bytes.data(), bytes.size()); }
};

// All checks that throw come before Enter, so a refused host has sent nothing to the terminal.
TTerminalHost::TTerminalHost(const TTerminalHostSettings& settings) {
  if (!IsTerminal(STDOUT_FILENO))
    throw Exception("Vorthalune needs a terminal: standard output is not a tty");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0)
    throw Exception("Vorthalune needs a terminal that understands escape sequences (TERM is " +
                    std::string(term && *term ? term : "unset") + ")");
  if (gActive != nullptr) throw Exception("The terminal is already in use by another console");

  const auto size = QueryTerminalSize(STDOUT_FILENO);
  // 80x24 stands in when the terminal does not tell its size.
  const TCoord terminal = size ? TCoord{size->Columns, size->Rows} : TCoord{80, 24};
  Impl_ = std::make_unique<TImpl>(terminal, settings,
                                  settings.Title.empty() ? std::string(program_invocation_short_name) : settings.Title);
  Impl_->Enter(settings.Stderr);
}

TTerminalHost::~TTerminalHost() {
  if (Impl_) Impl_->Leave();
}

// A token, not a descriptor: standard output is 1, so the handle is 2.
THandle TTerminalHost::StdOutputHandle() { return Impl_->OutFd + 1; }

bool TTerminalHost::AllocConsole() { return false; }  // the terminal is already there

// Impl_ stays alive: later writes, titles and cursor moves still update the screen buffer but send
// nothing, as Entered is false.
bool TTerminalHost::FreeConsole() {
  Impl_->Leave();
  return true;
}

THandle TTerminalHost::ConsoleWindow() { return 1; }

std::uint32_t TTerminalHost::GetTitle(std::span<char> buffer) { return Impl_->Screen.GetTitle(buffer); }

bool TTerminalHost::SetTitle(std::string_view title) {
  Impl_->Screen.SetTitle(title);
  if (!Impl_->Entered) return true;
  return Impl_->Send(Impl_->Screen.TitleBytes());
}

// A fixed answer, whatever the last frame did with the cursor.
bool TTerminalHost::GetCursorInfo(TCursorInfo& info) {
  info = TCursorInfo{25, true};
  return true;
}

bool TTerminalHost::SetCursorPosition(TCoord position) {
  TImpl& s = *Impl_;
  if (!s.Screen.SetCursorPosition(position)) return false;
  if (!s.Entered) return true;
  return s.Send(s.Screen.CursorBytes());
}

// Polls first, so a resize shows in the maximum window size even when the program is writing
// nothing.
bool TTerminalHost::GetScreenBufferInfo(TScreenBufferInfo& info) {
  Impl_->PollEvents();
  Impl_->Screen.GetScreenBufferInfo(info);
  return true;
}

bool TTerminalHost::SetScreenBufferSize(TCoord size) { return Impl_->Screen.SetScreenBufferSize(size); }

bool TTerminalHost::SetWindowInfo(const TConsoleRect& window) { return Impl_->Screen.SetWindowInfo(window); }

// The block goes into the buffer before events are polled, so a redraw after a resize already
// holds it. A failed title write skips the frame, but the buffer keeps the new cells.
bool TTerminalHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize,
                                TCoord bufferCoord, TConsoleRect& region, TScreenContent content) {
  TImpl& s = *Impl_;
  if (!s.Screen.Write(cells, bufferSize, bufferCoord, region, content)) return false;
  if (!s.Entered) return true;
  s.PollEvents();
  if (!s.Send(s.Screen.TitleBytes())) return false;
  return s.Send(s.Screen.FrameBytes());
}

bool TTerminalHost::EscapePressed() {
  TImpl& s = *Impl_;
  if (s.InFd < 0) return false;
  // ReadKeys runs before TakeEscape, so the decoder has all waiting bytes before it judges whether
  // an ESC stood alone.
  return s.Keys.TakeEscape(s.ReadKeys());
}

TPlayerKey TTerminalHost::TakeKey() {
  TImpl& s = *Impl_;
  if (s.InFd < 0) return TPlayerKey::pkNone;
  s.ReadKeys();
  return s.Keys.TakeKey();
}

}  // namespace vt
