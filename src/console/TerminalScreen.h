// The screen buffer of a console shown on a terminal, and the bytes that
// terminal is sent: what the terminal host writes to the tty and the
// recorder writes into its file, byte for byte the same. The buffer is
// sized to the terminal (as console cells of the presentation mode) at
// first and shown at its top left; once the program sizes it, it is its
// own picture and shown centred, clipped where the terminal is smaller.
// The title goes out only when it changed.
//
// Presentation (CellModes.h): auto chooses by the terminal and the
// console's window (the show's size until the program sizes the buffer),
// again whenever either changes; a change of mode or terminal redraws
// fully. In wide mode a text screen (the last block write held text: the
// loading lines, a stop message) is shown one terminal cell per console
// cell, as text mode shows it, so it reads as text; a picture is shown
// two columns a cell. Blocks show text and pictures alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/CellModes.h"
#include "console/ConsoleHost.h"
#include "console/TerminalEncoder.h"

namespace vt {

class TTerminalScreen {
 public:
  // title: what GetTitle reports before any SetTitle; the terminal's own
  // title is unknown, so it counts as already shown.
  TTerminalScreen(TCoord terminal, TColorMode mode, std::string title, TCellMode cells = TCellMode::ceText);

  // Entering the show's terminal state and leaving it (kTerminalEnter,
  // kTerminalLeave).
  static std::string_view EnterBytes() { return kTerminalEnter; }
  static std::string_view LeaveBytes() { return kTerminalLeave; }

  std::uint32_t GetTitle(std::span<char> buffer) const;
  void SetTitle(std::string_view title) { Title_.assign(title); }
  // The title sequence when the title differs from the one last sent (or
  // after ResendTitle), else empty; counts it as sent.
  std::string_view TitleBytes();
  void ResendTitle() { TitleSent_ = false; }

  // Fails outside the buffer.
  bool SetCursorPosition(TCoord position);
  // The cursor move for the terminal (empty before the first frame).
  std::string_view CursorBytes() { return Encoder_.EncodeCursor(ShownCursor(Shown())); }
  void GetScreenBufferInfo(TScreenBufferInfo& info) const;
  // Sizes from 1 by 1 to 32766 by 32766 and at most 2^24 cells.
  bool SetScreenBufferSize(TCoord size);
  bool SetWindowInfo(const TConsoleRect& window);
  // The block write into the buffer (the host interface's rules).
  bool Write(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord, TConsoleRect& region,
             TScreenContent content);
  // The frame for the terminal: the changes since the last one, or all
  // after Invalidate; empty when nothing changed.
  std::string_view FrameBytes();
  // What the terminal shows after leaving: the text rows again when the
  // last block write held text, else nothing.
  std::string_view TranscriptBytes();

  // A resized terminal (redrawn fully next frame).
  void SetTerminal(TCoord terminal);
  void Invalidate() { Encoder_.Invalidate(); }

  std::span<const TConsoleCell> Screen() const { return Screen_; }
  TCoord Size() const { return Size_; }
  TCoord Terminal() const { return Terminal_; }
  // The mode the cells are shown in (auto resolved): wide, text or blocks.
  TCellMode Mode() const;
  // The terminal as console cells of Mode(): the maximum window size.
  TCoord ConsoleTerminal() const { return vt::ConsoleTerminal(Mode(), Terminal_); }
  // The part of the buffer shown, on ConsoleTerminal().
  TViewport View() const;
  // The console's cells as its terminal shows them one cell each (the
  // pictures of the console, whatever the mode): the viewport's, blank
  // around them, ConsoleTerminal().X by ConsoleTerminal().Y.
  void ShownCells(std::vector<TConsoleCell>& out) const;

 private:
  // How the cells go out this frame: as they are, mapped to wide cells or
  // to half blocks (console colours or 24-bit).
  enum class TShown { shText, shWide, shBlocks16, shBlocksRgb };
  TShown Shown() const;
  // Where the console cursor is in the terminal cells of `shown`, outside
  // them when it is outside the viewport.
  TCoord ShownCursor(TShown shown) const;
  // The viewport of the mapped cells (gridSize of them) on the terminal.
  TViewport GridView(TCoord gridSize) const;

  TTerminalEncoder Encoder_;
  TCellMode Cells_;
  std::vector<TConsoleCell> Screen_;
  std::vector<TConsoleCell> Grid_;   // the mapped cells of wide and 16-colour blocks
  std::vector<TBlockCell> Blocks_;   // the mapped cells of 24-bit blocks
  TCoord Size_;
  TConsoleRect Window_;
  TCoord Cursor_;
  TCoord Terminal_;
  TPlacement Placement_ = TPlacement::plTopLeft;
  TScreenContent Content_ = TScreenContent::scText;
  std::string Title_;
  std::string SentTitle_;
  std::string TitleText_;
  bool TitleSent_ = true;
};

}  // namespace vt
