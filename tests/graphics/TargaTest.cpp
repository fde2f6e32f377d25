// TGA reading over tiny synthetic files: the origin and mirror bits, run-on
// packets, both depths, and every way a damaged file can fail.
#include <gtest/gtest.h>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// 3 x 2 picture in storage order: first stored row R G B, second W Y K.
const std::vector<std::uint32_t> kStored = {kRed, kGreen, kBlue, kWhite, kYellow, kBlack};

TEST(TargaTest, DescriptorBitsChooseRowOrderAndDirection) {
  struct TCase {
    std::uint8_t Descriptor;
    std::vector<std::uint32_t> Rows;  // expected bitmap, row 0 first
  };
  const TCase cases[] = {
      {0x00, {kWhite, kYellow, kBlack, kRed, kGreen, kBlue}},  // bottom-up: last stored row is row 0
      {0x20, {kRed, kGreen, kBlue, kWhite, kYellow, kBlack}},  // top-down
      {0x10, {kBlack, kYellow, kWhite, kBlue, kGreen, kRed}},  // bottom-up, right to left
      {0x30, {kBlue, kGreen, kRed, kBlack, kYellow, kWhite}},  // top-down, right to left
      {0x2F, {kRed, kGreen, kBlue, kWhite, kYellow, kBlack}},  // other bits ignored
  };
  for (const TCase& c : cases) {
    TBitmapEx b;
    b.LoadFromTargaStream(MakeTarga(2, 3, 2, 32, c.Descriptor, TargaPixels(kStored, 4)));
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(b.GetPixel(i % 3, i / 3), c.Rows[i]) << "descriptor " << int(c.Descriptor) << " pixel " << i;
  }
}

TEST(TargaTest, RunLengthPacketsRunOnIntoTheNextRow) {
  // A run of 4 pixels fills row 0 (3 wide) and the first pixel of row 1;
  // a literal packet of 2 finishes row 1.
  TBytes packets = {0x83};
  const TBytes red = TargaPixels({0x80FF0000u}, 4), lit = TargaPixels({kGreen, kBlue}, 4);
  packets.insert(packets.end(), red.begin(), red.end());
  packets.push_back(0x01);
  packets.insert(packets.end(), lit.begin(), lit.end());
  TBitmapEx b;
  b.LoadFromTargaStream(MakeTarga(10, 3, 2, 32, 0x20, packets, 5));  // 5 id bytes skipped
  const std::uint32_t expected[6] = {0x80FF0000u, 0x80FF0000u, 0x80FF0000u, 0x80FF0000u, kGreen, kBlue};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b.GetPixel(i % 3, i / 3), expected[i]) << i;

  // The same picture in one literal packet and in six runs of one.
  TBytes single = {0x05}, runs;
  const TBytes all = TargaPixels({expected, expected + 6}, 4);
  single.insert(single.end(), all.begin(), all.end());
  for (int i = 0; i < 6; ++i) {
    runs.push_back(0x80);
    runs.insert(runs.end(), all.begin() + 4 * i, all.begin() + 4 * i + 4);
  }
  for (const TBytes& p : {single, runs}) {
    TBitmapEx c;
    c.LoadFromTargaStream(MakeTarga(10, 3, 2, 32, 0x20, p));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.GetPixel(i % 3, i / 3), expected[i]);
  }
}

TEST(TargaTest, TwentyFourBitPictureStays24BitAndGetsAlphaZeroWhenConverted) {
  for (const std::uint8_t type : {2, 10}) {
    TBytes payload = TargaPixels(kStored, 3);
    if (type == 10) payload.insert(payload.begin(), 0x05);
    TBitmapEx b;
    b.LoadFromTargaStream(MakeTarga(type, 3, 2, 24, 0x20, payload));
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.BytesPerLine(), 9);
    b.SetPixelFormat(pf32bit);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.GetPixel(i % 3, i / 3), kStored[i] & 0x00FFFFFFu);
  }
}

TEST(TargaTest, DamagedFilesRaiseAndLeaveTheBitmapAsItWas) {
  const TBytes ok = TargaPixels(kStored, 4);
  TBytes shortRle = {0x85, 1, 2, 3};                  // run pixel cut short
  TBytes pastEnd = {0x86, 1, 2, 3, 4};                // 7 pixels into a 6-pixel image
  TBytes literalShort = {0x05, 1, 2, 3, 4, 5, 6, 7};  // 6 literal pixels, 2 bytes given
  TBytes huge(1 << 20, 0);                            // enough packet bytes for the size test below
  TBytes idPastEnd = MakeTarga(2, 0, 0, 32, 0, {1, 2, 3});
  idPastEnd[0] = 200;  // claims 200 identification bytes, has 3
  const std::string readError = "Stream read error";
  const std::string tooLarge = "Bitmap size out of range";
  struct TCase {
    const char* Name;
    TBytes File;
    std::string Message;
  };
  const TCase cases[] = {
      {"colour-mapped type", MakeTarga(1, 3, 2, 32, 0, ok),
       "Invalid TARGA color format (only TrueColor and RLE are supported)"},
      {"greyscale type", MakeTarga(3, 3, 2, 32, 0, ok),
       "Invalid TARGA color format (only TrueColor and RLE are supported)"},
      {"colour map present", MakeTarga(2, 3, 2, 32, 0, ok, 0, 1), "Color-mapped TARGA is not supported"},
      {"16 bits", MakeTarga(2, 3, 2, 16, 0, ok),
       "Unsupported TARGA bitdepth (only 24 and 32-bit depths are supported)"},
      {"type checked first", MakeTarga(9, 3, 2, 16, 0, ok, 0, 1),
       "Invalid TARGA color format (only TrueColor and RLE are supported)"},
      {"short header", TBytes(17, 0), readError},
      {"pixel data one byte short", MakeTarga(2, 3, 2, 32, 0, TBytes(ok.begin(), ok.end() - 1)), readError},
      {"identification past the end", idPastEnd, readError},
      {"run pixel cut short", MakeTarga(10, 3, 2, 32, 0, shortRle), readError},
      {"literal packet cut short", MakeTarga(10, 3, 2, 32, 0, literalShort), readError},
      {"no packets", MakeTarga(10, 3, 2, 32, 0, {}), readError},
      {"run past the image", MakeTarga(10, 3, 2, 32, 0, pastEnd),
       "TARGA run-length packet runs past the end of the image"},
      {"65535 x 65535 with a few bytes", MakeTarga(10, 65535, 65535, 32, 0, ok), readError},
      {"65535 x 65535 uncompressed", MakeTarga(2, 65535, 65535, 24, 0, ok), readError},
      {"5000 x 5000 with enough packets", MakeTarga(10, 5000, 5000, 24, 0, huge), tooLarge},
  };
  for (const TCase& c : cases) {
    TBitmapEx b(2, 2);
    b.Fill(0x12345678u);
    try {
      b.LoadFromTargaStream(c.File);
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.Message) << c.Name;
    }
    EXPECT_EQ(b.Width(), 2) << c.Name;
    EXPECT_EQ(b.GetPixel(1, 1), 0x12345678u) << c.Name;
  }
}

TEST(TargaTest, EmptyPictureLoadsAsZeroByZero) {
  TBitmapEx b(2, 2);
  b.LoadFromTargaStream(MakeTarga(2, 0, 5, 32, 0, {}));
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 5);
}

}  // namespace
}  // namespace vt
