// Turns a buffer of console cells (or of 24-bit half blocks) into the bytes
// a terminal needs to show it: a full redraw, or only the cells that look
// different from the last frame, sent in colour groups (ChangeOrder.h)
// with the shortest cursor moves between them. All output goes into one
// buffer reused from frame to frame. Host-independent: the terminal host
// writes the bytes to the tty, the recorder into a file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/ChangeOrder.h"
#include "console/ConsoleHost.h"
#include "console/TerminalBytes.h"

namespace vt {

enum class TColorMode { cmAnsi16, cmTrueColor };

// What a console on a terminal sends around its frames. Entering: the
// alternate screen (the user's screen comes back afterwards), the user's
// window title pushed on the terminal's title stack, colours reset.
inline constexpr std::string_view kTerminalEnter = "\x1b[?1049h\x1b[22;0t\x1b[0m";
// Leaving: end a frame cut short, reset colours, show the cursor, back to
// the normal screen, the user's title popped.
inline constexpr std::string_view kTerminalLeave =
    "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";

// Appends the window-title sequence (OSC 2) for a UTF-8 title (text from
// the user's locale): invalid bytes show as U+FFFD and control characters
// are left out, so no title can end the sequence early.
void AppendTitleSequence(std::string_view title, std::string& out);

// The colour mode the terminal announces through COLORTERM (empty when
// unset): truecolor for "truecolor" or "24bit", else the 16 colours.
TColorMode AutoColorMode(std::string_view colorterm);

// Where the shown part of the buffer goes on the terminal.
enum class TPlacement { plTopLeft, plCentre };

struct TViewport {
  TCoord Source;    // first buffer cell shown (column, row)
  TCoord Size;      // columns and rows shown (after clipping to the terminal)
  TCoord Screen;    // 0-based terminal cell where Source appears
  TCoord Terminal;  // terminal size in cells
  friend bool operator==(const TViewport&, const TViewport&) = default;
};

// Shows the window part of the buffer: placed as asked when the terminal is
// larger, clipped at the right and bottom when it is smaller.
TViewport PlaceViewport(TCoord bufferSize, const TConsoleRect& window, TCoord terminal,
                        TPlacement placement);

// A terminal cell of the blocks in 24-bit colour: the upper half block in
// the upper colour on the lower (0xRRGGBB each).
struct TBlockCell {
  std::uint32_t Upper = 0;
  std::uint32_t Lower = 0;
  friend bool operator==(const TBlockCell&, const TBlockCell&) = default;
};

class TTerminalEncoder {
 public:
  explicit TTerminalEncoder(TColorMode mode = TColorMode::cmAnsi16);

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
  // The same for a buffer of 24-bit half blocks (whatever the colour mode).
  // A frame of the other kind of cells than the last one redraws fully.
  std::string_view EncodeBlocks(std::span<const TBlockCell> cells, TCoord bufferSize, const TViewport& viewport,
                                TCoord cursor);
  // Moves only the cursor (between frames).
  std::string_view EncodeCursor(TCoord cursor);
  // The buffer as plain lines for the normal screen after the program ends:
  // rows up to the last one that is not blank, colours as sequences,
  // trailing blank cells dropped, each row ended by CR LF, colours reset.
  std::string_view EncodeTranscript(std::span<const TConsoleCell> cells, TCoord bufferSize);

 private:
  void Reserve(std::size_t cells);
  void Put(std::string_view s);
  void PutCells(const TConsoleCell* cells, std::int32_t count);
  void PlaceCursor(TCoord cursor);
  // Tab stops every kTabWidth columns, whatever the terminal had: the
  // changed cells' moves count on them.
  void SetTabStops();
  template <typename Cell>
  std::string_view EncodeCells(std::span<const Cell> cells, TCoord bufferSize, const TViewport& viewport,
                               TCoord cursor, std::vector<Cell>& last);
  void DrawRun(const TConsoleCell* row, std::int32_t from, std::int32_t to, std::int32_t screenRow);
  void DrawRun(const TBlockCell* row, std::int32_t from, std::int32_t to, std::int32_t screenRow);
  void DrawChanges(const TBlockCell* now, TBlockCell* last, std::int32_t width, std::int32_t screenRow);
  void PutBlock(const TBlockCell& cell);
  // The changed cells of the viewport's rows (buffer rows of stride
  // cells), written; last takes them in. Only after a full redraw of the
  // viewport: the cursor, the pen and the tab stops are known.
  void DrawChangedRows(const TConsoleCell* cells, TConsoleCell* last, std::int32_t stride);
  void DrawChangedRows(const TBlockCell* cells, TBlockCell* last, std::int32_t stride);

  TColorMode Mode_;
  bool Valid_ = false;
  TViewport View_{};
  TCoord BufferSize_{};
  std::vector<TConsoleCell> Last_;  // the cells the terminal shows, buffer layout
  std::vector<TBlockCell> LastBlocks_;  // the same for half blocks
  bool Blocks_ = false;                 // the last frame's cells were half blocks
  // The 24-bit colours half blocks are written in; kUnknownColor while
  // unknown.
  static constexpr std::uint32_t kUnknownColor = 0xFFFFFFFFu;
  std::uint32_t BlockFore_ = kUnknownColor;
  std::uint32_t BlockBack_ = kUnknownColor;
  TChangeOrder Changes_;            // the changed cells of a frame, grouped
  std::vector<char> Out_;           // reused output buffer
  terminal::TTermState Term_;       // where the bytes go, the terminal's cursor and pen
  int CursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
};

}  // namespace vt
