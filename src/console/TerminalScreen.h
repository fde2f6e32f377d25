// The screen buffer of a console shown on a terminal, and the bytes that
// terminal is sent: what the terminal host writes to the tty and the
// recorder writes into its file, byte for byte the same. The buffer is
// sized to the terminal at first and shown at its top left; once the
// program sizes it, it is its own picture and shown centred, clipped
// where the terminal is smaller. The title goes out only when it changed.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/ConsoleHost.h"
#include "console/TerminalEncoder.h"

namespace vt {

class TTerminalScreen {
 public:
  // title: what GetTitle reports before any SetTitle; the terminal's own
  // title is unknown, so it counts as already shown.
  TTerminalScreen(TCoord terminal, TColorMode mode, std::string title);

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
  std::string_view CursorBytes() { return Encoder_.EncodeCursor(Cursor_); }
  void GetScreenBufferInfo(TScreenBufferInfo& info) const;
  // Sizes from 1 by 1 to 32766 by 32766 and at most 2^24 cells.
  bool SetScreenBufferSize(TCoord size);
  bool SetWindowInfo(const TConsoleRect& window);
  // The block write into the buffer (the host interface's rules).
  bool Write(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord, TConsoleRect& region,
             TScreenContent content);
  // The frame for the terminal: the changes since the last one, or all
  // after Invalidate; empty when nothing changed.
  std::string_view FrameBytes() { return Encoder_.EncodeFrame(Screen_, Size_, View(), Cursor_); }
  // What the terminal shows after leaving: the text rows again when the
  // last block write held text, else nothing.
  std::string_view TranscriptBytes();

  // A resized terminal (redrawn fully next frame).
  void SetTerminal(TCoord terminal);
  void Invalidate() { Encoder_.Invalidate(); }

  std::span<const TConsoleCell> Screen() const { return Screen_; }
  TCoord Size() const { return Size_; }
  TCoord Terminal() const { return Terminal_; }
  TViewport View() const;
  // The cells the terminal shows: the viewport's, blank around them,
  // Terminal().X by Terminal().Y.
  void ShownCells(std::vector<TConsoleCell>& out) const;

 private:
  TTerminalEncoder Encoder_;
  std::vector<TConsoleCell> Screen_;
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
