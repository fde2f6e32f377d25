// The archive reader's own behaviour: creating an empty archive, the open
// modes, name lookup, the version check, a missing codec library, the
// password fallback, setters while open and streams.
#include <gtest/gtest.h>

#include "archive/ArchiveFixtures.h"
#include "archive/Xarq.h"

namespace vt {
namespace {

using test::Build;
using test::Reader;
using test::Get32;
using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

std::string Text(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(XarqReaderTest, UpdateModeCreatesAnEmptyArchive) {
  TTempDir dir;
  TXarq archive;
  // No open mode is set, so this also fixes update as the default mode, and the header bytes below
  // as the defaults of an archive object whose setters were not called.
  archive.SetFileName(dir.File("new.gfx"));
  ASSERT_EQ(archive.Open(), 0);
  EXPECT_TRUE(archive.Active());
  EXPECT_EQ(archive.ArchiveSize(), 64);
  const auto f = ReadBytes(dir.File("new.gfx"));
  ASSERT_EQ(f.size(), 64u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "XRQA");
  // Both version fields are 16 bits, low byte first: the format version at 4 and the lowest reader
  // version at 6.
  EXPECT_EQ(f[4] | (f[5] << 8), 512);
  EXPECT_EQ(f[6] | (f[7] << 8), 512);
  EXPECT_EQ(Get32(f, 8), 0u);
  EXPECT_EQ(f[20], 2);  // RC4
  EXPECT_EQ(f[21], 2);  // MD5
  EXPECT_EQ(f[22], 1);  // compressed
  std::vector<std::uint8_t> out;
  EXPECT_EQ(archive.ReadRecord("anything", out), xeNoRecord);
  EXPECT_EQ(archive.RecordCount(), 0);
}

TEST(XarqReaderTest, OpenModes) {
  TTempDir dir;
  const std::string path = Build(dir, {}, {{"a", "alpha"}});
  {
    TXarq update;
    update.SetFileName(path);
    ASSERT_EQ(update.Open(), 0);
    EXPECT_EQ(update.RecordCount(), 1);  // an existing file is read, not replaced
  }
  {
    TXarq missing;
    Reader(missing, dir.File("missing.gfx"));
    EXPECT_EQ(missing.Open(), xeCannotOpen);
    EXPECT_FALSE(missing.Active());
    // Update mode creates a missing file but not a missing folder, hence a different code from the
    // read-only case above.
    TXarq noFolder;
    noFolder.SetFileName(dir.File("nofolder/x.gfx"));
    EXPECT_EQ(noFolder.Open(), xeCannotCreate);
    EXPECT_FALSE(noFolder.Active());
  }
  // Overwrite drops the record that was just read from the same file: only the 64-byte header is
  // left.
  TXarq overwrite;
  overwrite.SetFileName(path);
  overwrite.SetOpenMode(opOverwrite);
  ASSERT_EQ(overwrite.Open(), 0);
  EXPECT_EQ(ReadBytes(path).size(), 64u);
}

TEST(XarqReaderTest, NamesIgnoreAsciiCaseAndAreCutTo31) {
  TTempDir dir;
  // Exactly 31 letters, the longest name an entry can hold, so it is stored whole and any longer
  // name sought is cut down to it.
  const std::string longName(31, 'L');
  const std::string path =
      Build(dir, {}, {{"Planet_Hit2.JPG", "one"}, {"\xC4x", "two"}, {longName, "three"}, {"dup", "four"}});
  TXarq archive;
    Reader(archive, path);
  ASSERT_EQ(archive.Open(), 0);
  struct Case {
    std::string name;
    int index;
  };
  // Indexes follow the order of building. Bytes C4 and E4 differ by 0x20 like a letter's two cases
  // but are not ASCII, so they stay different, while the x after C4 still matches X. Cutting
  // happens before comparing: 31 letters plus a question mark find record 2, but 30 letters do
  // not, since a mere prefix is no match.
  const Case cases[] = {
      {"Planet_Hit2.JPG", 0}, {"planet_hit2.jpg", 0},   {"PLANET_HIT2.JPG", 0}, {"planet-hit2.jpg", xeNoRecord},
      {"\xC4x", 1},           {"\xE4x", xeNoRecord},    {"\xC4X", 1},           {longName + "-and-more", 2},
      {std::string(31, 'l') + "?", 2}, {std::string(30, 'L'), xeNoRecord}, {"", xeNoRecord}, {"missing", xeNoRecord},
  };
  for (const Case& c : cases) EXPECT_EQ(archive.FindRecord(c.name), c.index) << c.name;
  std::vector<std::uint8_t> out;
  EXPECT_EQ(archive.ReadRecord(longName + "xyz", out), 0);
  EXPECT_EQ(Text(out), "three");
  EXPECT_EQ(archive.ReadRecord("nothere", out), xeNoRecord);
  EXPECT_EQ(Text(out), "three");  // untouched on failure
}

TEST(XarqReaderTest, NewerMinimumVersionIsRefused) {
  TTempDir dir;
  const std::string path = Build(dir, {}, {{"a", "alpha"}});
  auto f = ReadBytes(path);
  // 513 is 0x0201, stored as bytes 1 and 2: one above the 512 that the builder writes and the
  // reader accepts.
  f[6] = 513 & 0xFF;
  f[7] = 513 >> 8;
  WriteBytes(path, f);
  TXarq archive;
    Reader(archive, path);
  EXPECT_EQ(archive.Open(), xeVersion);
  EXPECT_FALSE(archive.Active());
  EXPECT_EQ(archive.RecordCount(), 0);
}

TEST(XarqReaderTest, MissingCodecLibraryGivesMinus2) {
  TTempDir dir;
  const std::string path = Build(dir, {"--cipher", "none", "--hash", "none", "--encoding", "plain"}, {{"a", "alpha"}});
  // The codec library is shared by the whole process and an earlier test may have loaded it, so it
  // is freed before the name changes; otherwise Open could go on using the loaded one.
  FreeCodecLibrary();
  SetCodecLibraryName("NoSuchCodec.dll");
  TXarq archive;
    Reader(archive, path);
  EXPECT_EQ(archive.Open(), xeNoCodecLibrary);
  EXPECT_FALSE(archive.Active());
  std::vector<std::uint8_t> out;
  // The archive is still closed, so the read tries to open it again and returns the code of that
  // failed attempt.
  EXPECT_EQ(archive.ReadRecord("a", out), xeNoCodecLibrary);
  EXPECT_FALSE(CodecLibraryLoaded());
  // The name must be put back for later tests in the same process too. The checks above are EXPECT
  // and not ASSERT, so this line is reached even when one of them fails.
  SetCodecLibraryName("CorvaneEx.dll");
  // With the library back, the same archive (no cipher, digest or
  // compression) gives its bytes as stored.
  EXPECT_EQ(archive.ReadRecord("a", out), 0);
  EXPECT_EQ(Text(out), "alpha");
  EXPECT_TRUE(CodecLibraryLoaded());
}

TEST(XarqReaderTest, EmptyPasswordUsesTheFallbackKeyText) {
  TTempDir dir;
  // The last argument is an empty password, so the builder derives the key from its own fallback
  // text.
  const std::string path = Build(dir, {"--cipher", "blowfish"}, {{"a", "secret content"}}, "");
  struct Case {
    std::string password, fallback;
    bool readable;
  };
  // An empty password with the right fallback and that same text given as the password lead to one
  // key. A password that is merely close is not empty, so the fallback does not step in and the
  // read fails.
  const Case cases[] = {
      {"", "wistrel", true}, {"wistrel", "wistrel", true}, {"", "other", false}, {"wistre", "wistrel", false}};
  for (const Case& c : cases) {
    TXarq archive;
    Reader(archive, path, c.password);
    EXPECT_EQ(archive.FallbackKey(), "wistrel");
    archive.SetFallbackKey(c.fallback);
    std::vector<std::uint8_t> out;
    const int result = archive.ReadRecord("a", out);
    // Only success or failure is compared, not a particular error code for a wrong key.
    EXPECT_EQ(result == 0, c.readable) << c.password << "/" << c.fallback << " -> " << result;
    if (c.readable) {
      EXPECT_EQ(Text(out), "secret content");
    }
  }
}

TEST(XarqReaderTest, SettersAreIgnoredWhileActiveAndTheFileDecides) {
  TTempDir dir;
  const std::string path = Build(dir, {"--cipher", "rc4", "--hash", "md5", "--signature", "7"}, {{"a", "alpha"}});
  TXarq archive;
    Reader(archive, path);
  // Before Open a setter takes effect, but only until the file's header replaces the value with
  // RC4.
  archive.SetCipherType(ciTwofish);
  EXPECT_EQ(archive.CipherType(), ciTwofish);
  ASSERT_EQ(archive.Open(), 0);
  EXPECT_EQ(archive.CipherType(), ciRC4);
  archive.SetCipherById(0);
  archive.SetHashType(haNone);
  archive.SetEncodeType(enPlain);
  archive.SetSignature(99);
  EXPECT_EQ(archive.CipherType(), ciRC4);
  EXPECT_EQ(archive.HashType(), haMD5);
  EXPECT_EQ(archive.EncodeType(), enCompressed);
  EXPECT_EQ(archive.Signature(), 7u);

  // A file name changed while open is used by the next read.
  const std::string second = Build(dir, {"--cipher", "none"}, {{"b", "beta"}});
  archive.SetFileName(second);
  std::vector<std::uint8_t> out;
  EXPECT_EQ(archive.ReadRecord("b", out), 0);
  EXPECT_EQ(Text(out), "beta");
  // The cipher changed from RC4 to none, so the read took the second file's header and not just
  // its record.
  EXPECT_EQ(archive.CipherType(), ciNone);
}

// Reports half of the bytes as written, 2 for the 5 of alpha, so that the reader meets a short
// write.
class ShortStream : public TStream {
 public:
  std::int64_t Write(std::span<const std::uint8_t> bytes) override {
    return static_cast<std::int64_t>(bytes.size()) / 2;
  }
};

TEST(XarqReaderTest, RecordIntoStreamAndAsDataBlock) {
  TTempDir dir;
  const std::string path = Build(dir, {}, {{"a", "alpha"}});
  TXarq archive;
    Reader(archive, path);
  // Not opened first: the read opens the archive itself.
  TMemoryStream stream;
  const std::uint8_t prefix[] = {'<', '<', '<'};
  stream.Write(prefix);
  // Writing starts at the stream's current position and not at its end: the first < stays, alpha
  // covers the other two and extends the data to 6 bytes, where the position then stands.
  stream.SetPosition(1);
  ASSERT_EQ(archive.ReadRecord("A", stream), 0);
  EXPECT_TRUE(archive.Active());
  EXPECT_EQ(Text(stream.Data()), "<alpha");
  EXPECT_EQ(stream.Position(), 6);

  ShortStream shortStream;
  EXPECT_EQ(archive.ReadRecord("a", shortStream), xeWriteFailed);

  std::unique_ptr<std::uint8_t[]> data;
  // A size no record can have, so the check after the failed call shows that the output was left
  // alone.
  std::int32_t size = -1;
  EXPECT_EQ(archive.ReadRecordData("x", data, size), xeNoRecord);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, -1);
  ASSERT_EQ(archive.ReadRecordData("a", data, size), 0);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), 5), "alpha");
}

}  // namespace
}  // namespace vt
