// The terminal encoder as it was first written: cell by cell, every
// decision taken on the spot. The encoder of the console must give these
// bytes exactly, whatever it does to be fast.
#pragma once

#include "console/TerminalEncoder.h"

namespace vt::reference {

class TReferenceEncoder {
 public:
  explicit TReferenceEncoder(TColorMode mode = TColorMode::cmAnsi16);

  TColorMode ColorMode() const { return Mode_; }
  void SetColorMode(TColorMode mode);
  // The next frame redraws the whole terminal: after entering it, after a
  // resize or a stop and continue.
  void Invalidate() { Valid_ = false; }

  // One frame of a bufferSize.X by bufferSize.Y cell buffer (row by row)
  // shown through viewport, the console cursor at buffer cell cursor (shown
  // when inside the viewport, hidden otherwise). Full redraw when the
  // viewport or buffer size changed or after Invalidate, else the changed
  // cells only; empty when nothing changed. Frames are wrapped in
  // synchronized output. The bytes stay valid until the next call.
  std::string_view EncodeFrame(std::span<const TConsoleCell> cells, TCoord bufferSize,
                               const TViewport& viewport, TCoord cursor);
  // Moves only the cursor (between frames).
  std::string_view EncodeCursor(TCoord cursor);
  // The buffer as plain lines for the normal screen after the program ends:
  // rows up to the last one that is not blank, colours as sequences,
  // trailing blank cells dropped, each row ended by CR LF, colours reset.
  std::string_view EncodeTranscript(std::span<const TConsoleCell> cells, TCoord bufferSize);

 private:
  struct TPen {
    std::int32_t Fore = -1, Back = -1;  // -1: unknown
  };
  void Reserve(std::size_t cells);
  void Put(std::string_view s);
  void PutNumber(std::int32_t n);
  void PutColors(std::uint16_t attr);
  void PutCell(const TConsoleCell& cell);
  std::size_t CellCost(const TConsoleCell& cell, TPen& pen) const;
  void MoveTo(std::int32_t col, std::int32_t row);
  void PlaceCursor(TCoord cursor);
  void DrawRun(const TConsoleCell* row, std::int32_t from, std::int32_t to, std::int32_t screenRow);

  TColorMode Mode_;
  bool Valid_ = false;
  TViewport View_{};
  TCoord BufferSize_{};
  std::vector<TConsoleCell> Last_;  // the cells the terminal shows, buffer layout
  std::vector<char> Out_;           // reused output buffer
  char* Pos_ = nullptr;
  TPen Pen_;
  std::int32_t CurCol_ = -1, CurRow_ = -1;  // terminal cursor, -1 unknown
  bool PendingWrap_ = false;
  int CursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace vt::reference
