// The screen buffer rules and the terminal bytes shared by the terminal
// host and the recorder.
#include "console/TerminalScreen.h"

#include <algorithm>
#include <cstring>

#include "console/ScreenBuffer.h"

namespace vt {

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
  if (!InsideBuffer(position, Size_)) return false;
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
  if (!WindowFitsBuffer(window, Size_)) return false;
  Window_ = window;
  return true;
}

bool TTerminalScreen::Write(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                            TConsoleRect& region, TScreenContent content) {
  if (!WriteScreenBlock(Screen_, Size_, cells, bufferSize, bufferCoord, region)) return false;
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
