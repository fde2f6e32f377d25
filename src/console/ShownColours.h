// Which of a terminal cell's two colours a viewer can see, by its
// character: a space shows only its background, the full block (U+2588)
// only its foreground, every other character both. Only these two: fonts
// differ, so no other glyph is taken to cover nothing or everything. A
// space and a full block are both one colour over the whole cell, so a
// space on a colour looks like a full block in the same colour. The
// encoder sends only what this rule shows; the tests judge a terminal's
// screen by it.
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

// Whether the character shows one colour over the whole cell.
constexpr bool IsSolid(char32_t ch) { return ch == U' ' || ch == U'\u2588'; }

}  // namespace vt
