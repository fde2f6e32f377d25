// Drives a part (anything with Counter() and Process()) until its Counter
// reaches a target. A part that stops counting on the way fails the test
// with the Counter it reached, at the caller's line, instead of hanging
// until the CTest timeout: RunTo gives up after kRunToCallsPerStep Process
// calls per missing step plus kRunToMargin.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <source_location>

namespace vt::test {

// Generous: the slowest part (the opening scene) counts every second call.
inline constexpr std::int64_t kRunToCallsPerStep = 4;
inline constexpr std::int64_t kRunToMargin = 1000;

template <typename TPart>
void RunTo(TPart& part, std::int32_t target, std::source_location where = std::source_location::current()) {
  const std::int32_t from = part.Counter();
  const std::int64_t bound = kRunToCallsPerStep * std::max<std::int64_t>(0, std::int64_t{target} - from) + kRunToMargin;
  for (std::int64_t calls = 0; part.Counter() < target; ++calls) {
    if (calls == bound) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "RunTo(" << target << "): Counter stopped at " << part.Counter() << " (from " << from << ") after "
          << calls << " Process calls";
      return;
    }
    part.Process();
  }
}

}  // namespace vt::test
