// The screen buffer rules and the terminal bytes shared by the terminal
// host and the recorder.
#include "console/TerminalScreen.h"

#include <algorithm>
#include <cstring>

#include "console/ScreenBuffer.h"

namespace vt {

namespace {

// The buffer a new screen starts with: the terminal as console cells.
TCoord FirstSize(TCellMode cells, TCoord terminal) {
  // No window has been set yet, so auto chooses for the show's console size, as Mode does until
  // the program sizes its buffer.
  if (cells == TCellMode::ceAuto) cells = ChooseCellMode(kShowConsoleSize, terminal);
  return ConsoleTerminal(cells, terminal);
}

}  // namespace

// Window_ is built from Size_ and SentTitle_ from Title_, and members are initialised in the order
// they are declared, so the header must keep these pairs in order. The window covers the whole
// buffer with inclusive edges.
TTerminalScreen::TTerminalScreen(TCoord terminal, TColorMode mode, std::string title, TCellMode cells)
    : Encoder_(mode),
      Cells_(cells),
      Size_(FirstSize(cells, terminal)),
      Window_{0, 0, Size_.X - 1, Size_.Y - 1},
      Terminal_(terminal),
      Title_(std::move(title)),
      SentTitle_(Title_) {
  Screen_.resize(static_cast<std::size_t>(std::max(Size_.X, 0)) * std::max(Size_.Y, 0));
}

// Copies what fits and adds no terminator; the count returned is the only mark of the end.
std::uint32_t TTerminalScreen::GetTitle(std::span<char> buffer) const {
  const std::size_t n = std::min(Title_.size(), buffer.size());
  std::memcpy(buffer.data(), Title_.data(), n);
  return static_cast<std::uint32_t>(n);
}

// SentTitle_ starts as a copy of Title_, so the starting title is no change by itself; a false
// TitleSent_ sends even an unchanged one. The title counts as sent once its bytes are handed out.
// They live in TitleText_ until the next title is built.
std::string_view TTerminalScreen::TitleBytes() {
  if (TitleSent_ && SentTitle_ == Title_) return {};
  TitleText_.clear();
  AppendTitleSequence(Title_, TitleText_);
  SentTitle_ = Title_;
  TitleSent_ = true;
  return TitleText_;
}

// A position outside the buffer is refused and the old one stays.
bool TTerminalScreen::SetCursorPosition(TCoord position) {
  if (!InsideBuffer(position, Size_)) return false;
  Cursor_ = position;
  return true;
}

void TTerminalScreen::GetScreenBufferInfo(TScreenBufferInfo& info) const {
  info.Size = Size_;
  info.CursorPosition = Cursor_;
  info.Window = Window_;
  // In console cells, which can differ from the terminal's own columns and rows in the wide and
  // block modes.
  info.MaximumWindowSize = ConsoleTerminal();
}

// A refused size leaves the placement alone too. Centring also changes what Mode measures in auto:
// the program's window instead of the show's console size.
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

// Content_ follows the last successful write and stands for the whole screen: it decides how wide
// mode shows it and whether a transcript is printed.
bool TTerminalScreen::Write(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                            TConsoleRect& region, TScreenContent content) {
  if (!WriteScreenBlock(Screen_, Size_, cells, bufferSize, bufferCoord, region)) return false;
  Content_ = content;
  return true;
}

// Covers the whole buffer, not only the window. Encoding it makes the encoder redraw fully at the
// next frame.
std::string_view TTerminalScreen::TranscriptBytes() {
  if (Content_ != TScreenContent::scText) return {};
  return Encoder_.EncodeTranscript(Screen_, Size_);
}

// The buffer and window keep their sizes; only what is shown of them changes.
void TTerminalScreen::SetTerminal(TCoord terminal) {
  Terminal_ = terminal;
  Encoder_.Invalidate();
}

TCellMode TTerminalScreen::Mode() const {
  if (Cells_ != TCellMode::ceAuto) return Cells_;
  // The edges are inclusive: 0 to 79 is 80 columns.
  const TCoord window{Window_.Right - Window_.Left + 1, Window_.Bottom - Window_.Top + 1};
  return ChooseCellMode(Placement_ == TPlacement::plCentre ? window : kShowConsoleSize, Terminal_);
}

// Text in wide mode stays at one terminal cell per character; blocks go by the encoder's colour
// mode.
TTerminalScreen::TShown TTerminalScreen::Shown() const {
  switch (Mode()) {
    case TCellMode::ceWide:
      return Content_ == TScreenContent::scText ? TShown::shText : TShown::shWide;
    case TCellMode::ceBlocks:
      return Encoder_.ColorMode() == TColorMode::cmTrueColor ? TShown::shBlocksRgb : TShown::shBlocks16;
    default:
      return TShown::shText;
  }
}

// The visible part measured in console cells, while GridView places the finished grid in terminal
// cells.
TViewport TTerminalScreen::View() const { return PlaceViewport(Size_, Window_, ConsoleTerminal(), Placement_); }

TViewport TTerminalScreen::GridView(TCoord gridSize) const {
  return PlaceViewport(gridSize, {0, 0, gridSize.X - 1, gridSize.Y - 1}, Terminal_, Placement_);
}

// For text the encoder gets the whole buffer, so the buffer position serves as it is. Otherwise it
// is a grid position: (5, 3) in the view becomes (10, 3) when wide and (5, 1) in blocks, where two
// rows share a cell. Outside the view, (-1, -1) makes the encoder hide the cursor.
TCoord TTerminalScreen::ShownCursor(TShown shown) const {
  if (shown == TShown::shText) return Cursor_;
  const TViewport view = View();
  const std::int32_t x = Cursor_.X - view.Source.X, y = Cursor_.Y - view.Source.Y;
  if (x < 0 || y < 0 || x >= view.Size.X || y >= view.Size.Y) return {-1, -1};
  return shown == TShown::shWide ? TCoord{2 * x, y} : TCoord{x, y / 2};
}

// Text hands over the whole buffer and lets the encoder cut out the window. The other modes first
// map the visible part to a grid of terminal cells, which the encoder then treats as a buffer of
// its own.
std::string_view TTerminalScreen::FrameBytes() {
  const TShown shown = Shown();
  // A text screen in wide mode too: one cell each on the whole terminal.
  if (shown == TShown::shText)
    return Encoder_.EncodeFrame(Screen_, Size_, PlaceViewport(Size_, Window_, Terminal_, Placement_), Cursor_);
  const TViewport view = View();
  const TCoord grid = ModeSize(Mode(), view.Size);
  const TViewport gridView = GridView(grid);
  const TCoord cursor = ShownCursor(shown);
  if (shown == TShown::shBlocksRgb) {
    MapBlocksRgb(Screen_, Size_, view, Blocks_);
    return Encoder_.EncodeBlocks(Blocks_, grid, gridView, cursor);
  }
  if (shown == TShown::shWide) {
    MapWide(Screen_, Size_, view, Grid_);
  } else {
    MapBlocks16(Screen_, Size_, view, Grid_);
  }
  return Encoder_.EncodeFrame(Grid_, grid, gridView, cursor);
}

// The picture as console cells on a terminal-sized grid, with default cells around it.
// PlaceViewport has clipped the view to both buffer and terminal, so the copies stay inside both.
void TTerminalScreen::ShownCells(std::vector<TConsoleCell>& out) const {
  const TViewport view = View();
  const TCoord terminal = ConsoleTerminal();
  out.assign(static_cast<std::size_t>(std::max(terminal.X, 0)) * std::max(terminal.Y, 0), TConsoleCell{});
  for (std::int32_t y = 0; y < view.Size.Y; ++y) {
    // The two sides have different strides: the buffer's width here, the terminal's width below.
    const TConsoleCell* from = Screen_.data() + static_cast<std::size_t>(view.Source.Y + y) * Size_.X + view.Source.X;
    TConsoleCell* to = out.data() + static_cast<std::size_t>(view.Screen.Y + y) * terminal.X + view.Screen.X;
    std::copy(from, from + view.Size.X, to);
  }
}

}  // namespace vt
