// A wall clock for pacing tests: it moves only when slept on or told to
// (the cost of a render), and each sleep wakes late by an amount drawn below
// a bound, as the sleeps of a busy machine do. It counts its sleeps, so a
// test sees that a loop waited instead of spinning.
#pragma once

#include <cstdint>
#include <random>

#include "platform/Clock.h"

namespace vt::test {

class TLateClock final : public TClock {
 public:
  // Sleeps wake 0 .. maxLate - 1 counts late (nanoseconds), in a sequence
  // fixed by the seed; maxLate 0: on time.
  explicit TLateClock(std::int64_t maxLate, std::uint32_t seed = 1) : MaxLate_(maxLate), Random_(seed) {}

  std::int64_t Frequency() const override { return 1'000'000'000; }
  std::int64_t Counter() override { return Now_; }
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(Now_ / 1'000'000); }
  void SleepUntil(std::int64_t counter) override {
    ++Sleeps_;
    if (counter <= Now_) return;
    Now_ = counter;
    if (MaxLate_ > 0) Now_ += std::uniform_int_distribution<std::int64_t>(0, MaxLate_ - 1)(Random_);
  }

  void Advance(std::int64_t counts) { Now_ += counts; }
  std::int64_t Now() const { return Now_; }
  std::int64_t Sleeps() const { return Sleeps_; }

 private:
  std::int64_t MaxLate_;
  std::mt19937 Random_;
  std::int64_t Now_ = 0;
  std::int64_t Sleeps_ = 0;
};

}  // namespace vt::test
