// The recording host: the terminal host's screen-buffer rules over a virtual
// terminal, with the encoder's bytes going into the asciicast file.
#include "console/recording/RecordingHost.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/Cp437.h"

namespace vt {

namespace {
// Entering and leaving the show's terminal state, byte for byte as the
// terminal host does: alternate screen, the user's title pushed, colours
// reset; and back.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[22;0t\x1b[0m";
constexpr std::string_view kLeave = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";

bool Inside(TCoord p, TCoord size) { return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y; }
}  // namespace

TRecordingHost::TRecordingHost(TClock& clock, const TRecordingHostSettings& settings)
    : Clock_(clock),
      Terminal_(settings.Terminal),
      Encoder_(settings.ColorMode),
      Size_(settings.Terminal),
      Window_{0, 0, settings.Terminal.X - 1, settings.Terminal.Y - 1},
      Title_(settings.Title.empty() ? std::string(program_invocation_short_name) : settings.Title),
      SentTitle_(Title_),
      Screen_(static_cast<std::size_t>(settings.Terminal.X) * settings.Terminal.Y),
      Shown_(Screen_.size()) {
  StartCounter_ = Clock_.Counter();
  if (!settings.RecordFile.empty()) {
    TAsciicastHeader header;
    header.Width = Terminal_.X;
    header.Height = Terminal_.Y;
    header.Title = settings.CastTitle;
    header.Env = {{"TERM", "xterm-256color"}};
    if (settings.ColorMode == TColorMode::cmTrueColor) header.Env.emplace_back("COLORTERM", "truecolor");
    Writer_ = std::make_unique<TAsciicastWriter>(settings.RecordFile, header);
  }
  Emit(kEnter);
}

TRecordingHost::~TRecordingHost() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; Close() called earlier does.
  }
}

std::int64_t TRecordingHost::ElapsedMicroseconds() const {
  const std::int64_t frequency = Clock_.Frequency();
  const std::int64_t elapsed = Clock_.Counter() - StartCounter_;
  if (frequency <= 0) return elapsed * 1000;  // no counter: the clock counts milliseconds
  return static_cast<std::int64_t>(static_cast<__int128>(elapsed) * 1'000'000 / frequency);
}

void TRecordingHost::Emit(std::string_view bytes) {
  if (Writer_ && !Closed_) Writer_->Output(ElapsedMicroseconds(), bytes);
}

void TRecordingHost::Close() {
  if (Closed_) return;
  Emit(kLeave);
  // A text screen (loading lines, a stop message) stays readable.
  if (Content_ == TScreenContent::scText) Emit(Encoder_.EncodeTranscript(Screen_, Size_));
  Closed_ = true;
  if (Writer_) Writer_->Close();
}

bool TRecordingHost::FreeConsole() {
  try {
    Close();
  } catch (...) {
    return false;
  }
  return true;
}

TViewport TRecordingHost::Viewport() const {
  return PlaceViewport(Size_, Window_, Terminal_, Sized_ ? TPlacement::plCentre : TPlacement::plTopLeft);
}

void TRecordingHost::UpdateShown() {
  const TViewport view = Viewport();
  // What a terminal shows: the viewport's cells, blank around them.
  std::fill(Shown_.begin(), Shown_.end(), TConsoleCell{});
  for (std::int32_t y = 0; y < view.Size.Y; ++y) {
    const TConsoleCell* from = Screen_.data() + static_cast<std::size_t>(view.Source.Y + y) * Size_.X + view.Source.X;
    TConsoleCell* to = Shown_.data() + static_cast<std::size_t>(view.Screen.Y + y) * Terminal_.X + view.Screen.X;
    std::copy(from, from + view.Size.X, to);
  }
}

std::uint32_t TRecordingHost::GetTitle(std::span<char> buffer) {
  const std::size_t n = std::min(buffer.size(), Title_.size());
  std::memcpy(buffer.data(), Title_.data(), n);
  return static_cast<std::uint32_t>(n);
}

void TRecordingHost::SendTitle() {
  if (SentTitle_ == Title_) return;
  // OSC 2 with the title as UTF-8; CP437 text has no control bytes there.
  Text_ = "\x1b]2;";
  AppendCp437AsUtf8(Title_, Text_);
  Text_ += '\a';
  SentTitle_ = Title_;
  Emit(Text_);
}

bool TRecordingHost::SetTitle(std::string_view title) {
  Title_.assign(title);
  if (!Closed_) SendTitle();
  return true;
}

bool TRecordingHost::GetCursorInfo(TCursorInfo& info) {
  info = TCursorInfo{25, true};
  return true;
}

bool TRecordingHost::SetCursorPosition(TCoord position) {
  if (!Inside(position, Size_)) return false;
  Cursor_ = position;
  if (!Closed_) Emit(Encoder_.EncodeCursor(Cursor_));
  return true;
}

bool TRecordingHost::GetScreenBufferInfo(TScreenBufferInfo& info) {
  info.Size = Size_;
  info.CursorPosition = Cursor_;
  info.Window = Window_;
  info.MaximumWindowSize = Terminal_;
  return true;
}

bool TRecordingHost::SetScreenBufferSize(TCoord size) {
  if (size.X < 1 || size.Y < 1) return false;
  std::vector<TConsoleCell> cells(static_cast<std::size_t>(size.X) * size.Y);
  for (std::int32_t y = 0; y < std::min(size.Y, Size_.Y); ++y) {
    const auto* from = Screen_.data() + static_cast<std::size_t>(y) * Size_.X;
    std::copy(from, from + std::min(size.X, Size_.X), cells.data() + static_cast<std::size_t>(y) * size.X);
  }
  Screen_ = std::move(cells);
  Size_ = size;
  // The window keeps its size where it fits and moves into the buffer.
  const std::int32_t w = std::min(Window_.Right - Window_.Left + 1, size.X);
  const std::int32_t h = std::min(Window_.Bottom - Window_.Top + 1, size.Y);
  Window_.Left = std::min(Window_.Left, size.X - w);
  Window_.Top = std::min(Window_.Top, size.Y - h);
  Window_.Right = Window_.Left + w - 1;
  Window_.Bottom = Window_.Top + h - 1;
  Cursor_.X = std::min(Cursor_.X, size.X - 1);
  Cursor_.Y = std::min(Cursor_.Y, size.Y - 1);
  // Once the program sizes its buffer it is a picture of its own: centred.
  Sized_ = true;
  UpdateShown();
  return true;
}

bool TRecordingHost::SetWindowInfo(const TConsoleRect& window) {
  if (window.Left > window.Right || window.Top > window.Bottom || window.Left < 0 || window.Top < 0 ||
      window.Right >= Size_.X || window.Bottom >= Size_.Y) {
    return false;
  }
  Window_ = window;
  UpdateShown();
  return true;
}

bool TRecordingHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                                 TConsoleRect& region, TScreenContent content) {
  if (bufferSize.X < 1 || bufferSize.Y < 1 ||
      cells.size() < static_cast<std::size_t>(bufferSize.X) * static_cast<std::size_t>(bufferSize.Y)) {
    return false;
  }
  region.Right = std::min(region.Right, Size_.X - 1);
  region.Bottom = std::min(region.Bottom, Size_.Y - 1);
  for (std::int32_t y = std::max(region.Top, 0); y <= region.Bottom; ++y) {
    const std::int32_t sy = bufferCoord.Y + y - region.Top;
    if (sy < 0 || sy >= bufferSize.Y) continue;
    const std::int32_t x0 = std::max(region.Left, 0);
    const std::int32_t sx0 = bufferCoord.X + x0 - region.Left;
    const std::int32_t n = std::min(region.Right - x0 + 1, bufferSize.X - sx0);
    if (sx0 < 0 || n <= 0) continue;
    std::copy_n(&cells[static_cast<std::size_t>(sy) * bufferSize.X + sx0], n,
                &Screen_[static_cast<std::size_t>(y) * Size_.X + x0]);
  }
  Content_ = content;
  UpdateShown();
  if (Closed_) return true;
  SendTitle();
  Emit(Encoder_.EncodeFrame(Screen_, Size_, Viewport(), Cursor_));
  return true;
}

bool TRecordingHost::EscapePressed() {
  const bool pressed = Escape_ || (StopFlag_ && *StopFlag_ != 0);
  Escape_ = false;
  return pressed;
}

}  // namespace vt
