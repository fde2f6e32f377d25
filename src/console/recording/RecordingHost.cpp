// The recording host: the terminal host's screen and bytes (the shared
// terminal screen) over a virtual terminal, into the asciicast file.
#include "console/recording/RecordingHost.h"

#include <cerrno>  // program_invocation_short_name

#include "base/Numeric.h"

namespace vt {

namespace {

// Turns console calls into timed terminal output: a call changes the virtual screen first, then
// the bytes that screen yields go through Emit, which stamps them with the time since
// construction. The constructor sends the entering bytes, and Close or Abandon ends the recording;
// whichever comes first sets Closed_, which mutes Emit and turns the other into a no-op. The
// screen still takes writes after that. With no record file there is no writer, and calls only
// update the screen.
TCellMode RecordedMode(TCellMode cells) { return cells == TCellMode::ceAuto ? TCellMode::ceText : cells; }

}  // namespace

TRecordingHost::TRecordingHost(TClock& clock, const TRecordingHostSettings& settings)
    : Clock_(clock),
      Screen_(ModeSize(RecordedMode(settings.Cells), settings.Terminal), settings.ColorMode,
              settings.Title.empty() ? std::string(program_invocation_short_name) : settings.Title,
              RecordedMode(settings.Cells)) {
  StartCounter_ = Clock_.Counter();
  if (!settings.RecordFile.empty()) {
    TAsciicastHeader header;
    // The size comes from the screen, which is already in the recorded mode's cells, and not from
    // settings.Terminal, which is in console cells: 80 by 50 becomes 160 by 50 in wide mode.
    header.Width = Screen_.Terminal().X;
    header.Height = Screen_.Terminal().Y;
    header.Title = settings.CastTitle;
    header.Env = {{"TERM", "xterm-256color"}};
    if (settings.ColorMode == TColorMode::cmTrueColor) header.Env.emplace_back("COLORTERM", "truecolor");
    Writer_ = std::make_unique<TAsciicastWriter>(settings.RecordFile, header);
  }
  Emit(TTerminalScreen::EnterBytes());
}

TRecordingHost::~TRecordingHost() { Abandon(); }

std::int64_t TRecordingHost::ElapsedMicroseconds() const {
  const std::int64_t frequency = Clock_.Frequency();
  const std::int64_t elapsed = Clock_.Counter() - StartCounter_;
  if (frequency <= 0) return elapsed * 1000;  // no counter: the clock counts milliseconds
  // At a frequency of 10,000,000, an elapsed count of 25,000 gives 2,500 microseconds.
  return MulDiv64(elapsed, 1'000'000, frequency);
}

void TRecordingHost::Emit(std::string_view bytes) {
  if (Writer_ && !Closed_) Writer_->Output(ElapsedMicroseconds(), bytes);
}

void TRecordingHost::Close() {
  if (Closed_) return;
  Emit(TTerminalScreen::LeaveBytes());
  // A text screen (loading lines, a stop message) stays readable.
  if (const std::string_view text = Screen_.TranscriptBytes(); !text.empty()) Emit(text);
  // Set after the last Emit, which would otherwise drop its bytes, and before the writer closes:
  // if that raises, the destructor's Abandon finds the host closed and does not call Discard.
  Closed_ = true;
  if (Writer_) Writer_->Close();
}

void TRecordingHost::Abandon() {
  if (Closed_) return;
  Closed_ = true;
  if (Writer_) Writer_->Discard();
}

// After Close this leaves the finished recording alone, because Abandon then returns at once.
bool TRecordingHost::FreeConsole() {
  Abandon();
  return true;
}

std::span<const TConsoleCell> TRecordingHost::TerminalCells() const {
  // Made when asked (pictures), not at every write.
  Screen_.ShownCells(Shown_);
  return Shown_;
}

std::uint32_t TRecordingHost::GetTitle(std::span<char> buffer) { return Screen_.GetTitle(buffer); }

bool TRecordingHost::SetTitle(std::string_view title) {
  Screen_.SetTitle(title);
  if (!Closed_) Emit(Screen_.TitleBytes());
  return true;
}

bool TRecordingHost::GetCursorInfo(TCursorInfo& info) {
  info = TCursorInfo{25, true};
  return true;
}

bool TRecordingHost::SetCursorPosition(TCoord position) {
  // A refused position adds nothing to the recording.
  if (!Screen_.SetCursorPosition(position)) return false;
  if (!Closed_) Emit(Screen_.CursorBytes());
  return true;
}

bool TRecordingHost::GetScreenBufferInfo(TScreenBufferInfo& info) {
  Screen_.GetScreenBufferInfo(info);
  return true;
}

bool TRecordingHost::SetScreenBufferSize(TCoord size) { return Screen_.SetScreenBufferSize(size); }

bool TRecordingHost::SetWindowInfo(const TConsoleRect& window) { return Screen_.SetWindowInfo(window); }

bool TRecordingHost::WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                                 TConsoleRect& region, TScreenContent content) {
  if (!Screen_.Write(cells, bufferSize, bufferCoord, region, content)) return false;
  if (Closed_) return true;
  Emit(Screen_.TitleBytes());
  Emit(Screen_.FrameBytes());
  return true;
}

bool TRecordingHost::EscapePressed() {
  // A write that failed ends the run at once; Close reports it.
  const bool pressed = Escape_ || (StopFlag_ && *StopFlag_ != 0) || (Writer_ && Writer_->Failed());
  // PressEscape counts for one answer only; a set stop flag or a failed writer is read afresh at
  // each call and keeps the answer true.
  Escape_ = false;
  return pressed;
}

}  // namespace vt
