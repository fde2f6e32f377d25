// The console in memory: the same buffer, window and cursor rules as the
// terminal host, without a terminal.
#include "console/MemoryHost.h"

#include <algorithm>
#include <cstring>

#include "console/ScreenBuffer.h"

namespace vt {

// Keeps a whole console in plain members, its cells row by row in Screen_, which starts filled
// with '?'. Each host call goes through Enter first, which logs it and says whether it is set to
// fail; a failing call changes nothing but the log. Block writes and resizes are left to the
// shared screen-buffer functions, which work directly on these members.
TMemoryHost::TMemoryHost(const TMemoryHostSettings& settings)
    : Size_(settings.Size),
      MaxWindow_(settings.MaximumWindowSize),
      Window_{0, 0, settings.Size.X - 1, settings.Size.Y - 1},
      CursorInfo_(settings.Cursor),
      Title_(settings.Title),
      Screen_(static_cast<std::size_t>(settings.Size.X) * settings.Size.Y,
              TConsoleCell{'?', 0, 0x07}) {}

bool TMemoryHost::Enter(TConsoleCall call) {
  // Logged before the failure check, so calls set to fail appear in the log too.
  Calls_.push_back(call);
  return !Failing_[Index(call)];
}

THandle TMemoryHost::StdOutputHandle() {
  return Enter(TConsoleCall::ccStdOutputHandle) ? Handle_ : kInvalidHandle;
}

bool TMemoryHost::AllocConsole() {
  // Entered only for the log: the answer is false whether or not the call is set to fail.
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
  // A longer title is cut and no terminating null is added: "vorthalune" into 4 bytes gives "vort"
  // and 4. An empty title or buffer returns 0, just as a failure does.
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
  // Enter stands first so that a position outside the buffer is still logged. In 80 columns X may
  // be 0 to 79.
  if (!Enter(TConsoleCall::ccSetCursorPosition) || !InsideBuffer(position, Size_)) return false;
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
  // Size, window and cursor go by reference and change together with the cells, or not at all.
  return ResizeScreenBuffer(Screen_, Size_, Window_, Cursor_, size);
}

bool TMemoryHost::SetWindowInfo(const TConsoleRect& window) {
  if (!Enter(TConsoleCall::ccSetWindowInfo) || !WindowFitsBuffer(window, Size_)) return false;
  Window_ = window;
  return true;
}

bool TMemoryHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize,
                              TCoord bufferCoord, TConsoleRect& region, TScreenContent content) {
  // A refused write leaves Content_ and Writes_ alone, while one clipped away entirely still
  // succeeds and counts.
  if (!Enter(TConsoleCall::ccWriteOutput) ||
      !WriteScreenBlock(Screen_, Size_, cells, bufferSize, bufferCoord, region))
    return false;
  Content_ = content;
  ++Writes_;
  return true;
}

bool TMemoryHost::EscapePressed() {
  // A failing call leaves the press waiting for a later one.
  if (!Enter(TConsoleCall::ccEscapePressed)) return false;
  const bool pressed = Escape_;
  Escape_ = false;
  return pressed;
}

TPlayerKey TMemoryHost::TakeKey() {
  // The empty check must come before front(), which needs an element. A failing call keeps the
  // keys queued.
  if (!Enter(TConsoleCall::ccTakeKey) || Keys_.empty()) return TPlayerKey::pkNone;
  const TPlayerKey key = Keys_.front();
  Keys_.pop_front();
  return key;
}

}  // namespace vt
