// JPEG decoding against libjpeg's own tools: pictures encoded by cjpeg
// must decode to exactly the pixels djpeg writes for them. Damaged data
// raises "JPEG error #<n>".
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// A picture with edges, gradients and noise, so every decoder stage
// (upsampling, colour conversion, IDCT rounding) shows in the result.
TBytes TestPicture(int w, int h) {
  TBytes rgb;
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 134775813u + 1;
      rgb.push_back(static_cast<std::uint8_t>(x * 255 / w));
      rgb.push_back(static_cast<std::uint8_t>(((x / 5 + y / 3) % 2) * 200 + (seed >> 28)));
      rgb.push_back(static_cast<std::uint8_t>(y * 255 / h));
    }
  return rgb;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

void ExpectSamePixels(const TBitmapEx& b, const TPnm& ref, const std::string& what) {
  ASSERT_EQ(b.Width(), ref.Width) << what;
  ASSERT_EQ(b.Height(), ref.Height) << what;
  ASSERT_EQ(b.PixelFormat(), pf24bit) << what;
  int differences = 0;
  for (int y = 0; y < ref.Height; ++y) {
    const std::uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < ref.Width; ++x) {
      const std::uint8_t* s = &ref.Data[(static_cast<std::size_t>(y) * ref.Width + x) * ref.Channels];
      const std::uint8_t r = s[0], g = s[ref.Channels == 3 ? 1 : 0], bl = s[ref.Channels == 3 ? 2 : 0];
      if (row[3 * x] != bl || row[3 * x + 1] != g || row[3 * x + 2] != r) ++differences;
    }
  }
  EXPECT_EQ(differences, 0) << what;
}

TEST(JpegTest, DecodesCjpegOutputToTheSamePixelsAsDjpeg) {
  TTempDir dir;
  WritePpm(dir.File("in.ppm"), 53, 37, TestPicture(53, 37));
  const std::pair<const char*, const char*> variants[] = {
      {"baseline", "-quality 85"},           {"progressive", "-quality 60 -progressive"},
      {"grey", "-grayscale -quality 90"},    {"4:4:4 optimised", "-sample 1x1 -optimize -quality 95"},
      {"restart markers", "-restart 1 -quality 75"},
  };
  for (const auto& [name, options] : variants) {
    const std::string jpg = dir.File(std::string(name) + ".jpg"), ref = dir.File("ref.pnm");
    ASSERT_EQ(Shell(std::string("cjpeg ") + options + " -outfile '" + jpg + "' '" + dir.File("in.ppm") + "'"), 0);
    ASSERT_EQ(Shell("djpeg -pnm -outfile '" + ref + "' '" + jpg + "'"), 0);
    TBitmapEx fromFile, fromStream;
    fromFile.LoadFromFileAs(jpg, ikAuto);
    ExpectSamePixels(fromFile, ReadPnm(ref), name);
    fromStream.LoadFromJPEGStream(ReadBytes(jpg));
    ExpectSamePixels(fromStream, ReadPnm(ref), std::string(name) + " (stream)");
  }
}

TEST(JpegTest, DamagedDataRaisesTheDecoderMessageNumber) {
  TTempDir dir;
  WritePpm(dir.File("in.ppm"), 16, 16, TestPicture(16, 16));
  ASSERT_EQ(Shell("cjpeg -outfile '" + dir.File("a.jpg") + "' '" + dir.File("in.ppm") + "'"), 0);
  const TBytes good = ReadBytes(dir.File("a.jpg"));
  ASSERT_GT(good.size(), 20u);
  // Frame header (SOF0): precision at +4, width at +7, component count at +9.
  auto damagedFrame = [&](std::size_t offset, std::uint8_t value) {
    TBytes b = good;
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
      if (b[i] == 0xFF && b[i + 1] == 0xC0) {
        b[i + offset] = value;
        if (offset == 7) b[i + 8] = value;
        break;
      }
    return b;
  };
  const std::pair<const char*, TBytes> cases[] = {
      {"empty", {}},
      {"not a JPEG", {'B', 'M', 1, 2, 3, 4}},
      {"header only", TBytes(good.begin(), good.begin() + 20)},
      {"precision 9", damagedFrame(4, 9)},
      {"zero width", damagedFrame(7, 0)},
      {"two components", damagedFrame(9, 2)},
  };
  const std::regex message("JPEG error #[0-9]+");
  for (const auto& [name, bytes] : cases) {
    TBitmapEx b(3, 3);
    try {
      b.LoadFromJPEGStream(bytes);
      ADD_FAILURE() << name << ": no exception";
    } catch (const Exception& e) {
      EXPECT_TRUE(std::regex_match(e.what(), message)) << name << ": " << e.what();
    }
    EXPECT_EQ(b.Width(), 3) << name;  // a failed decode leaves the bitmap as it was
  }
}

TEST(JpegTest, TruncatedScanDataStillGivesAWholePicture) {
  // As with libjpeg's tools, missing entropy data is a warning: the decoder
  // pads the rest of the picture.
  TTempDir dir;
  WritePpm(dir.File("in.ppm"), 64, 64, TestPicture(64, 64));
  ASSERT_EQ(Shell("cjpeg -outfile '" + dir.File("a.jpg") + "' '" + dir.File("in.ppm") + "'"), 0);
  TBytes cut = ReadBytes(dir.File("a.jpg"));
  cut.resize(cut.size() * 2 / 3);
  TBitmapEx b;
  b.LoadFromJPEGStream(cut);
  EXPECT_EQ(b.Width(), 64);
  EXPECT_EQ(b.Height(), 64);
}

}  // namespace
}  // namespace vt
