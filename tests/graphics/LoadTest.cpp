// Choosing the loader: by extension for files (through the file-name
// mapping), by kind for streams, and picture records of the archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive/CorvaneEx.h"
#include "archive/Xarq.h"
#include "archive/XarqWriter.h"
#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/ImageBytes.h"

namespace vt {
namespace {

using namespace test;

// Checks which decoder TBitmapEx picks for a file name, a stream kind or an archive record, and
// what a failed load leaves behind. MessageOf turns a raised exception into its text, so one
// comparison covers both the failure and its wording. Most bitmaps start with a size that differs
// from the picture's, so the width alone tells whether a load took place.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

// A 2 x 1 top-down 32-bit TGA: red then green.
TBytes SmallTarga() { return MakeTarga(2, 2, 1, 32, 0x20, TargaPixels({kRed, kGreen}, 4)); }

// Only a full stop in the last path component counts, so "dir.tga/file" has no extension, and only
// the last one does, so "a.tga.bak" is not a TGA. A name that is nothing but ".jpg" still has one.
// Whatever is not recognised falls back to ikBitmap.
TEST(DetectImageKindTest, ExtensionFromTheLastFullStopInAnyCase) {
  const std::pair<const char*, TImageKind> cases[] = {
      {"gfx\\font0.tga", ikTarga}, {"X.TGA", ikTarga},   {"a.b.Tga", ikTarga},      {"p.jpg", ikJPEG},
      {"P.JPG", ikJPEG},           {"p.jpeg", ikJPEG},   {"p.JpEg", ikJPEG},        {"a.gif", ikGIF},
      {"a.png", ikBitmap},         {"a.bmp", ikBitmap},  {"noextension", ikBitmap}, {"dir.tga/file", ikBitmap},
      {"a.tga.bak", ikBitmap},     {"", ikBitmap},       {".jpg", ikJPEG},          {"a.jpe", ikBitmap},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(TBitmapEx::DetectImageKind(name), kind) << name;
}

TEST(LoadFromFileTest, ExtensionChoosesTheLoaderAndNamesMapLikeTheShowWritesThem) {
  TTempDir dir;
  std::filesystem::create_directory(dir.File("Gfx"));
  WritePpm(dir.File("in.ppm"), 8, 4, TBytes(8 * 4 * 3, 90));
  ASSERT_EQ(std::system(("cjpeg -outfile '" + dir.File("Gfx/pic.JPG") + "' '" + dir.File("in.ppm") + "'").c_str()), 0);
  // The same JPEG bytes under three names, so that a different outcome can only come from the
  // extension.
  std::filesystem::copy_file(dir.File("Gfx/pic.JPG"), dir.File("Gfx/pic.jpeg"));
  std::filesystem::copy_file(dir.File("Gfx/pic.JPG"), dir.File("Gfx/pic.png"));
  WriteBytes(dir.File("Gfx/Font0A.tga"), SmallTarga());
  WriteBytes(dir.File("Gfx/picture.bmp"), MakeBmp(1, 1, 24, {{1, 2, 3}}, false));

  for (const char* name : {"Gfx/pic.JPG", "Gfx/pic.jpeg"}) {
    TBitmapEx b;
    b.LoadFromFileAs(dir.File(name), ikAuto);
    EXPECT_EQ(b.Width(), 8) << name;
    EXPECT_EQ(b.PixelFormat(), pf24bit);
  }
  TBitmapEx png;  // a .png goes to the BMP loader, which rejects JPEG bytes
  EXPECT_EQ(MessageOf([&] { png.LoadFromFileAs(dir.File("Gfx/pic.png"), ikAuto); }), "Bitmap image is not valid");

  TBitmapEx tga;  // backslashes and another letter case name the same file
  tga.LoadFromFileAs(dir.Path() + "\\gfx\\font0A.tga", ikAuto);
  // Green is the second pixel of SmallTarga, so this also shows that the pixels were read in
  // order.
  EXPECT_EQ(tga.GetPixel(1, 0), kGreen);
  TBitmapEx bmp;
  bmp.LoadFromFileAs(dir.File("Gfx/PICTURE.BMP"), ikAuto);
  EXPECT_EQ(bmp.Width(), 1);
  TBitmapEx forced;  // an explicit kind wins over the extension
  // This is the file that failed above under ikAuto.
  forced.LoadFromFileAs(dir.File("Gfx/pic.png"), ikJPEG);
  EXPECT_EQ(forced.Width(), 8);

  TBitmapEx missing(1, 1);
  // The message carries the name as it was asked for, with the system's reason after it.
  EXPECT_EQ(MessageOf([&] { missing.LoadFromFileAs(dir.File("Gfx/none.tga"), ikAuto); }),
            "Cannot open file \"" + dir.File("Gfx/none.tga") + "\". No such file or directory");
  EXPECT_THROW(missing.LoadFromFileAs(dir.File("Gfx/none.jpg"), ikAuto), Exception);
  EXPECT_THROW(missing.LoadFromFileAs(dir.File("Gfx/none.bmp"), ikAuto), Exception);
}

// An existing GIF leaves size and pixels untouched without an error, while a missing one raises;
// the second half is what shows that the file is really opened.
TEST(LoadFromFileTest, GifFilesAreOpenedButNotLoaded) {
  TTempDir dir;
  WriteBytes(dir.File("a.gif"), {'G', 'I', 'F', '8', '9', 'a'});
  TBitmapEx b(2, 2);
  b.Fill(0x01020304u);
  b.LoadFromFileAs(dir.File("a.gif"), ikAuto);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.GetPixel(1, 1), 0x01020304u);
  EXPECT_THROW(b.LoadFromFileAs(dir.File("b.gif"), ikAuto), Exception);
}

TEST(LoadFromStreamTest, KindChoosesTheLoader) {
  TBitmapEx b(1, 1);
  // A stream has no name to take an extension from, so ikAuto cannot be resolved here.
  EXPECT_EQ(MessageOf([&] { b.LoadFromStreamAs(SmallTarga(), ikAuto); }), "Could not autodetect bitmap type!");
  b.LoadFromStreamAs(SmallTarga(), ikGIF);  // nothing happens
  EXPECT_EQ(b.Width(), 1);
  b.LoadFromStreamAs(SmallTarga(), ikTarga);
  EXPECT_EQ(b.Width(), 2);
  // One row of 3 pixels at 3 bytes each, which MakeBmp pads to 12.
  b.LoadFromStreamAs(MakeBmp(3, 1, 24, {TBytes(9, 7)}, false), static_cast<TImageKind>(9));  // unknown: BMP
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(MessageOf([&] { b.LoadFromStreamAs(SmallTarga(), ikBitmap); }), "Bitmap image is not valid");
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the error
  // number open.
  EXPECT_EQ(MessageOf([&] { b.LoadFromStreamAs(SmallTarga(), ikJPEG); }).rfind("JPEG error #", 0), 0u);
}

TEST(LoadFromPictureRecordTest, FirstByteIsTheKindAndFailuresGiveMinusFive) {
  TBytes tga = SmallTarga();
  // A record is one kind byte followed by the plain picture file.
  tga.insert(tga.begin(), ikTarga);
  TBitmapEx b(5, 5);
  EXPECT_EQ(b.LoadFromPictureRecord(tga), 0);
  EXPECT_EQ(b.Width(), 2);
  // Both a kind that cannot be loaded and data that its loader rejects must come back as the
  // return value -5 rather than as an exception, with the bitmap still 5 wide.
  const std::pair<const char*, TBytes> failures[] = {
      {"empty record", {}}, {"kind only", {ikTarga}}, {"auto kind", {ikAuto, 1, 2}}, {"bad BMP", {ikBitmap, 'B'}}};
  for (const auto& [name, record] : failures) {
    TBitmapEx c(5, 5);
    EXPECT_EQ(c.LoadFromPictureRecord(record), -5) << name;
    EXPECT_EQ(c.Width(), 5) << name;
  }
  TBitmapEx gif(4, 4);  // a GIF record loads nothing but succeeds
  EXPECT_EQ(gif.LoadFromPictureRecord(TBytes{ikGIF, 1, 2, 3}), 0);
  EXPECT_EQ(gif.Width(), 4);
}

TEST(LoadFromArchiveTest, ReadsPictureRecordsAndReportsMissingOnesWithMinusFive) {
  // The codec library is named before the writer and the reader are used, as the archive is
  // written with a cipher and compression.
  SetCodecLibraryName(std::string(VT_SHOW_DIR) + "/libCorvaneEx.so");
  TTempDir dir;
  TBytes record = SmallTarga();
  record.insert(record.begin(), ikTarga);
  {
    TXarqWriter writer(TXarqBuildSettings{0, ciBlowfish, haCRC32, enCompressed, "pictures", "wistrel"});
    writer.Add("planethit2.jpg", record);
    // Three bytes after the kind are far less than the 18-byte TGA header, so the record is found
    // but cannot be decoded.
    writer.Add("broken.tga", {ikTarga, 0, 0, 7});
    writer.Save(dir.File("pictures.gfx"));
  }
  TXarq archive;
  // Open takes no arguments, so file name, mode, signature and password have to be set before it.
  archive.SetFileName(dir.File("pictures.gfx"));
  archive.SetOpenMode(opReadOnly);
  archive.SetSignature(0);
  archive.SetPassword("pictures");
  ASSERT_EQ(archive.Open(), 0);

  TBitmapEx b(3, 3);
  // The fill makes a partly overwritten bitmap visible even where its size stays the same.
  b.Fill(0x55555555u);
  EXPECT_EQ(b.LoadFromArchive(archive, "missing.jpg"), -5);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.GetPixel(2, 2), 0x55555555u);
  EXPECT_EQ(b.LoadFromArchive(archive, "broken.tga"), -5);
  EXPECT_EQ(b.GetPixel(2, 2), 0x55555555u);
  // The record is named .jpg but holds a TGA, so success here also proves that the kind byte, not
  // the name, chooses the loader.
  EXPECT_EQ(b.LoadFromArchive(archive, "PlanetHit2.JPG"), 0);  // record names ignore case
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.GetPixel(0, 0), kRed);
}

}  // namespace
}  // namespace vt
