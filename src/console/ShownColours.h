// Which of a terminal cell's two colours a viewer can see, by its
// character: a space shows only its background, the full block (U+2588)
// only its foreground, every other character both. Only these two: fonts
// differ, so no other glyph is taken to cover nothing or everything. The
// tests judge a terminal's screen by this rule.
#pragma once

namespace vt {

struct TShownColours {
  bool Fore = true;
  bool Back = true;
};

constexpr TShownColours ShownColours(char32_t ch) {
  if (ch == U' ') return {false, true};
  if (ch == U'\u2588') return {true, false};
  return {};
}

}  // namespace vt
