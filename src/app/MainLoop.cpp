// The main loop and its pacing.
#include "app/MainLoop.h"

#include <chrono>
#include <thread>

#include "app/CrashHook.h"
#include "base/Numeric.h"

namespace vt {

namespace {
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressed = 0x0001;

// Sleeps until the next pass is due; falls back into step when a pass took
// longer than its share instead of rushing to catch up.
class TLoopPacer {
 public:
  explicit TLoopPacer(std::int32_t passesPerSecond)
      : Interval_(std::chrono::nanoseconds(1'000'000'000 / passesPerSecond)),
        Next_(std::chrono::steady_clock::now() + Interval_) {}
  void Wait() {
    const auto now = std::chrono::steady_clock::now();
    if (Next_ > now) {
      std::this_thread::sleep_until(Next_);
      Next_ += Interval_;
    } else {
      Next_ = now + Interval_;
    }
  }

 private:
  std::chrono::nanoseconds Interval_;
  std::chrono::steady_clock::time_point Next_;
};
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
  if (MaxPasses_ && !StepClock_) pacer.emplace(*MaxPasses_);
  const std::int64_t frequency = StepClock_ ? StepClock_->Frequency() : 0;
  const std::int64_t origin = StepClock_ ? StepClock_->Now() : 0;

  for (;;) {
    if (StepClock_) {
      // Absolute positions, so rounding never adds up: pass k is at k / FPS s.
      const std::int64_t at = MulDiv64(Passes_ + 1, frequency, Timer_.FPS());
      StepClock_->Set(origin + static_cast<std::int64_t>(at));
    }
    ++Passes_;
    Timer_.Update();
    CrashIfAsked(Steps_);  // tests only: nothing unless built with the crash hook
    Console_.SetTitle(Title());
    for (TStepObserver* observer : Observers_) observer->AfterUpdate(Steps_);
    if (Ended()) break;
    if (pacer) pacer->Wait();
  }
}

}  // namespace vt
