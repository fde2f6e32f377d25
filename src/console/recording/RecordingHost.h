// The console host with no terminal: a virtual terminal of fixed size whose
// output (the bytes the terminal host would write for the same calls, made
// by the same terminal encoder) goes into an asciicast recording stamped
// with the program's clock, and whose screen can be painted as pictures.
#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/ConsoleHost.h"
#include "console/TerminalEncoder.h"
#include "console/TerminalScreen.h"
#include "console/recording/AsciicastWriter.h"
#include "platform/Clock.h"

namespace vt {

struct TRecordingHostSettings {
  // The recorded terminal in console cells. The show sizes its console to
  // 80 by 50, so that is the terminal the whole recording is made for.
  TCoord Terminal{80, 50};
  TColorMode ColorMode = TColorMode::cmAnsi16;
  // How the console cells are recorded: the header's size is the terminal
  // in that mode's cells (wide 160 by 50, blocks 80 by 25). Auto is text:
  // a recording has no terminal to fit.
  TCellMode Cells = TCellMode::ceText;
  std::string Title;       // what GetTitle reports before any SetTitle; empty: program name
  std::string RecordFile;  // empty: no recording, screen state only (pictures)
  std::string CastTitle;   // the recording header's title; empty: none
};

class TRecordingHost final : public TConsoleHost {
 public:
  // Opens the recording (raises vt::Exception "Could not write recording
  // <path>"). The clock stamps every output event.
  TRecordingHost(TClock& clock, const TRecordingHostSettings& settings);
  ~TRecordingHost() override;
  TRecordingHost(const TRecordingHost&) = delete;
  TRecordingHost& operator=(const TRecordingHost&) = delete;

  // A flag a signal handler sets; EscapePressed reports it, so an
  // interrupted recording ends like Escape and its file is complete.
  void SetStopFlag(const volatile std::sig_atomic_t* flag) { StopFlag_ = flag; }
  // The next EscapePressed answers true.
  void PressEscape() { Escape_ = true; }

  // The cells the console's terminal shows now, one cell each whatever the
  // mode (the pictures are of the console), Terminal().X by Terminal().Y.
  // (Valid until the next call.)
  std::span<const TConsoleCell> TerminalCells() const;
  TCoord Terminal() const { return Screen_.ConsoleTerminal(); }
  // The recorded terminal, in terminal cells: the header's size.
  TCoord RecordedTerminal() const { return Screen_.Terminal(); }
  // The screen buffer (the console's view of it).
  std::span<const TConsoleCell> Screen() const { return Screen_.Screen(); }
  TCoord Size() const { return Screen_.Size(); }

  // The recording's time now: microseconds since the host was created, the
  // stamp the next output event gets.
  std::int64_t ElapsedMicroseconds() const;

  // The run is complete: writes the leaving bytes and closes the
  // recording (renamed over the file named); raises when the file could
  // not be written. Later calls do nothing. A write that fails during the
  // run stops it: EscapePressed answers true from then on. Freeing the
  // console (or the host) before Close means the run failed: the
  // recording's temporary file is removed and an old file stays.
  void Close();

  THandle StdOutputHandle() override { return 1; }
  bool AllocConsole() override { return false; }
  bool FreeConsole() override;
  THandle ConsoleWindow() override { return 1; }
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

 private:
  void Emit(std::string_view bytes);
  void Abandon();

  TClock& Clock_;
  TTerminalScreen Screen_;  // the terminal host's screen rules and bytes
  std::unique_ptr<TAsciicastWriter> Writer_;
  std::int64_t StartCounter_ = 0;
  mutable std::vector<TConsoleCell> Shown_;
  const volatile std::sig_atomic_t* StopFlag_ = nullptr;
  bool Escape_ = false;
  bool Closed_ = false;
};

}  // namespace vt
