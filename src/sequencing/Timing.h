// The frame timer: renders at most one frame per update and runs the
// fixed-rate process steps the elapsed time calls for (60 a second by
// default), carrying the fraction over. It also measures updates per second
// for the console title. Time comes from a TClock, so tests and recordings
// can drive it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Clock.h"

namespace vt {

class TPowerTimer;

// Handlers run synchronously inside Update; exceptions pass through it.
using TNotifyEvent = std::function<void(TPowerTimer& Sender)>;
// Delta: the number of process steps the update is worth (FPS / Rate).
using TRealTimeEvent = std::function<void(TPowerTimer& Sender, double Delta)>;

class TPowerTimer {
 public:
  // Reads the clock now: the first Update measures the time since creation.
  explicit TPowerTimer(TClock& clock = SystemClock());
  TPowerTimer(const TPowerTimer&) = delete;
  TPowerTimer& operator=(const TPowerTimer&) = delete;

  // One pass of the main loop: at most one OnRender, then the due OnProcess
  // steps (at most eight). Does nothing while all three May* flags are off.
  void Update();
  // Counts time from now on, as if an update had just run: the next update
  // is worth only the time since this call (a pause or a seek is not
  // caught up), and the frame-rate measurement starts again; the rate last
  // measured stays.
  void Restart();

  // Process steps per second; the setter accepts 1 .. 240 and ignores the rest.
  std::int32_t FPS() const { return FPS_; }
  void SetFPS(std::int32_t value);

  bool MayProcess() const { return MayProcess_; }
  void SetMayProcess(bool value) { MayProcess_ = value; }
  bool MayRender() const { return MayRender_; }
  void SetMayRender(bool value) { MayRender_ = value; }
  bool MayRealTime() const { return MayRealTime_; }
  void SetMayRealTime(bool value) { MayRealTime_ = value; }

  const TNotifyEvent& OnRender() const { return OnRender_; }
  void SetOnRender(TNotifyEvent handler) { OnRender_ = std::move(handler); }
  const TNotifyEvent& OnProcess() const { return OnProcess_; }
  void SetOnProcess(TNotifyEvent handler) { OnProcess_ = std::move(handler); }
  const TRealTimeEvent& OnRealTime() const { return OnRealTime_; }
  void SetOnRealTime(TRealTimeEvent handler) { OnRealTime_ = std::move(handler); }
  // Stored only; the timer never calls them.
  const TNotifyEvent& OnAppIdle() const { return OnAppIdle_; }
  void SetOnAppIdle(TNotifyEvent handler) { OnAppIdle_ = std::move(handler); }
  const TNotifyEvent& OnAppActivate() const { return OnAppActivate_; }
  void SetOnAppActivate(TNotifyEvent handler) { OnAppActivate_ = std::move(handler); }
  const TNotifyEvent& OnAppDeactivate() const { return OnAppDeactivate_; }
  void SetOnAppDeactivate(TNotifyEvent handler) { OnAppDeactivate_ = std::move(handler); }

  // Last measured updates per second; 0 until the first measurement.
  std::int32_t FrameRate() const { return FrameRate_; }

  // Internal state, readable for tests and diagnostics.
  bool HighRes() const { return HighRes_; }
  std::int32_t Rate() const { return Rate_; }
  std::int32_t FrameCount() const { return FrameCount_; }
  std::int32_t FpsInterval() const { return FpsInterval_; }
  double Backlog() const { return Backlog_; }

 private:
  void MeasureDelta();
  void MeasureFrameRate();

  TClock& Clock_;
  bool HighRes_ = false;
  std::int64_t Frequency_ = 0;
  std::int64_t LastCount_ = 0;
  std::uint32_t LastTick_ = 0;
  std::uint32_t FpsTick_ = 0;
  std::int32_t Rate_ = 0;
  std::int32_t FrameCount_ = 0;
  std::int32_t FpsInterval_ = 30;
  double Backlog_ = 0.0;
  std::int32_t FrameRate_ = 0;

  std::int32_t FPS_ = 60;
  bool MayProcess_ = false;
  bool MayRender_ = false;
  bool MayRealTime_ = false;
  TNotifyEvent OnRender_;
  TNotifyEvent OnProcess_;
  TRealTimeEvent OnRealTime_;
  TNotifyEvent OnAppIdle_;
  TNotifyEvent OnAppActivate_;
  TNotifyEvent OnAppDeactivate_;
};

}  // namespace vt
