// UTF-8 text from the user's locale (a title, a program name) read
// strictly: the shortest form only, no surrogates, at most U+10FFFF. Each
// invalid sequence (the longest start of a valid one, or a single byte)
// reads as U+FFFD, the way terminals and JSON readers replace it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

inline constexpr char32_t kReplacementChar = U'\uFFFD';
// Its UTF-8 form, what an invalid sequence is written as.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct TUtf8Step {
  char32_t Code;       // the code point, or kReplacementChar
  std::size_t Length;  // bytes read, at least 1
  bool Valid;          // false when Code replaces invalid bytes
};

// The code point starting at text[at] (at < text.size()).
TUtf8Step ReadUtf8(std::string_view text, std::size_t at);

// C0 (U+0000-U+001F), DEL and C1 (U+0080-U+009F): a terminal acts on them.
constexpr bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Appends `text` as safe text for inside an escape sequence: valid UTF-8
// passes through, invalid bytes become U+FFFD and control characters are
// left out, so nothing in it can end the sequence or start another.
void AppendTerminalText(std::string_view text, std::string& out);

}  // namespace vt
