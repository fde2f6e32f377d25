// Finds presses of the Escape key and the player's keys in the bytes a
// terminal sends. A lone ESC is Escape only when no byte follows within the
// timeout; ESC starting a sequence (ESC [ ... final, ESC O x) or an Alt
// combination (ESC x) is not. Keys: Space, q, [ and ] as plain bytes;
// Left and Right (ESC [ D / C and ESC O D / C, modifier parameters such as
// ESC [ 1 ; 5 C included), Page Up and Down (ESC [ 5 ~ / ESC [ 6 ~) and
// Home (ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~). Sequences may arrive split
// over reads; any other sequence is swallowed whole, and one whose next
// byte comes a timeout or more after its last is dropped and that byte
// read afresh (so Alt+[ does not eat the key after it).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/PlayerKeys.h"

namespace vt {

class TEscapeDecoder {
 public:
  static constexpr std::int64_t kTimeoutNs = 30'000'000;
  // Keys waiting beyond this many are dropped, the newest first.
  static constexpr std::size_t kQueueSize = 16;

  // Bytes read at time nowNs (nanoseconds of any monotonic clock).
  void Feed(std::span<const std::uint8_t> bytes, std::int64_t nowNs);
  // True once for each Escape completed by nowNs since the last call.
  bool TakeEscape(std::int64_t nowNs);
  // The decoded keys, oldest first; pkNone when none is waiting.
  TPlayerKey TakeKey();

 private:
  enum class TState { stGround, stEscape, stCsi, stSs3 };
  void Decode(std::uint8_t b, std::int64_t nowNs);
  void Ground(std::uint8_t b, std::int64_t nowNs);
  void Csi(std::uint8_t b, std::int64_t nowNs);
  void Ss3(std::uint8_t b, std::int64_t nowNs);
  void StartEscape(std::int64_t nowNs);
  void FinishCsi(std::uint8_t final);
  void Push(TPlayerKey key);

  TState State_ = TState::stGround;
  std::int64_t LastAt_ = 0;  // when the sequence's latest byte was read
  bool Pressed_ = false;
  // The CSI sequence so far: its first parameter, and whether it holds only
  // digits and semicolons (no private marker or intermediate byte).
  std::int32_t Param_ = 0;
  bool FirstParam_ = true;
  bool Plain_ = true;
  std::array<TPlayerKey, kQueueSize> Queue_{};
  std::size_t Head_ = 0;
  std::size_t Count_ = 0;
};

}  // namespace vt
