// The main loop and its pacing.
#include "app/MainLoop.h"

#include <optional>

#include "app/CrashHook.h"
#include "app/PlayerMoves.h"
#include "base/Numeric.h"

namespace vt {

namespace {
constexpr std::uint16_t kKeyDown = 0x8000;
constexpr std::uint16_t kKeyPressed = 0x0001;
constexpr std::int64_t kPausePollMs = 30;  // the key poll while paused
constexpr std::int64_t kPlaceSeconds = 2;  // the title's position after a seek
}  // namespace

std::uint16_t EscapeKeyState(TConsoleHost& host) { return host.EscapePressed() ? kKeyPressed : 0; }

TMainLoop::TMainLoop(TPowerTimer& timer, TWinConsole& console, std::string titleText)
    : Timer_(timer), Console_(console), Title_(std::move(titleText)) {}

bool TMainLoop::Ended() {
  // The tests in their order: Escape down now, Escape pressed since, q, finished.
  const std::uint16_t state = EscapeKeyState(Console_.Host());
  if (state & kKeyDown) return true;
  if (state & kKeyPressed) return true;
  if (Quit_) return true;
  if (Finished_ && Finished_()) return true;
  return StepLimit_ && Steps_ >= *StepLimit_;
}

const std::string& TMainLoop::Title() {
  const std::int32_t rate = Timer_.FrameRate();
  if (!Position_ || (!Paused_ && Steps_ >= PlaceUntil_)) return Title_.Text(rate, nullptr);
  const std::int32_t fps = Timer_.FPS();
  const TTitlePlace place{Steps_ / fps, Position_->Length() / fps, Position_->SceneName(Position_->SceneAt(Steps_))};
  return Title_.Text(rate, &place);
}

void TMainLoop::StartPacing() {
  if (StepClock_ && WallClock_) Pacer_.emplace(*WallClock_, Timer_.FPS(), MaxPasses_);
  ClockOrigin_ = StepClock_ ? StepClock_->Now() : 0;
  ClockSteps_ = 0;
}

void TMainLoop::Pass() {
  if (StepClock_) {
    ClockSteps_ = Pacer_ ? Pacer_->NextPass(ClockSteps_) : ClockSteps_ + 1;
    // Absolute positions, so rounding never adds up: step k is at k / FPS s.
    StepClock_->Set(ClockOrigin_ + MulDiv64(ClockSteps_, StepClock_->Frequency(), Timer_.FPS()));
  }
  ++Passes_;
  Timer_.Update();
  CrashIfAsked(Steps_);  // tests only: nothing unless built with the crash hook
  Console_.SetTitle(Title());
  for (TStepObserver* observer : Observers_) observer->AfterUpdate(Steps_);
}

void TMainLoop::Rest() {
  TClock& clock = WallClock_ ? *WallClock_ : SystemClock();
  clock.SleepUntil(clock.Counter() + clock.Frequency() * kPausePollMs / 1000);
  const std::string& title = Title();
  if (!Title_.Changed()) return;
  // No frame is drawn to carry the title to the terminal: flush the frame
  // on screen with it.
  Console_.SetTitle(title);
  Console_.Flush();
}

void TMainLoop::SetPaused(bool paused) {
  Paused_ = paused;
  if (Position_) Position_->SetPaused(paused);
  if (paused) return;
  StartPacing();
  Timer_.Restart();
}

void TMainLoop::Seek(std::int64_t target) {
  Position_->SeekTo(target);
  Steps_ = target;
  PlaceUntil_ = target + kPlaceSeconds * Timer_.FPS();
  StartPacing();
  Timer_.Restart();
  Console_.SetTitle(Title());
  Console_.Flush();
}

void TMainLoop::TakeKeys() {
  for (TPlayerKey key = Console_.Host().TakeKey(); key != TPlayerKey::pkNone; key = Console_.Host().TakeKey()) {
    if (key == TPlayerKey::pkQuit) {
      Quit_ = true;
      return;
    }
    if (key == TPlayerKey::pkPause) {
      SetPaused(!Paused_);
    } else if (Position_) {
      if (const auto target = SeekTarget(key, Steps_, *Position_, Timer_.FPS())) Seek(*target);
    }
  }
}

void TMainLoop::Run() {
  TNotifyEvent inner = Timer_.OnProcess();
  Timer_.SetOnProcess([this, inner](TPowerTimer& sender) {
    if (StepLimit_ && Steps_ >= *StepLimit_) return;
    ++Steps_;
    if (inner) inner(sender);
  });

  StartPacing();
  for (;;) {
    if (Paused_) {
      Rest();
    } else {
      Pass();
    }
    TakeKeys();
    if (Ended()) break;
  }
}

}  // namespace vt
