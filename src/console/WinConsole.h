// The console window: an off-screen copy of the whole screen buffer with a
// text position, colours, wrapping and scrolling, written to the screen in
// one block call by Flush. Every failing console call raises vt::Exception
// with its fixed message. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Colors.h"
#include "console/ConsoleHost.h"

namespace vt {

class TWinConsole {
 public:
  // Create: takes the host, blanks the whole screen buffer, text position
  // (0, 0), silver on black, AutoFlush and MoveCursor on.
  explicit TWinConsole(std::unique_ptr<TConsoleHost> host);
  // Destroy: frees the buffer; releases the console (the host's FreeConsole).
  ~TWinConsole();
  TWinConsole(const TWinConsole&) = delete;
  TWinConsole& operator=(const TWinConsole&) = delete;

  // Block-writes all Width x Height cells. "Could not write console buffer"
  void Flush();
  // Reads the console title (0 length fails). "Error retrieving console title"
  std::string GetTitle();
  // "Error setting console title"; Title := title afterwards.
  void SetTitle(std::string_view title);
  // "Could not retreive console cursor info"
  void ReadCursorInfo();
  // "Could not set console cursor position"; CursorPos := position afterwards.
  void SetCursorPos(TCoord position);
  // Re-reads size, cursor, maximum size and window; reallocates a zeroed
  // buffer when the byte size changed. "Could not retreive console information"
  void Refresh();
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);
  void SetWindowRect(const TConsoleRect& rect);
  // "Could not set console buffer size"
  void ApplyBufferSize();
  // "Could not set console window info"
  void ApplyWindowRect();
  void SetMoveCursor(bool value) { MoveCursor_ = value; }
  void SetAutoFlush(bool value) { AutoFlush_ = value; }
  // Clamps into the buffer; with MoveCursor, moves the cursor and scrolls
  // the window down to the text row when it lies below the window.
  void SetTextPos(TCoord position);
  // Refresh, then WindowRect.
  TConsoleRect GetWindowRect();
  // Attribute of two graphics-library colours: fore code | back code * 16;
  // a colour outside the sixteen standard ones counts as silver (7).
  static std::uint16_t ColorsToAttr(TColor fore, TColor back);
  // Puts the characters of text from position from on (wrapping, scrolling
  // at the bottom); returns the position after the last character.
  TCoord PutText(std::string_view text, std::uint16_t attr, TCoord from);
  // Every row moves up one; the last row becomes zero bytes.
  void ScrollUp();
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});
  void PushTextPos();
  void PopTextPos();
  std::int32_t RowBytes() const { return Width_ * 4; }
  // "Failed to retreive console window"
  void FindWindow();

  // Fields.
  THandle Handle() const { return Handle_; }
  THandle Window() const { return Window_; }
  // The cell buffer, row by row. Writing through this overload marks the
  // screen as a picture (see TScreenContent); text output marks it as text.
  std::span<TConsoleCell> Cells() {
    Content_ = TScreenContent::scPicture;
    return Cells_;
  }
  std::span<const TConsoleCell> Cells() const { return Cells_; }
  std::int32_t CellBytes() const { return CellBytes_; }
  std::size_t PosStackCount() const { return PosStack_.size(); }
  const std::string& Title() const { return Title_; }
  std::int32_t CursorSize() const { return CursorSize_; }
  bool CursorVisible() const { return CursorVisible_; }
  TCoord CursorPos() const { return CursorPos_; }
  std::int32_t Width() const { return Width_; }
  std::int32_t Height() const { return Height_; }
  std::int32_t MaxWidth() const { return MaxWidth_; }
  std::int32_t MaxHeight() const { return MaxHeight_; }
  TConsoleRect WindowRect() const { return WindowRect_; }
  bool MoveCursor() const { return MoveCursor_; }
  bool AutoFlush() const { return AutoFlush_; }
  bool OwnsConsole() const { return OwnsConsole_; }
  TCoord TextPos() const { return TextPos_; }
  TColor TextColor() const { return TextColor_; }
  void SetTextColor(TColor color) { TextColor_ = color; }
  TColor BackColor() const { return BackColor_; }
  void SetBackColor(TColor color) { BackColor_ = color; }

  // The host underneath, for what the console object has no operation for
  // (the keyboard).
  TConsoleHost& Host() { return *Host_; }

 private:
  void Create();
  TConsoleCell* CellAt(TCoord p);
  // count times ScrollUp, in one move.
  void ScrollUpBy(std::int64_t count);

  std::unique_ptr<TConsoleHost> Host_;
  THandle Handle_ = 0;
  THandle Window_ = 0;
  std::vector<TConsoleCell> Cells_;
  std::int32_t CellBytes_ = 0;
  std::vector<TCoord> PosStack_;
  std::string Title_;
  std::int32_t CursorSize_ = 0;
  bool CursorVisible_ = false;
  TCoord CursorPos_;
  std::int32_t Width_ = 0;
  std::int32_t Height_ = 0;
  std::int32_t MaxWidth_ = 0;
  std::int32_t MaxHeight_ = 0;
  TConsoleRect WindowRect_;
  bool MoveCursor_ = false;
  bool AutoFlush_ = false;
  bool OwnsConsole_ = false;
  TCoord TextPos_;
  TColor TextColor_ = clSilver;
  TColor BackColor_ = clBlack;
  TScreenContent Content_ = TScreenContent::scText;
};

}  // namespace vt
