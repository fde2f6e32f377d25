// The console on a real terminal: the screen buffer lives here and is
// shown through the encoder, one write per flush.
#include "console/TerminalHost.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/Exception.h"
#include "console/Cp437.h"
#include "console/EscapeDecoder.h"
#include "platform/Signals.h"
#include "platform/Terminal.h"

namespace vt {

namespace {

constexpr std::string_view kEnter = kTerminalEnter;
constexpr std::string_view kLeave = kTerminalLeave;

TTerminalHost::TImpl* gActive = nullptr;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Inside(TCoord p, TCoord size) { return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y; }

}  // namespace

struct TTerminalHost::TImpl {
  int OutFd = STDOUT_FILENO;
  int InFd = -1;
  bool OwnsInFd = false;
  bool Entered = false;
  bool Silenced = false;
  TTerminalEncoder Encoder;
  TEscapeDecoder Keys;
  std::vector<TConsoleCell> Screen;
  TCoord Size;
  TConsoleRect Window;
  TCoord Cursor;
  TCoord Terminal;
  TPlacement Placement = TPlacement::plTopLeft;
  TScreenContent Content = TScreenContent::scText;
  std::string Title;
  std::string SentTitle;
  std::string TitleBytes;
  bool TitleSent = false;

  explicit TImpl(TColorMode mode) : Encoder(mode) {}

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
    gActive = this;
    ArmTerminalRestore({OutFd, kLeave, kEnter, &TImpl::LeaveActive});
    Entered = true;
  }

  static void LeaveActive() {
    if (gActive) gActive->Leave();
  }

  void Leave() {
    if (!Entered) return;
    Entered = false;
    DisarmTerminalRestore();
    WriteAll(OutFd, kLeave.data(), kLeave.size());
    // A text screen (loading lines, a stop message) stays readable.
    if (Content == TScreenContent::scText) {
      const std::string_view text = Encoder.EncodeTranscript(Screen, Size);
      WriteAll(OutFd, text.data(), text.size());
    }
    LeaveInputMode();
    if (Silenced) RestoreStderr();
    Silenced = false;
    if (OwnsInFd) close(InFd);
    InFd = -1;
    OwnsInFd = false;
    if (gActive == this) gActive = nullptr;
  }

  void PollEvents() {
    if (TakeSignalEvent(TSignalEvent::seResized)) {
      if (const auto size = QueryTerminalSize(OutFd)) Terminal = {size->Columns, size->Rows};
      Encoder.Invalidate();
    }
    if (TakeSignalEvent(TSignalEvent::seContinued)) {
      Encoder.Invalidate();
      TitleSent = false;
    }
  }

  TViewport View() const { return PlaceViewport(Size, Window, Terminal, Placement); }

  bool Send(std::string_view bytes) { return bytes.empty() || WriteAll(OutFd, bytes.data(), bytes.size()); }

  bool SendTitle() {
    if (TitleSent && SentTitle == Title) return true;
    TitleBytes.clear();
    AppendTitleSequence(Title, TitleBytes);
    SentTitle = Title;
    TitleSent = true;
    return Send(TitleBytes);
  }
};

TTerminalHost::TTerminalHost(const TTerminalHostSettings& settings) {
  if (!IsTerminal(STDOUT_FILENO))
    throw Exception("Vorthalune needs a terminal: standard output is not a tty");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0)
    throw Exception("Vorthalune needs a terminal that understands escape sequences (TERM is " +
                    std::string(term && *term ? term : "unset") + ")");
  if (gActive != nullptr) throw Exception("The terminal is already in use by another console");

  Impl_ = std::make_unique<TImpl>(settings.ColorMode);
  TImpl& s = *Impl_;
  const auto size = QueryTerminalSize(STDOUT_FILENO);
  s.Terminal = size ? TCoord{size->Columns, size->Rows} : TCoord{80, 24};
  s.Size = s.Terminal;
  s.Window = {0, 0, s.Size.X - 1, s.Size.Y - 1};
  s.Screen.assign(static_cast<std::size_t>(s.Size.X) * s.Size.Y, TConsoleCell{});
  s.Title = settings.Title.empty() ? std::string(program_invocation_short_name) : settings.Title;
  // The user's title is unknown to us; report it as already shown.
  s.SentTitle = s.Title;
  s.TitleSent = true;
  s.Enter(settings.Stderr);
}

TTerminalHost::~TTerminalHost() {
  if (Impl_) Impl_->Leave();
}

THandle TTerminalHost::StdOutputHandle() { return Impl_->OutFd + 1; }

bool TTerminalHost::AllocConsole() { return false; }  // the terminal is already there

bool TTerminalHost::FreeConsole() {
  Impl_->Leave();
  return true;
}

THandle TTerminalHost::ConsoleWindow() { return 1; }

std::uint32_t TTerminalHost::GetTitle(std::span<char> buffer) {
  const std::size_t n = std::min(Impl_->Title.size(), buffer.size());
  std::memcpy(buffer.data(), Impl_->Title.data(), n);
  return static_cast<std::uint32_t>(n);
}

bool TTerminalHost::SetTitle(std::string_view title) {
  Impl_->Title.assign(title);
  if (!Impl_->Entered) return true;
  return Impl_->SendTitle();
}

bool TTerminalHost::GetCursorInfo(TCursorInfo& info) {
  info = TCursorInfo{25, true};
  return true;
}

bool TTerminalHost::SetCursorPosition(TCoord position) {
  TImpl& s = *Impl_;
  if (!Inside(position, s.Size)) return false;
  s.Cursor = position;
  if (!s.Entered) return true;
  return s.Send(s.Encoder.EncodeCursor(position));
}

bool TTerminalHost::GetScreenBufferInfo(TScreenBufferInfo& info) {
  TImpl& s = *Impl_;
  s.PollEvents();
  info.Size = s.Size;
  info.CursorPosition = s.Cursor;
  info.Window = s.Window;
  info.MaximumWindowSize = s.Terminal;
  return true;
}

bool TTerminalHost::SetScreenBufferSize(TCoord size) {
  TImpl& s = *Impl_;
  if (size.X < 1 || size.Y < 1 || size.X > 32766 || size.Y > 32766 ||
      static_cast<std::int64_t>(size.X) * size.Y > (1 << 24))
    return false;
  std::vector<TConsoleCell> screen(static_cast<std::size_t>(size.X) * size.Y);
  for (std::int32_t y = 0; y < std::min(size.Y, s.Size.Y); ++y)
    std::copy_n(&s.Screen[static_cast<std::size_t>(y) * s.Size.X], std::min(size.X, s.Size.X),
                &screen[static_cast<std::size_t>(y) * size.X]);
  s.Screen.swap(screen);
  s.Size = size;
  const std::int32_t w = std::min(s.Window.Right - s.Window.Left + 1, size.X);
  const std::int32_t h = std::min(s.Window.Bottom - s.Window.Top + 1, size.Y);
  s.Window.Left = std::min(s.Window.Left, size.X - w);
  s.Window.Top = std::min(s.Window.Top, size.Y - h);
  s.Window.Right = s.Window.Left + w - 1;
  s.Window.Bottom = s.Window.Top + h - 1;
  s.Cursor.X = std::min(s.Cursor.X, size.X - 1);
  s.Cursor.Y = std::min(s.Cursor.Y, size.Y - 1);
  // Once the program sizes its buffer it is a picture of its own: centred.
  s.Placement = TPlacement::plCentre;
  return true;
}

bool TTerminalHost::SetWindowInfo(const TConsoleRect& window) {
  TImpl& s = *Impl_;
  if (window.Left < 0 || window.Top < 0 || window.Left > window.Right ||
      window.Top > window.Bottom || window.Right >= s.Size.X || window.Bottom >= s.Size.Y)
    return false;
  s.Window = window;
  return true;
}

bool TTerminalHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize,
                                TCoord bufferCoord, TConsoleRect& region, TScreenContent content) {
  TImpl& s = *Impl_;
  if (bufferSize.X < 1 || bufferSize.Y < 1 ||
      cells.size() < static_cast<std::size_t>(bufferSize.X) * bufferSize.Y)
    return false;
  region.Right = std::min(region.Right, s.Size.X - 1);
  region.Bottom = std::min(region.Bottom, s.Size.Y - 1);
  for (std::int32_t y = std::max(region.Top, 0); y <= region.Bottom; ++y) {
    const std::int32_t sy = bufferCoord.Y + y - region.Top;
    if (sy < 0 || sy >= bufferSize.Y) continue;
    const std::int32_t x0 = std::max(region.Left, 0);
    const std::int32_t sx0 = bufferCoord.X + x0 - region.Left;
    const std::int32_t n = std::min(region.Right - x0 + 1, bufferSize.X - sx0);
    if (sx0 < 0 || n <= 0) continue;
    std::memcpy(&s.Screen[static_cast<std::size_t>(y) * s.Size.X + x0],
                &cells[static_cast<std::size_t>(sy) * bufferSize.X + sx0], n * sizeof(TConsoleCell));
  }
  s.Content = content;
  if (!s.Entered) return true;
  s.PollEvents();
  if (!s.SendTitle()) return false;
  return s.Send(s.Encoder.EncodeFrame(s.Screen, s.Size, s.View(), s.Cursor));
}

bool TTerminalHost::EscapePressed() {
  TImpl& s = *Impl_;
  if (s.InFd < 0) return false;
  std::uint8_t buffer[256];
  std::size_t n;
  const std::int64_t now = NowNs();
  while ((n = ReadAvailable(s.InFd, buffer)) > 0) s.Keys.Feed({buffer, n}, now);
  return s.Keys.TakeEscape(now);
}

}  // namespace vt
