// A console in memory for tests: a screen buffer, title, cursor and window
// that behave like the terminal host's, a log of the calls made, and any
// call can be told to fail.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/ConsoleHost.h"

namespace vt {

// The host calls, for failure injection and the call log.
enum class TConsoleCall {
  ccStdOutputHandle,
  ccAllocConsole,
  ccFreeConsole,
  ccConsoleWindow,
  ccGetTitle,
  ccSetTitle,
  ccGetCursorInfo,
  ccSetCursorPosition,
  ccGetScreenBufferInfo,
  ccSetScreenBufferSize,
  ccSetWindowInfo,
  ccWriteOutput,
  ccEscapePressed,
  ccTakeKey,
};
constexpr std::size_t kConsoleCallCount = 14;

struct TMemoryHostSettings {
  TCoord Size{80, 25};
  TCoord MaximumWindowSize{80, 25};
  std::string Title = "vorthalune";
  TCursorInfo Cursor;
};

class TMemoryHost final : public TConsoleHost {
 public:
  explicit TMemoryHost(const TMemoryHostSettings& settings = {});

  // Failure injection: the call fails from now on (until told otherwise).
  void SetFailing(TConsoleCall call, bool failing) { Failing_[Index(call)] = failing; }
  // The standard output handle reads as this value (0 or kInvalidHandle to
  // simulate a missing console).
  void SetStdOutputHandle(THandle handle) { Handle_ = handle; }
  // The next EscapePressed answers true.
  void PressEscape() { Escape_ = true; }
  // A player's key for TakeKey, after those already waiting.
  void PressKey(TPlayerKey key) { Keys_.push_back(key); }

  // What was written and set.
  const std::vector<TConsoleCell>& Screen() const { return Screen_; }
  TConsoleCell ScreenCell(std::int32_t x, std::int32_t y) const {
    return Screen_[static_cast<std::size_t>(y) * Size_.X + x];
  }
  TCoord Size() const { return Size_; }
  TConsoleRect Window() const { return Window_; }
  TCoord Cursor() const { return Cursor_; }
  const std::string& Title() const { return Title_; }
  TScreenContent LastContent() const { return Content_; }
  bool Freed() const { return Freed_; }
  // Every call made, in order.
  const std::vector<TConsoleCall>& Calls() const { return Calls_; }
  void ClearCalls() { Calls_.clear(); }
  std::size_t WriteCount() const { return Writes_; }

  THandle StdOutputHandle() override;
  bool AllocConsole() override;
  bool FreeConsole() override;
  THandle ConsoleWindow() override;
  std::uint32_t GetTitle(std::span<char> buffer) override;
  bool SetTitle(std::string_view title) override;
  bool GetCursorInfo(TCursorInfo& info) override;
  bool SetCursorPosition(TCoord position) override;
  bool GetScreenBufferInfo(TScreenBufferInfo& info) override;
  bool SetScreenBufferSize(TCoord size) override;
  bool SetWindowInfo(const TConsoleRect& window) override;
  bool WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                   TConsoleRect& region, TScreenContent content) override;
  bool EscapePressed() override;
  TPlayerKey TakeKey() override;

 private:
  static std::size_t Index(TConsoleCall call) { return static_cast<std::size_t>(call); }
  // Logs the call; false when it is told to fail.
  bool Enter(TConsoleCall call);

  std::array<bool, kConsoleCallCount> Failing_{};
  std::vector<TConsoleCall> Calls_;
  THandle Handle_ = 1;
  TCoord Size_;
  TCoord MaxWindow_;
  TConsoleRect Window_;
  TCoord Cursor_;
  TCursorInfo CursorInfo_;
  std::string Title_;
  std::vector<TConsoleCell> Screen_;
  TScreenContent Content_ = TScreenContent::scText;
  std::size_t Writes_ = 0;
  bool Escape_ = false;
  std::deque<TPlayerKey> Keys_;
  bool Freed_ = false;
};

}  // namespace vt
