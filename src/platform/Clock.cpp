/*
 * Serves time from one process-wide clock pointer: either the system's steady clock or a count
 * moved by hand, each deriving its millisecond ticks from the same counter that callers wait on.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "base/Numeric.h"

namespace vt {

std::int64_t TSteadyClock::Counter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::uint32_t TSteadyClock::TickCount() { return static_cast<std::uint32_t>(Counter() / 1'000'000); }

void TSteadyClock::SleepUntil(std::int64_t counter) {
  // The same epoch as Counter(); sleep_until goes on sleeping after a signal.
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(counter)));
}

std::uint32_t TVirtualClock::TickCount() {
  if (frequency_ <= 0) return static_cast<std::uint32_t>(now_);
  // Exact integer milliseconds, wrapping at 2^32.
  return static_cast<std::uint32_t>(MulDiv64(now_, 1000, frequency_));
}

void TVirtualClock::AdvanceSeconds(double seconds) {
  // Rounds to the nearest count: at 1e9 a step of 1/60 s adds 16,666,667, so sixty steps add
  // 1,000,000,020.
  now_ += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(frequency_)));
}

namespace {
TSteadyClock gSteady;
TClock* gClock = &gSteady;
}  // namespace

TClock& SystemClock() { return *gClock; }
// The pointer is borrowed, so the clock must outlive its use here.
void SetSystemClock(TClock* clock) { gClock = clock ? clock : &gSteady; }

}  // namespace vt
