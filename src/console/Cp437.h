// Code page 437 as the terminal shows it: every one of the 256 codes as a
// Unicode character (0x01-0x1F and 0x7F as their graphic symbols, 0x00 as a
// space, 0xFF as a no-break space) with its UTF-8 bytes, and the exact RGB
// of the sixteen console colours that the character tables assume.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <cstring>
#include <string_view>

namespace vt {

char32_t Cp437ToUnicode(std::uint8_t code);

// UTF-8 form of one code: 1 to 3 bytes.
struct TUtf8Char {
  char Bytes[3];
  std::uint8_t Length;
  std::string_view View() const { return {Bytes, Length}; }
};
extern const std::array<TUtf8Char, 256> kCp437Utf8Table;
// Inline: the encoder calls it for every cell it sends.
inline const TUtf8Char& Cp437Utf8(std::uint8_t code) { return kCp437Utf8Table[code]; }
// Writes code's UTF-8 at p as one 4-byte copy (the bytes and the length
// after them: the caller's buffer has a byte of slack); returns the end.
inline char* PutCp437(char* p, std::uint8_t code) {
  std::memcpy(p, &kCp437Utf8Table[code], sizeof(TUtf8Char));
  return p + kCp437Utf8Table[code].Length;
}

struct TRgb {
  std::uint8_t R, G, B;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

// Console colour number (bit 0 blue, bit 1 green, bit 2 red, bit 3
// intensity) -> RGB: 128 for the dark levels, 192 for silver, 255 bright.
constexpr std::array<TRgb, 16> kConsolePalette = {{
    {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

// Console colour number -> ANSI colour index 0..15 (red and blue bits swap).
constexpr std::uint8_t AnsiIndex(std::uint8_t console) {
  return static_cast<std::uint8_t>(((console & 1) << 2) | (console & 2) | ((console & 4) >> 2) |
                                   (console & 8));
}

// The palette in ANSI order (for asciicast themes and pictures indexed the
// way terminals number colours).
constexpr std::array<TRgb, 16> AnsiPalette() {
  std::array<TRgb, 16> p{};
  for (std::uint8_t c = 0; c < 16; ++c) p[AnsiIndex(c)] = kConsolePalette[c];
  return p;
}

}  // namespace vt
