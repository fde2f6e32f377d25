// Strict UTF-8 reading after the Unicode recommendation for replacing
// ill-formed sequences (the "maximal subpart" rule).
#include "console/Utf8Text.h"

#include <cstdint>

namespace vt {

TUtf8Step ReadUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t b0 = byte(at);
  if (b0 < 0x80) return {b0, 1, true};
  int more = 0;
  char32_t code = 0;
  // The range the second byte must lie in: it rules out overlong forms,
  // surrogates and code points past U+10FFFF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    code = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    code = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacementChar, 1, false};
  }
  std::size_t length = 1;
  for (int i = 0; i < more; ++i, lo = 0x80, hi = 0xBF) {
    if (at + length >= text.size()) return {kReplacementChar, length, false};
    const std::uint8_t b = byte(at + length);
    if (b < lo || b > hi) return {kReplacementChar, length, false};
    code = (code << 6) | (b & 0x3F);
    ++length;
  }
  return {code, length, true};
}

void AppendTerminalText(std::string_view text, std::string& out) {
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Step step = ReadUtf8(text, at);
    if (!step.Valid) {
      out.append(kReplacementUtf8);
    } else if (!IsControl(step.Code)) {
      out.append(text.substr(at, step.Length));
    }
    at += step.Length;
  }
}

}  // namespace vt
