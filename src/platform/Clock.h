// Time sources. The frame timer reads a high-resolution counter and a
// millisecond tick, and the main loop sleeps until a counter value; all of
// it goes through one clock object so tests and recordings can drive time
// themselves.
#pragma once

#include <cstdint>

namespace vt {

class TClock {
 public:
  virtual ~TClock() = default;
  // Counts per second of Counter(); 0 means there is no high-resolution counter.
  virtual std::int64_t Frequency() const = 0;
  // High-resolution counter, monotonic.
  virtual std::int64_t Counter() = 0;
  // Milliseconds of the same clock, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
  // Returns once Counter() has reached `counter` (at once when it has),
  // without spinning. Needs a counter (Frequency() > 0).
  virtual void SleepUntil(std::int64_t counter) = 0;
};

// std::chrono::steady_clock in nanoseconds (frequency 1e9).
class TSteadyClock final : public TClock {
 public:
  std::int64_t Frequency() const override { return 1'000'000'000; }
  std::int64_t Counter() override;
  std::uint32_t TickCount() override;
  // Sleeps the calling thread.
  void SleepUntil(std::int64_t counter) override;
};

// A clock that moves only when told: for tests and for recordings that must
// not depend on how fast the machine is.
class TVirtualClock final : public TClock {
 public:
  explicit TVirtualClock(std::int64_t frequency = 1'000'000'000, std::int64_t start = 0)
      : frequency_(frequency), now_(start) {}
  std::int64_t Frequency() const override { return frequency_; }
  std::int64_t Counter() override { return now_; }
  // Ticks are derived from the counter, so both stay in step.
  std::uint32_t TickCount() override;
  // Moves on to `counter` when that is later: sleeping takes no time.
  void SleepUntil(std::int64_t counter) override {
    if (counter > now_) now_ = counter;
  }

  void Advance(std::int64_t counts) { now_ += counts; }
  void AdvanceSeconds(double seconds);
  void Set(std::int64_t counts) { now_ = counts; }
  std::int64_t Now() const { return now_; }

 private:
  std::int64_t frequency_;
  std::int64_t now_;
};

// The clock the program reads; the steady clock unless replaced.
TClock& SystemClock();
void SetSystemClock(TClock* clock);  // nullptr restores the steady clock

}  // namespace vt
