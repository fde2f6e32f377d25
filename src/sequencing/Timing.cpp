// The frame timer's measurements and its update step.
#include "sequencing/Timing.h"

#include <limits>

#include "base/Numeric.h"

namespace vt {

namespace {
constexpr std::int32_t kNoInterval = std::numeric_limits<std::int32_t>::max();
constexpr double kMaxBacklog = 8.0;

// Updates between frame-rate measurements: about one measurement a second.
// Each later true test overrides the earlier ones.
std::int32_t NextFpsInterval(std::int32_t frameRate) {
  std::int32_t interval = 19;
  if (frameRate > 20) interval = 29;
  if (frameRate > 44) interval = 59;
  if (frameRate > 65) interval = 74;
  if (frameRate > 100) interval = 200;
  if (frameRate > 250) interval = 500;
  return interval;
}
}  // namespace

TPowerTimer::TPowerTimer(TClock& clock) : Clock_(clock) {
  Frequency_ = Clock_.Frequency();
  HighRes_ = Frequency_ > 0;
  if (HighRes_) {
    LastCount_ = Clock_.Counter();
  } else {
    LastTick_ = Clock_.TickCount();
  }
  FpsTick_ = Clock_.TickCount();
}

void TPowerTimer::SetFPS(std::int32_t value) {
  if (value >= 1 && value <= 240) FPS_ = value;
}

void TPowerTimer::MeasureDelta() {
  if (HighRes_) {
    const std::int64_t now = Clock_.Counter();
    const std::int64_t diff = now - LastCount_;
    const std::int64_t delta = diff < 0 ? -diff : diff;
    LastCount_ = now;
    if (delta > 0) {
      const long double rate = static_cast<long double>(Frequency_) / static_cast<long double>(delta);
      Rate_ = Round32(static_cast<double>(rate));
    } else {
      Rate_ = kNoInterval;
    }
  } else {
    const std::uint32_t now = Clock_.TickCount();
    // The 32-bit difference taken as signed, so a wrapped tick still works.
    const auto diff = static_cast<std::int32_t>(now - LastTick_);
    const std::int64_t delta = diff < 0 ? -static_cast<std::int64_t>(diff) : diff;
    LastTick_ = now;
    if (delta > 0) {
      Rate_ = Round32(1000.0 / static_cast<double>(delta));
    } else {
      Rate_ = kNoInterval;
    }
  }
}

void TPowerTimer::MeasureFrameRate() {
  const std::uint32_t now = Clock_.TickCount();
  const std::uint32_t elapsed = now - FpsTick_;  // unsigned: wrapping is harmless
  FpsTick_ = now;
  if (elapsed > 0) {
    FrameRate_ = Round32(static_cast<double>(FrameCount_) * 1000.0 / static_cast<double>(elapsed));
  } else {
    FrameRate_ = 0;
  }
}

void TPowerTimer::Restart() {
  if (HighRes_) {
    LastCount_ = Clock_.Counter();
  } else {
    LastTick_ = Clock_.TickCount();
  }
  FpsTick_ = Clock_.TickCount();
  FrameCount_ = 0;
  Backlog_ = 0.0;
}

void TPowerTimer::Update() {
  if (!MayRender_ && !MayProcess_ && !MayRealTime_) return;

  MeasureDelta();

  ++FrameCount_;
  if (FrameCount_ > FpsInterval_) {
    MeasureFrameRate();
    FrameCount_ = 0;
    FpsInterval_ = NextFpsInterval(FrameRate_);
  }

  if (Rate_ != 0) {
    Backlog_ += static_cast<double>(FPS_) / static_cast<double>(Rate_);
  } else {
    // Two seconds or more since the previous update: exactly one step.
    Backlog_ = 1.0;
  }
  if (Backlog_ > kMaxBacklog) Backlog_ = kMaxBacklog;

  if (MayRender_ && OnRender_) OnRender_(*this);
  if (MayRealTime_ && Rate_ != 0 && OnRealTime_) {
    OnRealTime_(*this, static_cast<double>(FPS_) / static_cast<double>(Rate_));
  }
  if (MayProcess_ && OnProcess_) {
    const std::int32_t steps = Trunc32(Backlog_);
    for (std::int32_t i = 0; i < steps; ++i) OnProcess_(*this);
  }
  // Owed steps are dropped even when processing is off, never saved up.
  Backlog_ -= static_cast<double>(Trunc32(Backlog_));
}

}  // namespace vt
