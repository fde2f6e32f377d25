// What the console object calls instead of the operating system's console:
// one virtual per console call, each reporting failure the way the call it
// stands for does (false, or a zero result). Three hosts implement it: the
// real terminal, memory (tests) and the recorder of the app.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/PlayerKeys.h"

namespace vt {

// One screen cell: byte 0 the code page 437 character, byte 1 the high byte
// of the character field (always 0), bytes 2-3 the attribute (bits 0-3
// foreground, bits 4-7 background, console colour numbers).
struct TConsoleCell {
  std::uint8_t Char = 0;
  std::uint8_t High = 0;
  std::uint16_t Attr = 0;
  friend bool operator==(const TConsoleCell&, const TConsoleCell&) = default;
};
static_assert(sizeof(TConsoleCell) == 4, "the cell is the console's 4-byte record");

// A cell position: column X, row Y, 0-based.
struct TCoord {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TCoord&, const TCoord&) = default;
};

// Inclusive cell rectangle.
struct TConsoleRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend bool operator==(const TConsoleRect&, const TConsoleRect&) = default;
};

struct TCursorInfo {
  std::int32_t Size = 25;  // percent of the cell
  bool Visible = true;
};

struct TScreenBufferInfo {
  TCoord Size;               // buffer size in cells
  TCoord CursorPosition;     // the console cursor
  TConsoleRect Window;       // visible part of the buffer
  TCoord MaximumWindowSize;  // largest window the display allows
};

// What the cells of a block write hold. The terminal host keeps a text
// screen readable after the program ends and lets a picture screen go.
enum class TScreenContent { scText, scPicture };

// Handles are plain integers; 0 and kInvalidHandle are not valid.
using THandle = std::intptr_t;
constexpr THandle kInvalidHandle = -1;

class TConsoleHost {
 public:
  virtual ~TConsoleHost() = default;

  virtual THandle StdOutputHandle() = 0;
  virtual bool AllocConsole() = 0;
  virtual bool FreeConsole() = 0;
  // 0 when there is no console window.
  virtual THandle ConsoleWindow() = 0;

  // Copies the title into buffer (no terminator) and returns its length in
  // bytes; 0 means failure (an empty title included).
  virtual std::uint32_t GetTitle(std::span<char> buffer) = 0;
  virtual bool SetTitle(std::string_view title) = 0;

  virtual bool GetCursorInfo(TCursorInfo& info) = 0;
  // Fails when the position lies outside the buffer.
  virtual bool SetCursorPosition(TCoord position) = 0;

  virtual bool GetScreenBufferInfo(TScreenBufferInfo& info) = 0;
  // New buffer size; the overlapping cells are kept and the window is
  // clamped into the new buffer. Fails for sizes below 1 by 1.
  virtual bool SetScreenBufferSize(TCoord size) = 0;
  // Sets the window rectangle in absolute buffer coordinates; fails when it
  // is empty or leaves the buffer.
  virtual bool SetWindowInfo(const TConsoleRect& window) = 0;

  // Block write: the source is a bufferSize.X by bufferSize.Y array of cells
  // (row by row); the cells from bufferCoord on go to region of the screen
  // buffer. region is clipped to the screen buffer and returned as written.
  // Fails when cells holds fewer than bufferSize.X * bufferSize.Y cells.
  virtual bool WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize,
                           TCoord bufferCoord, TConsoleRect& region, TScreenContent content) = 0;

  // Keyboard: true once for each press of Escape since the last query.
  virtual bool EscapePressed() = 0;
  // The player's keys, oldest first, pkNone when none is waiting. Escape
  // presses reach EscapePressed, not this queue. Hosts without a keyboard
  // have no keys.
  virtual TPlayerKey TakeKey() { return TPlayerKey::pkNone; }
};

}  // namespace vt
