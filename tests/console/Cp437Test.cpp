// The code page table checked against two independent sources: glibc's
// IBM437 converter for the printable range and the Unicode table of the
// console font for the control-code glyphs.
#include "console/Cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <set>
#include <vector>

namespace vt {
namespace {

// Checks the character table, its UTF-8 forms and the ANSI palette order in tests that share no
// state. Codes 0x20 to 0xFE except 0x7F go through iconv, 0x01 to 0x1F and 0x7F are looked up in a
// console font, and 0x00 and 0xFF are compared with fixed values. The UTF-8 test decodes each form
// by hand and compares it with the same table, so it leans on the first two for the table itself.
TEST(Cp437, PrintableCodesMatchTheSystemConverter) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int code = 0x20; code < 0xFF; ++code) {
    if (code == 0x7F) continue;
    char in = static_cast<char>(code);
    char32_t out = 0;
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(&out);
    // iconv moves the pointers and lowers the counts, so they start afresh for each code.
    std::size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1)) << code;
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), out) << std::hex << code;
  }
  iconv_close(cd);
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
}

TEST(Cp437, ControlCodesAreTheConsoleFontGlyphs) {
  gzFile f = gzopen("/usr/share/consolefonts/default8x16.psf.gz", "rb");
  if (!f) GTEST_SKIP() << "console-data font not installed";
  std::vector<unsigned char> data;
  unsigned char chunk[4096];
  int n;
  while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  gzclose(f);
  ASSERT_GE(data.size(), 4u);
  ASSERT_EQ(data[0], 0x36);
  ASSERT_EQ(data[1], 0x04);
  ASSERT_TRUE(data[2] & 0x02) << "no Unicode table";
  const std::size_t glyphs = (data[2] & 0x01) ? 512 : 256;
  // The Unicode table follows the 4-byte header and the bitmaps: 256 glyphs of 16 bytes put it at
  // 4100.
  std::size_t p = 4 + glyphs * data[3];
  std::vector<std::set<char32_t>> map(glyphs);
  for (std::size_t g = 0; g < glyphs && p + 1 < data.size(); ++g) {
    bool sequence = false;
    for (;;) {
      const unsigned v = data[p] | (data[p + 1] << 8);
      p += 2;
      if (v == 0xFFFF) break;
      // After 0xFFFE come combining sequences rather than single characters, so the rest of this
      // glyph's list is read but not stored.
      if (v == 0xFFFE) sequence = true;
      if (!sequence) map[g].insert(v);
    }
  }
  for (int code = 1; code < 0x80; code = code == 0x1F ? 0x7F : code + 1)
    EXPECT_TRUE(map[code].count(Cp437ToUnicode(static_cast<std::uint8_t>(code)))) << std::hex << code;
}

TEST(Cp437, Utf8FormsDecodeToTheTableAndHoldNoControls) {
  for (int code = 0; code < 256; ++code) {
    const TUtf8Char& u = Cp437Utf8(static_cast<std::uint8_t>(code));
    char32_t v = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(u.Bytes);
    // A length outside 1 to 3 leaves v at 0, which the range check below rejects.
    if (u.Length == 1) v = b[0];
    if (u.Length == 2) v = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
    if (u.Length == 3) v = ((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
    EXPECT_EQ(v, Cp437ToUnicode(static_cast<std::uint8_t>(code))) << code;
    EXPECT_TRUE(v >= 0x20 && v != 0x7F && !(v >= 0x80 && v < 0xA0)) << code;
  }
}

TEST(Cp437, PaletteInAnsiOrder) {
  // ANSI 1 is red, 4 is blue, 9 bright red: Windows numbering swaps the two.
  constexpr auto kAnsi = AnsiPalette();
  EXPECT_EQ(kAnsi[1], (TRgb{128, 0, 0}));
  EXPECT_EQ(kAnsi[4], (TRgb{0, 0, 128}));
  EXPECT_EQ(kAnsi[7], (TRgb{192, 192, 192}));
  EXPECT_EQ(kAnsi[8], (TRgb{128, 128, 128}));
  EXPECT_EQ(kAnsi[9], (TRgb{255, 0, 0}));
  EXPECT_EQ(kAnsi[14], (TRgb{0, 255, 255}));
  // Exchanging the red and blue bits turns 6 (110) into 3 (011).
  EXPECT_EQ(AnsiIndex(6), 3);  // olive -> yellow slot
}

}  // namespace
}  // namespace vt
