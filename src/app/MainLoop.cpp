// The main loop and its pacing.
#include "app/MainLoop.h"

#include <optional>

#include "app/CrashHook.h"
#include "app/LoopPacer.h"
#include "base/Numeric.h"

namespace vt {

namespace {
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressed = 0x0001;
}  // namespace

std::uint16_t EscapeKeyState(TConsoleHost& host) { return host.EscapePressed() ? kKeyPressed : 0; }

std::string FrameRateTitle(const std::string& titleText, std::int32_t frameRate) {
  return titleText + "    FPS: " + std::to_string(frameRate);
}

TMainLoop::TMainLoop(TPowerTimer& timer, TWinConsole& console, std::string titleText)
    : Timer_(timer), Console_(console), TitleText_(std::move(titleText)) {}

bool TMainLoop::Ended() {
  // The three tests in their order: down now, pressed since, finished.
  const std::uint16_t state = EscapeKeyState(Console_.Host());
  if (state & kKeyDown) return true;
  if (state & kKeyPressed) return true;
  if (Finished_ && Finished_()) return true;
  return StepLimit_ && Steps_ >= *StepLimit_;
}

const std::string& TMainLoop::Title() {
  const std::int32_t rate = Timer_.FrameRate();
  if (TitleRate_ != rate) {
    Title_ = FrameRateTitle(TitleText_, rate);
    TitleRate_ = rate;
  }
  return Title_;
}

void TMainLoop::Run() {
  TNotifyEvent inner = Timer_.OnProcess();
  Timer_.SetOnProcess([this, inner](TPowerTimer& sender) {
    if (StepLimit_ && Steps_ >= *StepLimit_) return;
    ++Steps_;
    if (inner) inner(sender);
  });

  std::optional<TLoopPacer> pacer;
  if (StepClock_ && WallClock_) pacer.emplace(*WallClock_, Timer_.FPS(), MaxPasses_);
  const std::int64_t frequency = StepClock_ ? StepClock_->Frequency() : 0;
  const std::int64_t origin = StepClock_ ? StepClock_->Now() : 0;
  std::int64_t clockSteps = 0;  // the steps the step clock has moved on

  for (;;) {
    if (StepClock_) {
      clockSteps = pacer ? pacer->NextPass(clockSteps) : clockSteps + 1;
      // Absolute positions, so rounding never adds up: step k is at k / FPS s.
      StepClock_->Set(origin + MulDiv64(clockSteps, frequency, Timer_.FPS()));
    }
    ++Passes_;
    Timer_.Update();
    CrashIfAsked(Steps_);  // tests only: nothing unless built with the crash hook
    Console_.SetTitle(Title());
    for (TStepObserver* observer : Observers_) observer->AfterUpdate(Steps_);
    if (Ended()) break;
  }
}

}  // namespace vt
