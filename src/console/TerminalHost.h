// The real terminal as the console: a virtual screen buffer of cells shown
// on the tty through the terminal encoder.
//
// Lifetime: the constructor enters the show's terminal state (alternate
// screen, keyboard in non-canonical mode without echo, signals kept,
// user's title saved); FreeConsole or the destructor leaves it. It is also
// left on every other way out: exit(), an uncaught exception (before the
// runtime's report), and every signal whose default action ends the
// process (then that default action), within about a second even when the
// terminal has stopped reading. SIGTSTP leaves, and the continue re-enters
// and redraws; a continue after SIGSTOP sets the keyboard mode again and
// redraws. Only one terminal host exists at a time.
//
// Stop messages stay readable: when the last block write held text (the
// console's text output, not a picture written into its cells), leaving
// prints the text rows again on the normal screen, so the loading lines
// and messages such as a failed music start remain after the program ends.
// After a picture (the show) the normal screen returns as it was.
//
// Screen buffer: sized to the terminal (as console cells of the
// presentation mode) at creation; SetScreenBufferSize sets it freely. The
// window part of it is shown at the top left until the program first sizes
// the buffer, centred afterwards, clipped when the terminal is smaller; a
// terminal resize redraws fully, in the mode auto then chooses. The
// maximum window size is the terminal's size in console cells. The title
// goes out by OSC 2 only when it changes; GetTitle reports the last title
// set, at first the program name.
//
// Keyboard: EscapePressed and TakeKey poll without waiting; a lone ESC byte
// with no byte after it within 30 ms is Escape, escape sequences (arrows,
// function keys) and Alt combinations are not. TakeKey reports the player's
// keys as TEscapeDecoder decodes them.
#pragma once

#include <memory>
#include <string>

#include "console/CellModes.h"
#include "console/ConsoleHost.h"
#include "console/TerminalEncoder.h"

namespace vt {

// Library chatter on stderr would scribble over the frames.
enum class TStderrMode { smSilence, smKeep };

struct TTerminalHostSettings {
  TColorMode ColorMode = TColorMode::cmAnsi16;
  TCellMode Cells = TCellMode::ceAuto;  // how console cells become terminal cells
  TStderrMode Stderr = TStderrMode::smSilence;
  std::string Title;  // what GetTitle reports before any SetTitle; empty: program name
};

class TTerminalHost final : public TConsoleHost {
 public:
  // Throws vt::Exception with a one-line message, and leaves the terminal
  // untouched, when standard output is not a terminal, TERM is "dumb" or
  // unset, or another terminal host is active.
  explicit TTerminalHost(const TTerminalHostSettings& settings = {});
  ~TTerminalHost() override;
  TTerminalHost(const TTerminalHost&) = delete;
  TTerminalHost& operator=(const TTerminalHost&) = delete;

  THandle StdOutputHandle() override;
  bool AllocConsole() override;
  // Leaves the show's terminal state (idempotent).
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

  struct TImpl;

 private:
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace vt
