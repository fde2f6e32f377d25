// Finds presses of the Escape key in the bytes a terminal sends. A lone ESC
// is Escape only when no byte follows within the timeout; ESC starting a
// sequence (ESC [ ... final, ESC O x) or an Alt combination (ESC x) is not.
#pragma once

#include <cstdint>
#include <span>

namespace vt {

class TEscapeDecoder {
 public:
  static constexpr std::int64_t kTimeoutNs = 30'000'000;

  // Bytes read at time nowNs (nanoseconds of any monotonic clock).
  void Feed(std::span<const std::uint8_t> bytes, std::int64_t nowNs);
  // True once for each Escape completed by nowNs since the last call.
  bool TakeEscape(std::int64_t nowNs);

 private:
  enum class TState { stGround, stEscape, stCsi, stSs3 };
  TState State_ = TState::stGround;
  std::int64_t EscapeAt_ = 0;
  bool Pressed_ = false;
};

}  // namespace vt
