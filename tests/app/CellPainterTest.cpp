// The console fonts, the cell painter and PNG output: the pictures' font is
// code page 437 in 8 by 8 cells, glyph bits and palette colours land on the
// right pixels, and a written PNG reads back.
#include "console/recording/CellPainter.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>

#include <array>
#include <bitset>
#include <numeric>

#include "base/Exception.h"
#include "common/TestFolders.h"
#include "console/Cp437.h"

namespace vt {
namespace {

std::array<std::uint8_t, 3> Pixel(const TRgbImage& image, int x, int y) {
  const std::uint8_t* p = image.Row(y) + x * 3;
  return {p[0], p[1], p[2]};
}
std::array<std::uint8_t, 3> Rgb(TColor c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}

TEST(PsfFont, LoadsAConsoleFontAndRejectsOtherBytes) {
  const TPsfFont font = TPsfFont::LoadFromFile("/usr/share/consolefonts/default8x16.psf.gz");
  EXPECT_EQ(font.Height(), 16);
  EXPECT_EQ(font.GlyphCount(), 256);
  // Full block (0xDB) is solid; space is empty.
  for (std::uint8_t row : font.Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
  for (std::uint8_t row : font.Glyph(' ')) EXPECT_EQ(row, 0x00);

  const std::uint8_t notPsf[] = {0x1f, 0x8b, 0, 16};
  EXPECT_THROW(TPsfFont::FromBytes(notPsf, "x"), Exception);
  std::vector<std::uint8_t> truncated = {0x36, 0x04, 0, 16};
  truncated.resize(4 + 255 * 16);  // one glyph short
  EXPECT_THROW(TPsfFont::FromBytes(truncated, "x"), Exception);
  EXPECT_THROW(TPsfFont::LoadFromFile("/nonexistent/font.psf.gz"), Exception);
}

// The code of `unicode` in the glibc converter's table of a code page, or -1.
int CodeIn(const char* codePage, char32_t unicode) {
  iconv_t cd = iconv_open("UTF-32LE", codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -2;
  int found = -1;
  for (int code = 0x20; code < 0x100 && found < 0; ++code) {
    char in = static_cast<char>(code);
    char32_t out = 0;
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) && out == unicode) found = code;
  }
  iconv_close(cd);
  return found;
}

int Ink(std::span<const std::uint8_t> glyph) {
  return std::accumulate(glyph.begin(), glyph.end(), 0, [](int n, std::uint8_t row) {
    return n + static_cast<int>(std::bitset<8>(row).count());
  });
}

TEST(PsfFont, PictureFontIsCodePage437InSquareCells) {
  const TPsfFont font = TPsfFont::LoadPictureFont();
  ASSERT_EQ(font.Height(), 8);
  ASSERT_EQ(font.GlyphCount(), 256);
  // Every printable code draws its code page 437 character: the glyph the
  // 865 font has for that character, or the 850 font where 865 lacks it.
  const TPsfFont cp865 = TPsfFont::LoadFromFile(TPsfFont::kPicturePath);
  const TPsfFont cp850 = TPsfFont::LoadFromFile(TPsfFont::kPictureSiblingPath);
  int borrowed = 0;
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const int in865 = CodeIn("IBM865", unicode);
    const int in850 = in865 < 0 ? CodeIn("IBM850", unicode) : -1;
    ASSERT_TRUE(in865 >= 0 || in850 >= 0) << std::hex << code;
    const auto want = in865 >= 0 ? cp865.Glyph(in865) : cp850.Glyph(in850);
    EXPECT_TRUE(std::ranges::equal(font.Glyph(code), want)) << std::hex << code;
    borrowed += in865 < 0;
  }
  EXPECT_EQ(borrowed, 3);
  // The control codes keep the 865 font's symbols (the same in both pages).
  for (int code = 1; code < 0x80; code = code == 0x1F ? 0x7F : code + 1) {
    EXPECT_TRUE(std::ranges::equal(font.Glyph(code), cp865.Glyph(code))) << std::hex << code;
  }
  // The shapes the show's pictures are made of: blocks, halves and shades.
  for (std::uint8_t row : font.Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(font.Glyph(0xDF)[y], y < 4 ? 0xFF : 0x00) << y;  // upper half
    EXPECT_EQ(font.Glyph(0xDC)[y], y < 4 ? 0x00 : 0xFF) << y;  // lower half
  }
  EXPECT_EQ(Ink(font.Glyph(' ')), 0);
  EXPECT_LT(Ink(font.Glyph(0xB0)), Ink(font.Glyph(0xB1)));
  EXPECT_LT(Ink(font.Glyph(0xB1)), Ink(font.Glyph(0xB2)));
  EXPECT_LT(Ink(font.Glyph(0xB2)), 64);
}

// A 2-row font with a known pattern: row 0 = 0x80 (leftmost pixel), row 1 =
// 0x01; space is blank and glyph 0 solid (it must never be drawn).
TPsfFont TinyFont() {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0, 2};
  for (int g = 0; g < 256; ++g) {
    bytes.push_back(g == 0 ? 0xFF : g == ' ' ? 0x00 : 0x80);
    bytes.push_back(g == 0 ? 0xFF : g == ' ' ? 0x00 : 0x01);
  }
  return TPsfFont::FromBytes(bytes, "tiny");
}

TEST(CellPainter, DrawsGlyphBitsInTheAttributeColours) {
  const TPsfFont font = TinyFont();
  const TCellPainter painter(font);
  // Two cells: 'A' white on navy (0x1F), then character 0 yellow on maroon (0x4E).
  const TConsoleCell cells[] = {{'A', 0, 0x1F}, {0, 0, 0x4E}};
  const TRgbImage image = painter.Paint(cells, 2, 1);
  ASSERT_EQ(image.Width, 16);
  ASSERT_EQ(image.Height, 2);
  EXPECT_EQ(Pixel(image, 0, 0), Rgb(clWhite));
  EXPECT_EQ(Pixel(image, 1, 0), Rgb(clNavy));
  EXPECT_EQ(Pixel(image, 7, 1), Rgb(clWhite));
  EXPECT_EQ(Pixel(image, 6, 1), Rgb(clNavy));
  for (int x = 8; x < 16; ++x) {
    EXPECT_EQ(Pixel(image, x, 0), Rgb(clMaroon)) << x;  // character 0 shows as a space
  }
}

TEST(CellPainter, PaletteIsTheConsolesExactColours) {
  for (int i = 0; i < 16; ++i) {
    const TRgb& want = kConsolePalette[static_cast<std::size_t>(i)];
    EXPECT_EQ(Rgb(StandardConsolePalette()[static_cast<std::size_t>(i)]),
              (std::array<std::uint8_t, 3>{want.R, want.G, want.B}))
        << "colour " << i;
  }
}

TEST(CellPainter, ClipsAtThePictureEdges) {
  const TPsfFont font = TinyFont();
  const TCellPainter painter(font);
  const TConsoleCell cells[] = {{'A', 0, 0x0F}, {'B', 0, 0x0F}};
  TRgbImage image(10, 3);
  painter.Paint(cells, 2, 1, image, -7, 2);  // first cell mostly off the left, both cut at the bottom
  EXPECT_EQ(Pixel(image, 0, 2), Rgb(clBlack));  // column 7 of row 0 is clear
  EXPECT_EQ(Pixel(image, 1, 2), Rgb(clWhite));  // 'B' starts at x = 1
  EXPECT_EQ(Pixel(image, 0, 0), Rgb(clBlack));  // untouched rows stay as they were
}

TEST(CellPainter, WritesAPngThatReadsBack) {
  const TPsfFont font = TPsfFont::LoadPictureFont();
  const TCellPainter painter(font);
  std::vector<TConsoleCell> cells;
  for (int i = 0; i < 256; ++i) cells.push_back({static_cast<std::uint8_t>(i), 0, static_cast<std::uint16_t>(i)});
  const TRgbImage image = painter.Paint(cells, 32, 8);
  const test::TTempDir dir("painter");
  const std::string path = dir.File("cells.png");
  WritePng(path, image);

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
  read.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(static_cast<int>(read.width), 256);
  EXPECT_EQ(static_cast<int>(read.height), 64);
  EXPECT_EQ(pixels, image.Pixels);

  EXPECT_THROW(WritePng("/nonexistent/dir/x.png", image), Exception);
}

}  // namespace
}  // namespace vt
