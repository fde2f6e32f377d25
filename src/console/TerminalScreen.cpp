// The screen buffer rules and the terminal bytes shared by the terminal
// host and the recorder.
#include "console/TerminalScreen.h"

#include "console/ScreenBuffer.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {
bool Inside(TCoord p, TCoord size) { return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y; }
}  // namespace

TTerminalScreen::TTerminalScreen(TCoord terminal, TColorMode mode, std::string title)
    : Encoder_(mode),
      Screen_(static_cast<std::size_t>(std::max(terminal.X, 0)) * std::max(terminal.Y, 0)),
      Size_(terminal),
      Window_{0, 0, terminal.X - 1, terminal.Y - 1},
      Terminal_(terminal),
      Title_(std::move(title)),
      SentTitle_(Title_) {}

std::uint32_t TTerminalScreen::GetTitle(std::span<char> buffer) const {
  const std::size_t n = std::min(Title_.size(), buffer.size());
  std::memcpy(buffer.data(), Title_.data(), n);
  return static_cast<std::uint32_t>(n);
}

std::string_view TTerminalScreen::TitleBytes() {
  if (TitleSent_ && SentTitle_ == Title_) return {};
  TitleText_.clear();
  AppendTitleSequence(Title_, TitleText_);
  SentTitle_ = Title_;
  TitleSent_ = true;
  return TitleText_;
}

bool TTerminalScreen::SetCursorPosition(TCoord position) {
  if (!Inside(position, Size_)) return false;
  Cursor_ = position;
  return true;
}

void TTerminalScreen::GetScreenBufferInfo(TScreenBufferInfo& info) const {
  info.Size = Size_;
  info.CursorPosition = Cursor_;
  info.Window = Window_;
  info.MaximumWindowSize = Terminal_;
}

bool TTerminalScreen::SetScreenBufferSize(TCoord size) {
  if (!ResizeScreenBuffer(Screen_, Size_, Window_, Cursor_, size)) return false;
  // Once the program sizes its buffer it is a picture of its own: centred.
  Placement_ = TPlacement::plCentre;
  return true;
}

bool TTerminalScreen::SetWindowInfo(const TConsoleRect& window) {
  if (window.Left < 0 || window.Top < 0 || window.Left > window.Right || window.Top > window.Bottom ||
      window.Right >= Size_.X || window.Bottom >= Size_.Y)
    return false;
  Window_ = window;
  return true;
}

bool TTerminalScreen::Write(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                            TConsoleRect& region, TScreenContent content) {
  if (bufferSize.X < 1 || bufferSize.Y < 1 ||
      cells.size() < static_cast<std::size_t>(bufferSize.X) * static_cast<std::size_t>(bufferSize.Y))
    return false;
  region.Right = std::min(region.Right, Size_.X - 1);
  region.Bottom = std::min(region.Bottom, Size_.Y - 1);
  for (std::int32_t y = std::max(region.Top, 0); y <= region.Bottom; ++y) {
    const std::int32_t sy = bufferCoord.Y + y - region.Top;
    if (sy < 0 || sy >= bufferSize.Y) continue;
    const std::int32_t x0 = std::max(region.Left, 0);
    const std::int32_t sx0 = bufferCoord.X + x0 - region.Left;
    const std::int32_t n = std::min(region.Right - x0 + 1, bufferSize.X - sx0);
    if (sx0 < 0 || n <= 0) continue;
    std::memcpy(static_cast<void*>(&Screen_[static_cast<std::size_t>(y) * Size_.X + x0]),
                &cells[static_cast<std::size_t>(sy) * bufferSize.X + sx0], n * sizeof(TConsoleCell));
  }
  Content_ = content;
  return true;
}

std::string_view TTerminalScreen::TranscriptBytes() {
  if (Content_ != TScreenContent::scText) return {};
  return Encoder_.EncodeTranscript(Screen_, Size_);
}

void TTerminalScreen::SetTerminal(TCoord terminal) {
  Terminal_ = terminal;
  Encoder_.Invalidate();
}

TViewport TTerminalScreen::View() const { return PlaceViewport(Size_, Window_, Terminal_, Placement_); }

void TTerminalScreen::ShownCells(std::vector<TConsoleCell>& out) const {
  const TViewport view = View();
  out.assign(static_cast<std::size_t>(std::max(Terminal_.X, 0)) * std::max(Terminal_.Y, 0), TConsoleCell{});
  for (std::int32_t y = 0; y < view.Size.Y; ++y) {
    const TConsoleCell* from = Screen_.data() + static_cast<std::size_t>(view.Source.Y + y) * Size_.X + view.Source.X;
    TConsoleCell* to = out.data() + static_cast<std::size_t>(view.Screen.Y + y) * Terminal_.X + view.Screen.X;
    std::copy(from, from + view.Size.X, to);
  }
}

}  // namespace vt
