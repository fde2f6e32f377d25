// The fuzzers' inputs, replayed: the seed corpora of fuzz/ and the inputs
// the long fuzz runs found (regress/), each through the reader it was found
// with. The archive reader returns one of its codes and never raises; a
// picture loader raises a message or gives a picture that draws; the song
// reader raises its own error or gives a song that writes as a module.
// (The CI step 60-hardening-regress.sh replays the same files under the
// sanitizers.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "ItWriter.h"
#include "Song.h"
#include "archive/Streams.h"
#include "archive/Xarq.h"
#include "base/Exception.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"
#include "graphics/BitmapEx.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Every file of fuzz/<target>/corpus and tests/hardening/regress/<folder>.
std::vector<fs::path> Inputs(const std::string& target, const std::string& folder) {
  std::vector<fs::path> files;
  for (const fs::path& dir : {fs::path(VT_SOURCE_DIR) / "fuzz" / target / "corpus",
                             fs::path(VT_SOURCE_DIR) / "tests" / "hardening" / "regress" / folder}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzRegression, ArchiveReaderReturnsItsCodes) {
  const std::vector<fs::path> inputs = Inputs("archive", "archive");
  ASSERT_GT(inputs.size(), 20u);
  const test::TTempDir dir("regress");
  const fs::path file = dir.File("input.gfx");
  const std::vector<int> codes = {xeOk,        xeNoCodecLibrary, xeCannotOpen,     xeReadFailed, xeWriteFailed,
                                  xeNoRecord,  xeBadRecord,      xeDigestMismatch, xeVersion};
  auto known = [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
  int opened = 0, records = 0;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    fs::copy_file(input, file, fs::copy_options::overwrite_existing);
    TXarq archive;
    archive.SetFileName(file.string());
    archive.SetOpenMode(opReadOnly);
    archive.SetPassword("pw");  // the password of the seed archives
    const int open = archive.Open();
    EXPECT_TRUE(known(open)) << open;
    if (open != xeOk) continue;
    ++opened;
    std::vector<std::string> names;
    for (const TXarqRecord& r : archive.Records()) names.push_back(r.Name);
    names.push_back("not-in-the-archive");
    for (const std::string& name : names) {
      std::vector<std::uint8_t> out = {1, 2, 3};
      const int code = archive.ReadRecord(name, out);
      EXPECT_TRUE(known(code)) << name << ": " << code;
      if (code == xeOk) ++records;
      if (code != xeOk) {
        EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3})) << "a failed read changed the output";
      }
      TMemoryStream stream;
      EXPECT_EQ(archive.ReadRecord(name, stream), code) << name;
    }
  }
  // The corpus holds good archives too: the replay reaches the records.
  EXPECT_GT(opened, 5);
  EXPECT_GT(records, 5);
}

TEST(FuzzRegression, PictureLoadersRaiseOrGiveAPictureThatDraws) {
  const std::vector<fs::path> inputs = Inputs("images", "images");
  ASSERT_GT(inputs.size(), 40u);
  int loaded = 0, refused = 0;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::vector<std::uint8_t> bytes = test::ReadBytes(input);
    if (bytes.empty()) continue;
    const std::span<const std::uint8_t> file(bytes.data() + 1, bytes.size() - 1);
    TBitmapEx picture;
    try {
      switch (bytes[0] % 3) {
        case 0: picture.LoadFromBMPStream(file); break;
        case 1: picture.LoadFromTargaStream(file); break;
        default: picture.LoadFromJPEGStream(file); break;
      }
    } catch (const Exception& error) {
      EXPECT_STRNE(error.what(), "");
      ++refused;
      continue;
    }
    ++loaded;
    ASSERT_GE(picture.Width(), 0);
    ASSERT_GE(picture.Height(), 0);
    ASSERT_LE(std::int64_t{picture.Width()} * picture.Height(), std::int64_t{1} << 26);
    TBitmapEx frame(80, 50);
    picture.DrawToDC(frame, -3, -2, 0);
    picture.FlipHorizontal();
    picture.FlipVertical();
    picture.SetAlphaChannel(255);
    picture.DrawAlpha(frame, 5, 5, 0, 200);
  }
  EXPECT_GT(loaded, 10);
  EXPECT_GT(refused, 10);
}

TEST(FuzzRegression, SongReaderRaisesItsErrorOrWritesAModule) {
  const std::vector<fs::path> inputs = Inputs("song", "song");
  ASSERT_GT(inputs.size(), 100u);
  int songs = 0, errors = 0;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    TSong song;
    try {
      song = ParseSong(test::ReadText(input));
    } catch (const TSongError& error) {
      EXPECT_STRNE(error.what(), "");
      ++errors;
      continue;
    }
    ++songs;
    std::vector<TInstrumentData> instruments(song.Instruments.size());
    for (TInstrumentData& ins : instruments) ins.Sample.Pcm.assign(16, 0);
    EXPECT_GE(WriteImpulseModule(song, instruments).size(), 0xC0u);
  }
  EXPECT_GE(songs, 3);
  EXPECT_GT(errors, 10);
}

}  // namespace
}  // namespace vt
