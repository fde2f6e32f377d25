// The console object: text output into the cell buffer and the console
// calls, in the order and with the messages the rest of the program relies
// on.
#include "console/WinConsole.h"

#include <algorithm>
#include <cstring>

#include "base/Exception.h"
#include "console/Cp437.h"

namespace vt {

namespace {

constexpr std::uint32_t kTitleBufferSize = 32768;

// The console colour number of one of the sixteen standard colours (the
// console palette holds them in that order); silver for any other.
std::uint16_t ColorCode(TColor color) {
  for (std::uint16_t c = 0; c < kConsolePalette.size(); ++c) {
    const TRgb& rgb = kConsolePalette[c];
    if (RGB(rgb.R, rgb.G, rgb.B) == color) return c;
  }
  return 7;
}

}  // namespace

TWinConsole::TWinConsole(std::unique_ptr<TConsoleHost> host) : Host_(std::move(host)) {
  try {
    Create();
  } catch (...) {
    // A constructor that raises still runs the destructor's work.
    if (OwnsConsole_) Host_->FreeConsole();
    throw;
  }
}

TWinConsole::~TWinConsole() {
  if (OwnsConsole_) Host_->FreeConsole();
}

void TWinConsole::Create() {
  OwnsConsole_ = false;
  Handle_ = Host_->StdOutputHandle();
  OwnsConsole_ = true;
  Host_->AllocConsole();  // fails harmlessly when a console is already attached
  Handle_ = Host_->StdOutputHandle();
  if (Handle_ == kInvalidHandle || Handle_ == 0)
    throw Exception("Could not create a valid win32 console");

  FindWindow();
  Title_ = GetTitle();
  ReadCursorInfo();
  Refresh();

  // Creating the object blanks the whole screen buffer.
  Cells_.assign(static_cast<std::size_t>(Width_) * Height_, TConsoleCell{});
  CellBytes_ = Width_ * Height_ * 4;
  Flush();

  AutoFlush_ = true;
  MoveCursor_ = true;

  SetCursorPos({0, 0});
  TextPos_ = {0, 0};
  TextColor_ = clSilver;
  BackColor_ = clBlack;
  PosStack_.clear();
}

void TWinConsole::Flush() {
  TConsoleRect region{0, 0, Width_ - 1, Height_ - 1};
  if (!Host_->WriteOutput(Cells_, {Width_, Height_}, {0, 0}, region, Content_))
    throw Exception("Could not write console buffer");
}

std::string TWinConsole::GetTitle() {
  std::string buffer(kTitleBufferSize, '\0');
  const std::uint32_t length = Host_->GetTitle(std::span<char>(buffer.data(), kTitleBufferSize));
  if (length == 0) throw Exception("Error retrieving console title");
  buffer.resize(std::min(length, kTitleBufferSize));
  return buffer;
}

void TWinConsole::SetTitle(std::string_view title) {
  if (!Host_->SetTitle(title)) throw Exception("Error setting console title");
  Title_.assign(title);
}

void TWinConsole::ReadCursorInfo() {
  TCursorInfo info;
  if (!Host_->GetCursorInfo(info)) throw Exception("Could not retreive console cursor info");
  CursorSize_ = info.Size;
  CursorVisible_ = info.Visible;
}

void TWinConsole::SetCursorPos(TCoord position) {
  if (!Host_->SetCursorPosition(position))
    throw Exception("Could not set console cursor position");
  CursorPos_ = position;
}

void TWinConsole::Refresh() {
  TScreenBufferInfo info;
  if (!Host_->GetScreenBufferInfo(info))
    throw Exception("Could not retreive console information");
  CursorPos_ = info.CursorPosition;
  Width_ = info.Size.X;
  Height_ = info.Size.Y;
  if (Width_ * Height_ * 4 != CellBytes_) {
    Cells_.assign(static_cast<std::size_t>(std::max(Width_ * Height_, 0)), TConsoleCell{});
    CellBytes_ = Width_ * Height_ * 4;
    SetCursorPos({0, 0});
  }
  MaxWidth_ = info.MaximumWindowSize.X;
  MaxHeight_ = info.MaximumWindowSize.Y;
  WindowRect_ = info.Window;
}

void TWinConsole::SetWidth(std::int32_t width) {
  Width_ = width;
  ApplyBufferSize();
  Refresh();
}

void TWinConsole::SetHeight(std::int32_t height) {
  Height_ = height;
  ApplyBufferSize();
  Refresh();
}

void TWinConsole::SetWindowRect(const TConsoleRect& rect) {
  WindowRect_ = rect;
  ApplyWindowRect();
  Refresh();
}

void TWinConsole::ApplyBufferSize() {
  if (!Host_->SetScreenBufferSize({Width_, Height_}))
    throw Exception("Could not set console buffer size");
}

void TWinConsole::ApplyWindowRect() {
  if (!Host_->SetWindowInfo(WindowRect_)) throw Exception("Could not set console window info");
}

void TWinConsole::SetTextPos(TCoord position) {
  TextPos_.X = std::min(std::max(position.X, 0), Width_ - 1);
  TextPos_.Y = std::min(std::max(position.Y, 0), Height_ - 1);
  if (!MoveCursor_) return;
  SetCursorPos(TextPos_);
  Refresh();
  // The cursor row is visible or above the window: the window never scrolls up.
  if (WindowRect_.Bottom >= CursorPos_.Y) return;
  const std::int32_t h = WindowRect_.Bottom - WindowRect_.Top;
  std::int32_t top = TextPos_.Y - h;
  top = std::min(std::max(top, 0), Height_ - h - 1);
  const std::int32_t left = GetWindowRect().Left;
  const std::int32_t right = GetWindowRect().Right;
  SetWindowRect({left, top, right, top + h});
}

TConsoleRect TWinConsole::GetWindowRect() {
  Refresh();
  return WindowRect_;
}

std::uint16_t TWinConsole::ColorsToAttr(TColor fore, TColor back) {
  return static_cast<std::uint16_t>(ColorCode(fore) | (ColorCode(back) * 16));
}

TConsoleCell* TWinConsole::CellAt(TCoord p) {
  // Width and Height may be ahead of the buffer after a failed resize; such
  // cells are not written.
  const std::size_t index = static_cast<std::size_t>(p.Y) * Width_ + p.X;
  return index < Cells_.size() ? &Cells_[index] : nullptr;
}

TCoord TWinConsole::PutText(std::string_view text, std::uint16_t attr, TCoord from) {
  Content_ = TScreenContent::scText;
  TCoord p = from;
  if (p.X < 0) p.X = 0;
  if (p.Y < 0) p.Y = 0;
  if (Width_ <= 0 || Height_ <= 0) return p;
  // The wrap and scroll loops of the text rules, done in one step each so a
  // far-off start position costs no more than a near one.
  std::int64_t y = std::int64_t{p.Y} + p.X / Width_;
  p.X %= Width_;
  if (y >= Height_) {
    ScrollUpBy(y - (Height_ - 1));
    y = Height_ - 1;
  }
  p.Y = static_cast<std::int32_t>(y);
  for (const char c : text) {
    if (TConsoleCell* cell = CellAt(p)) {
      cell->Char = static_cast<std::uint8_t>(c);
      cell->Attr = attr;
    }
    p.X += 1;
    if (p.X >= Width_) {
      p.X = 0;
      p.Y += 1;
      while (p.Y >= Height_) {
        ScrollUp();
        p.Y -= 1;
      }
    }
  }
  return p;
}

void TWinConsole::ScrollUp() { ScrollUpBy(1); }

void TWinConsole::ScrollUpBy(std::int64_t count) {
  Content_ = TScreenContent::scText;
  if (Width_ <= 0 || count <= 0) return;
  const std::size_t row = static_cast<std::size_t>(Width_);
  const std::size_t rows =
      std::min(static_cast<std::size_t>(std::max(Height_, 0)), Cells_.size() / row);
  const std::size_t shift = static_cast<std::size_t>(std::min<std::int64_t>(count, rows));
  if (rows == 0) return;
  std::memmove(Cells_.data(), Cells_.data() + shift * row, (rows - shift) * row * sizeof(TConsoleCell));
  std::fill_n(Cells_.data() + (rows - shift) * row, shift * row, TConsoleCell{});
}

void TWinConsole::Write(std::string_view text) {
  const std::uint16_t attr = ColorsToAttr(TextColor_, BackColor_);
  const TCoord p = PutText(text, attr, TextPos_);
  SetTextPos(p);
  if (AutoFlush_) Flush();
}

void TWinConsole::WriteLn(std::string_view text) {
  const std::uint16_t attr = ColorsToAttr(TextColor_, BackColor_);
  TCoord p = PutText(text, attr, TextPos_);
  p.X = 0;
  p.Y += 1;
  while (p.Y >= Height_ && Height_ > 0) {
    p.Y -= 1;
    ScrollUp();
  }
  if (AutoFlush_) Flush();
  SetTextPos(p);
}

void TWinConsole::PushTextPos() { PosStack_.push_back(TextPos_); }

void TWinConsole::PopTextPos() {
  if (PosStack_.empty()) return;
  TextPos_ = PosStack_.back();
  PosStack_.pop_back();
}

void TWinConsole::FindWindow() {
  Window_ = Host_->ConsoleWindow();
  if (Window_ == 0) throw Exception("Failed to retreive console window");
}

}  // namespace vt
