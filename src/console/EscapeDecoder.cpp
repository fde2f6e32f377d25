// Escape key detection in terminal input.
#include "console/EscapeDecoder.h"

namespace vt {

void TEscapeDecoder::Feed(std::span<const std::uint8_t> bytes, std::int64_t nowNs) {
  for (const std::uint8_t b : bytes) {
    switch (State_) {
      case TState::stGround:
        if (b == 0x1B) {
          State_ = TState::stEscape;
          EscapeAt_ = nowNs;
        }
        break;
      case TState::stEscape:
        if (nowNs - EscapeAt_ >= kTimeoutNs) {
          // The ESC stood alone for the whole timeout: it was the key.
          Pressed_ = true;
          State_ = TState::stGround;
          Feed(std::span<const std::uint8_t>(&b, 1), nowNs);
        } else if (b == '[') {
          State_ = TState::stCsi;
        } else if (b == 'O') {
          State_ = TState::stSs3;
        } else if (b == 0x1B) {
          EscapeAt_ = nowNs;  // Alt+Escape or a new start: wait again
        } else {
          State_ = TState::stGround;  // Alt combination
        }
        break;
      case TState::stCsi:
        // Parameters and intermediates run until a final byte 0x40-0x7E.
        if (b >= 0x40 && b <= 0x7E) State_ = TState::stGround;
        else if (b == 0x1B) {
          State_ = TState::stEscape;
          EscapeAt_ = nowNs;
        } else if (b < 0x20 || b > 0x3F) {
          State_ = TState::stGround;  // not a sequence after all
        }
        break;
      case TState::stSs3:
        State_ = TState::stGround;
        break;
    }
  }
}

bool TEscapeDecoder::TakeEscape(std::int64_t nowNs) {
  if (State_ == TState::stEscape && nowNs - EscapeAt_ >= kTimeoutNs) {
    State_ = TState::stGround;
    Pressed_ = true;
  }
  const bool pressed = Pressed_;
  Pressed_ = false;
  return pressed;
}

}  // namespace vt
