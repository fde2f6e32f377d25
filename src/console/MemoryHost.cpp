// The console in memory: the same buffer, window and cursor rules as the
// terminal host, without a terminal.
#include "console/MemoryHost.h"

#include "console/ScreenBuffer.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

bool Inside(TCoord p, TCoord size) { return p.X >= 0 && p.Y >= 0 && p.X < size.X && p.Y < size.Y; }

}  // namespace

TMemoryHost::TMemoryHost(const TMemoryHostSettings& settings)
    : Size_(settings.Size),
      MaxWindow_(settings.MaximumWindowSize),
      Window_{0, 0, settings.Size.X - 1, settings.Size.Y - 1},
      CursorInfo_(settings.Cursor),
      Title_(settings.Title),
      Screen_(static_cast<std::size_t>(settings.Size.X) * settings.Size.Y,
              TConsoleCell{'?', 0, 0x07}) {}

bool TMemoryHost::Enter(TConsoleCall call) {
  Calls_.push_back(call);
  return !Failing_[Index(call)];
}

THandle TMemoryHost::StdOutputHandle() {
  return Enter(TConsoleCall::ccStdOutputHandle) ? Handle_ : kInvalidHandle;
}

bool TMemoryHost::AllocConsole() {
  Enter(TConsoleCall::ccAllocConsole);
  return false;  // a console is already attached
}

bool TMemoryHost::FreeConsole() {
  if (!Enter(TConsoleCall::ccFreeConsole)) return false;
  Freed_ = true;
  return true;
}

THandle TMemoryHost::ConsoleWindow() { return Enter(TConsoleCall::ccConsoleWindow) ? 1 : 0; }

std::uint32_t TMemoryHost::GetTitle(std::span<char> buffer) {
  if (!Enter(TConsoleCall::ccGetTitle)) return 0;
  const std::size_t n = std::min(Title_.size(), buffer.size());
  std::memcpy(buffer.data(), Title_.data(), n);
  return static_cast<std::uint32_t>(n);
}

bool TMemoryHost::SetTitle(std::string_view title) {
  if (!Enter(TConsoleCall::ccSetTitle)) return false;
  Title_.assign(title);
  return true;
}

bool TMemoryHost::GetCursorInfo(TCursorInfo& info) {
  if (!Enter(TConsoleCall::ccGetCursorInfo)) return false;
  info = CursorInfo_;
  return true;
}

bool TMemoryHost::SetCursorPosition(TCoord position) {
  if (!Enter(TConsoleCall::ccSetCursorPosition) || !Inside(position, Size_)) return false;
  Cursor_ = position;
  return true;
}

bool TMemoryHost::GetScreenBufferInfo(TScreenBufferInfo& info) {
  if (!Enter(TConsoleCall::ccGetScreenBufferInfo)) return false;
  info.Size = Size_;
  info.CursorPosition = Cursor_;
  info.Window = Window_;
  info.MaximumWindowSize = MaxWindow_;
  return true;
}

bool TMemoryHost::SetScreenBufferSize(TCoord size) {
  if (!Enter(TConsoleCall::ccSetScreenBufferSize)) return false;
  return ResizeScreenBuffer(Screen_, Size_, Window_, Cursor_, size);
}

bool TMemoryHost::SetWindowInfo(const TConsoleRect& window) {
  if (!Enter(TConsoleCall::ccSetWindowInfo)) return false;
  if (window.Left < 0 || window.Top < 0 || window.Left > window.Right ||
      window.Top > window.Bottom || window.Right >= Size_.X || window.Bottom >= Size_.Y)
    return false;
  Window_ = window;
  return true;
}

bool TMemoryHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize,
                              TCoord bufferCoord, TConsoleRect& region, TScreenContent content) {
  if (!Enter(TConsoleCall::ccWriteOutput)) return false;
  if (bufferSize.X < 1 || bufferSize.Y < 1 ||
      cells.size() < static_cast<std::size_t>(bufferSize.X) * bufferSize.Y)
    return false;
  region.Right = std::min(region.Right, Size_.X - 1);
  region.Bottom = std::min(region.Bottom, Size_.Y - 1);
  for (std::int32_t y = std::max(region.Top, 0); y <= region.Bottom; ++y) {
    const std::int32_t sy = bufferCoord.Y + y - region.Top;
    if (sy < 0 || sy >= bufferSize.Y) continue;
    for (std::int32_t x = std::max(region.Left, 0); x <= region.Right; ++x) {
      const std::int32_t sx = bufferCoord.X + x - region.Left;
      if (sx < 0 || sx >= bufferSize.X) continue;
      Screen_[static_cast<std::size_t>(y) * Size_.X + x] =
          cells[static_cast<std::size_t>(sy) * bufferSize.X + sx];
    }
  }
  Content_ = content;
  ++Writes_;
  return true;
}

bool TMemoryHost::EscapePressed() {
  if (!Enter(TConsoleCall::ccEscapePressed)) return false;
  const bool pressed = Escape_;
  Escape_ = false;
  return pressed;
}

}  // namespace vt
