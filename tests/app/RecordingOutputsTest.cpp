// What offline runs write besides the recording: WAV files (header fields
// and sample bytes, also after an interrupted run), PNGs written row by row,
// and contact sheets (layout, labels, reduced pictures, errors).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "PngRead.h"
#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "console/recording/ContactSheet.h"
#include "console/recording/WavWriter.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::TTempDir;

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(WavWriter, WritesAPcmHeaderAndLittleEndianSamples) {
  TTempDir dir;
  TWavWriter wav(dir.File("a.wav"), 44100, 2);
  const std::int16_t samples[] = {1, -2, 0x1234, -32768, 32767, 0};
  wav.Write(samples);
  wav.WriteSilence(2);
  EXPECT_EQ(wav.Frames(), 5);
  wav.Close();
  wav.Close();  // a second close does nothing

  const auto b = ReadBytes(dir.File("a.wav"));
  ASSERT_EQ(b.size(), 44u + 5 * 4);
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), 36u + 20);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(Le(b, 16, 4), 16u);
  EXPECT_EQ(Le(b, 20, 2), 1u);       // PCM
  EXPECT_EQ(Le(b, 22, 2), 2u);       // channels
  EXPECT_EQ(Le(b, 24, 4), 44100u);   // rate
  EXPECT_EQ(Le(b, 28, 4), 176400u);  // bytes per second
  EXPECT_EQ(Le(b, 32, 2), 4u);       // block align
  EXPECT_EQ(Le(b, 34, 2), 16u);      // bits
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(Le(b, 40, 4), 20u);
  const std::vector<std::uint8_t> data(b.begin() + 44, b.end());
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(WavWriter, AnUnclosedFileLeavesTheOldOneAndFailuresRaise) {
  TTempDir dir;
  test::WriteText(dir.File("cut.wav"), "the old sound");
  {
    TWavWriter wav(dir.File("cut.wav"), 22050, 1);
    wav.WriteSilence(3);
  }  // left without Close, as when the run stops with an error
  EXPECT_EQ(test::ReadText(dir.File("cut.wav")), "the old sound");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

  try {
    TWavWriter wav("/nonexistent/dir/a.wav", 44100, 2);
    FAIL() << "no error for an unwritable file";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Could not write sound file /nonexistent/dir/a.wav");
  }
  if (fs::exists("/dev/full")) {
    TWavWriter full("/dev/full", 44100, 2);
    EXPECT_THROW(full.WriteSilence(100000), Exception) << "the first failed write raises";
  }
}

TEST(PngRowWriter, RaisesWhenRowsAreMissingOrTheFileCannotBeMade) {
  TTempDir dir;
  TPngRowWriter writer(dir.File("short.png"), 2, 2);
  const std::uint8_t row[6] = {};
  writer.WriteRow(row);
  EXPECT_THROW(writer.Close(), Exception);
  EXPECT_THROW(TPngRowWriter("/nonexistent/dir/a.png", 2, 2), Exception);
  EXPECT_THROW(TPngRowWriter(dir.File("empty.png"), 0, 2), Exception);
}

std::array<std::uint8_t, 3> Pixel(const TRgbImage& image, int x, int y) {
  const std::uint8_t* p = image.Row(y) + x * 3;
  return {p[0], p[1], p[2]};
}
std::array<std::uint8_t, 3> Rgb(TColor c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}

// Two pixel rows a glyph: 'X' has only its leftmost top pixel, space none.
TPsfFont TinyFont() {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, 0, 2};
  for (int g = 0; g < 256; ++g) {
    bytes.push_back(g == 'X' ? 0x80 : 0x00);
    bytes.push_back(0x00);
  }
  return TPsfFont::FromBytes(bytes, "tiny");
}

TEST(ContactSheet, LaysOutLabelledPicturesInAGrid) {
  TTempDir dir;
  const TPsfFont font = TinyFont();
  TContactSheet sheet(font, 2, 1);
  // Five pictures of 2 by 1 cells; picture i has background colour i + 1.
  for (int i = 0; i < 5; ++i) {
    const auto bg = static_cast<std::uint16_t>((i + 1) << 4);
    const TConsoleCell cells[] = {{' ', 0, bg}, {' ', 0, bg}};
    sheet.Add(cells, 2, 1, i == 3 ? "X" : "");
  }
  ASSERT_EQ(sheet.Count(), 5u);
  EXPECT_EQ(sheet.PictureWidth(), 16);
  EXPECT_EQ(sheet.PictureHeight(), 2);
  EXPECT_EQ(sheet.TileHeight(), 4);  // a label line over the picture
  EXPECT_EQ(sheet.GridColumns(), 2);
  EXPECT_EQ(sheet.GridRows(), 3);
  sheet.Write(dir.File("sheet.png"));

  const TRgbImage image = ReadPng(dir.File("sheet.png"));
  const int gap = TContactSheet::kGap;
  ASSERT_EQ(image.Width, gap + 2 * (16 + gap));
  ASSERT_EQ(image.Height, gap + 3 * (4 + gap));
  const std::array<std::uint8_t, 3> background{0x30, 0x30, 0x30};
  const auto& palette = StandardConsolePalette();
  EXPECT_EQ(Pixel(image, 0, 0), background);
  for (int i = 0; i < 5; ++i) {
    const int x0 = gap + (i % 2) * (16 + gap);
    const int y0 = gap + (i / 2) * (4 + gap);
    // The picture below its label line, in its own colour, to its edges.
    for (const auto& [x, y] : {std::pair{0, 2}, {15, 3}}) {
      EXPECT_EQ(Pixel(image, x0 + x, y0 + y), Rgb(palette[static_cast<std::size_t>(i + 1)])) << i;
    }
    EXPECT_EQ(Pixel(image, x0 + 16, y0 + 2), background) << i;
    // The label line: black, with the glyph of 'X' in bright white.
    EXPECT_EQ(Pixel(image, x0, y0), Rgb(i == 3 ? clWhite : clBlack)) << i;
    EXPECT_EQ(Pixel(image, x0 + 1, y0), Rgb(clBlack)) << i;
  }
  // The grid's sixth place is empty.
  EXPECT_EQ(Pixel(image, gap + 16 + gap, gap + 2 * (4 + gap) + 2), background);
}

TEST(ContactSheet, ReducedPicturesAverageTheirPixelsAndLabelsKeepTheirSize) {
  TTempDir dir;
  const TPsfFont font = TinyFont();
  TContactSheet sheet(font, 4, 2);
  // 'X' in white on black: one white pixel in the top-left 2 by 2 block.
  const TConsoleCell cells[] = {{'X', 0, 0x0F}, {' ', 0, 0x0F}};
  sheet.Add(cells, 2, 1, "XX");
  EXPECT_EQ(sheet.PictureWidth(), 8);
  EXPECT_EQ(sheet.PictureHeight(), 1);
  EXPECT_EQ(sheet.GridColumns(), 1);  // no wider than the pictures there are
  sheet.Write(dir.File("small.png"));
  const TRgbImage image = ReadPng(dir.File("small.png"));
  const int gap = TContactSheet::kGap;
  ASSERT_EQ(image.Width, gap + 8 + gap);
  EXPECT_EQ(Pixel(image, gap, gap + 2), (std::array<std::uint8_t, 3>{64, 64, 64}));  // (255 + 3 * 0) / 4
  EXPECT_EQ(Pixel(image, gap + 1, gap + 2), Rgb(clBlack));
  // The label keeps the font's size and is cut to the picture's width.
  EXPECT_EQ(Pixel(image, gap, gap), Rgb(clWhite));
  EXPECT_EQ(Pixel(image, gap + 1, gap), Rgb(clBlack));
  EXPECT_EQ(Pixel(image, gap + 8, gap), (std::array<std::uint8_t, 3>{0x30, 0x30, 0x30}));
}

TEST(ContactSheet, RefusesBadLayoutsEmptySheetsAndUnwritableFiles) {
  const TPsfFont font = TinyFont();
  EXPECT_THROW(TContactSheet(font, 0, 1), Exception);
  EXPECT_THROW(TContactSheet(font, 2, 3), Exception);
  TContactSheet sheet(font, 2, 1);
  try {
    sheet.Write("/tmp/never.png");
    FAIL() << "an empty sheet was written";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "No pictures for the contact sheet /tmp/never.png");
  }
  EXPECT_FALSE(fs::exists("/tmp/never.png"));
  const TConsoleCell cells[] = {{' ', 0, 0x10}};
  sheet.Add(cells, 1, 1, "a");
  EXPECT_THROW(sheet.Write("/nonexistent/dir/sheet.png"), Exception);
}

}  // namespace
}  // namespace vt
