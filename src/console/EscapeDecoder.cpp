// Escape key and player key detection in terminal input.
#include "console/EscapeDecoder.h"

namespace vt {

namespace {
// Turns terminal bytes into key presses with a state machine that survives sequences split over
// reads. Feed passes each byte to Decode, which first settles a state that has timed out, then
// hands the byte to that state's handler. Finished keys enter a ring that TakeKey empties, while
// Escape is a separate flag that TakeEscape reads and clears. Since only silence marks a lone ESC,
// TakeEscape has to be asked again with later times even when no bytes arrive.
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::int32_t kMaxParam = 10000;  // larger parameters name no key

bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
}  // namespace

// The whole batch shares one time, so ESC and the byte after it in the same call never time out
// apart.
void TEscapeDecoder::Feed(std::span<const std::uint8_t> bytes, std::int64_t nowNs) {
  for (const std::uint8_t b : bytes) Decode(b, nowNs);
}

void TEscapeDecoder::Decode(std::uint8_t b, std::int64_t nowNs) {
  // Runs before the switch so that a late byte meets the ground state: ESC at 0 ms and [ at 40 ms
  // give Escape and then pkPrevScene, not the start of a CSI sequence.
  if (State_ != TState::stGround && nowNs - LastAt_ >= kTimeoutNs) {
    // The ESC stood alone for the whole timeout: it was the key. A sequence
    // left unfinished as long is dropped.
    if (State_ == TState::stEscape) Pressed_ = true;
    State_ = TState::stGround;
  }
  switch (State_) {
    case TState::stGround: Ground(b, nowNs); break;
    case TState::stEscape:
      LastAt_ = nowNs;
      if (b == '[') {
        State_ = TState::stCsi;
        Param_ = 0;
        FirstParam_ = true;
        Plain_ = true;
      } else if (b == 'O') {
        State_ = TState::stSs3;
      } else if (b != kEsc) {
        // The byte is used up without reaching Ground, so ESC q does not queue pkQuit.
        State_ = TState::stGround;  // Alt combination
      }  // ESC ESC: Alt+Escape or a new start; wait again
      break;
    case TState::stCsi: Csi(b, nowNs); break;
    case TState::stSs3: Ss3(b, nowNs); break;
  }
}

void TEscapeDecoder::Ground(std::uint8_t b, std::int64_t nowNs) {
  switch (b) {
    case kEsc: StartEscape(nowNs); break;
    case ' ': Push(TPlayerKey::pkPause); break;
    case 'q': Push(TPlayerKey::pkQuit); break;
    case '[': Push(TPlayerKey::pkPrevScene); break;
    case ']': Push(TPlayerKey::pkNextScene); break;
    default: break;
  }
}

void TEscapeDecoder::Csi(std::uint8_t b, std::int64_t nowNs) {
  LastAt_ = nowNs;
  if (IsFinal(b)) {
    State_ = TState::stGround;
    if (Plain_) FinishCsi(b);
  } else if (b >= '0' && b <= '9') {
    // Digits stop counting once Param_ reaches the limit, so it is at most 9999 * 10 + 9 = 99999
    // and cannot overflow.
    if (FirstParam_ && Param_ < kMaxParam) Param_ = Param_ * 10 + (b - '0');
  } else if (b == ';') {
    FirstParam_ = false;
  } else if (b >= 0x20 && b <= 0x3F) {
    Plain_ = false;  // private markers (< = > ? :) and intermediates
  } else if (b == kEsc) {
    StartEscape(nowNs);
  } else {
    State_ = TState::stGround;  // not a sequence after all
  }
}

void TEscapeDecoder::Ss3(std::uint8_t b, std::int64_t nowNs) {
  LastAt_ = nowNs;
  if (b == kEsc) {
    StartEscape(nowNs);
    return;
  }
  // The state stays and LastAt_ has moved on, so the final gets a full timeout of its own.
  if (b >= 0x20 && b <= 0x3F) return;  // a modifier digit (ESC O 5 C): wait for the final
  State_ = TState::stGround;
  if (b == 'C') Push(TPlayerKey::pkForward);
  if (b == 'D') Push(TPlayerKey::pkBack);
  if (b == 'H') Push(TPlayerKey::pkHome);
}

void TEscapeDecoder::StartEscape(std::int64_t nowNs) {
  State_ = TState::stEscape;
  LastAt_ = nowNs;
}

void TEscapeDecoder::FinishCsi(std::uint8_t final) {
  switch (final) {
    case 'C': Push(TPlayerKey::pkForward); break;
    case 'D': Push(TPlayerKey::pkBack); break;
    case 'H': Push(TPlayerKey::pkHome); break;
    case '~':
      if (Param_ == 5) Push(TPlayerKey::pkPrevScene);
      if (Param_ == 6) Push(TPlayerKey::pkNextScene);
      if (Param_ == 1 || Param_ == 7) Push(TPlayerKey::pkHome);
      break;
    default: break;
  }
}

void TEscapeDecoder::Push(TPlayerKey key) {
  if (Count_ == kQueueSize) return;
  // The ring wraps: with Head_ 14 and Count_ 3 the key goes to slot 17 % 16 = 1.
  Queue_[(Head_ + Count_) % kQueueSize] = key;
  ++Count_;
}

bool TEscapeDecoder::TakeEscape(std::int64_t nowNs) {
  if (State_ == TState::stEscape && nowNs - LastAt_ >= kTimeoutNs) {
    // Back to ground, or the next byte typed would be taken for an Alt combination.
    State_ = TState::stGround;
    Pressed_ = true;
  }
  const bool pressed = Pressed_;
  Pressed_ = false;
  return pressed;
}

TPlayerKey TEscapeDecoder::TakeKey() {
  if (Count_ == 0) return TPlayerKey::pkNone;
  const TPlayerKey key = Queue_[Head_];
  Head_ = (Head_ + 1) % kQueueSize;
  --Count_;
  return key;
}

}  // namespace vt
