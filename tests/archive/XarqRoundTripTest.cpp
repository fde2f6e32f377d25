// Builder then reader for every cipher, every digest and both encodings,
// with an empty record, a record of several MB and a 31-character name;
// and the stored bytes checked against the file layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "archive/ArchiveFixtures.h"
#include "archive/Xarq.h"

namespace vt {
namespace {

using test::Get32;
using test::ReadBytes;
using test::RunBuilder;
using test::TScopedEnv;
using test::TTempDir;
using test::WriteBytes;

const char* const kCipherNames[] = {"none", "3des", "rc4", "rijndael", "serpent", "twofish", "blowfish"};
const char* const kHashNames[] = {"none", "md4", "md5", "sha1", "tiger", "crc32"};
const char* const kEncodingNames[] = {"plain", "compressed"};
const std::string kLongName = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters

// The large record is the same for every combination; made once.
const std::vector<std::uint8_t>& Large() {
  static const std::vector<std::uint8_t> data = test::LargeContent(5 * 1024 * 1024 + 17);
  return data;
}

class XarqRoundTripTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(XarqRoundTripTest, BuilderOutputReadsBack) {
  const auto [cipherId, hashId, encodeId] = GetParam();
  TTempDir dir;
  const std::vector<std::uint8_t> small = {'p', 'l', 'a', 'n', 'e', 't', 0, 1, 2, 255};
  WriteBytes(dir.File("empty"), {});
  WriteBytes(dir.File("small"), small);
  WriteBytes(dir.File("large"), Large());
  const std::string archivePath = dir.File("test.gfx");
  {
    TScopedEnv password("VORTHALUNE_ARCHIVE_PASSWORD", "Round-trip pass");
    ASSERT_EQ(RunBuilder({"--cipher", kCipherNames[cipherId], "--hash", kHashNames[hashId], "--encoding",
                          kEncodingNames[encodeId], "--signature", "0x12345678", archivePath,
                          "empty.bin=" + dir.File("empty"), kLongName + "=" + dir.File("small"),
                          "Planet.JPG=" + dir.File("large")}),
              0);
  }

  TXarq archive;
  archive.SetFileName(archivePath);
  archive.SetOpenMode(opReadOnly);
  archive.SetPassword("Round-trip pass");
  ASSERT_EQ(archive.Open(), 0);
  EXPECT_TRUE(archive.Active());
  EXPECT_EQ(archive.CipherType(), IdToCipher(cipherId));
  EXPECT_EQ(archive.HashType(), IdToHash(hashId));
  EXPECT_EQ(archive.EncodeType(), IdToEncode(encodeId));
  EXPECT_EQ(archive.Signature(), 0x12345678u);
  ASSERT_EQ(archive.RecordCount(), 3);

  std::vector<std::uint8_t> out = {9, 9};
  EXPECT_EQ(archive.ReadRecord("empty.bin", out), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(archive.ReadRecord(kLongName, out), 0);
  EXPECT_EQ(out, small);
  EXPECT_EQ(archive.ReadRecord("planet.jpg", out), 0);
  EXPECT_EQ(out, Large());
  if (encodeId == 1) {
    EXPECT_LT(archive.Records()[2].StoredSize, archive.Records()[2].UnpackedSize);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCipherHashAndEncoding, XarqRoundTripTest,
                         ::testing::Combine(::testing::Range(0, 7), ::testing::Range(0, 6), ::testing::Range(0, 2)),
                         [](const auto& p) {
                           return std::string(kCipherNames[std::get<0>(p.param)]) + "_" +
                                  kHashNames[std::get<1>(p.param)] + "_" + kEncodingNames[std::get<2>(p.param)];
                         });

TEST(XarqLayoutTest, StoredBytesFollowTheLayout) {
  TTempDir dir;
  WriteBytes(dir.File("a"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  WriteBytes(dir.File("b"), {'x', 'y'});
  const std::string path = dir.File("layout.gfx");
  ASSERT_EQ(RunBuilder({"--cipher", "none", "--hash", "crc32", "--encoding", "plain", path, "Hello.txt=" + dir.File("a"),
                        "b=" + dir.File("b")}),
            0);
  const std::vector<std::uint8_t> f = ReadBytes(path);
  // Header 64 + record 1 (64 + 4 + 11) + record 2 (64 + 4 + 2) + table 2 * 64.
  ASSERT_EQ(f.size(), 64u + 79 + 70 + 128);

  // Header: signature 0, version and minimum version 512, two records,
  // ids cipher none 0, CRC32 5, plain 0; reserved bytes zero.
  EXPECT_EQ(Get32(f, 0), 0u);
  EXPECT_EQ(f[4] | (f[5] << 8), 512);
  EXPECT_EQ(f[6] | (f[7] << 8), 512);
  EXPECT_EQ(Get32(f, 8), 2u);
  EXPECT_EQ(f[20], 0);
  EXPECT_EQ(f[21], 5);
  EXPECT_EQ(f[22], 0);
  for (std::size_t i : {12, 16, 19, 23, 40, 63}) EXPECT_EQ(f[i], 0) << i;

  // The first record header, byte for byte, and its table copy.
  std::vector<std::uint8_t> header(64, 0);
  const std::string name = "Hello.txt";
  header[0] = 9;
  std::copy(name.begin(), name.end(), header.begin() + 1);
  header[40] = 64;  // PosLow
  header[44] = 11;  // StoredSize
  header[48] = 11;  // UnpackedSize
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 64, f.begin() + 128), header);
  const std::size_t table = f.size() - 128;
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + static_cast<long>(table), f.begin() + static_cast<long>(table) + 64),
            header);
  // CRC32 of "hello world" is 0d4a1185, then the stored bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 128, f.begin() + 132), (std::vector<std::uint8_t>{0x0d, 0x4a, 0x11, 0x85}));
  EXPECT_EQ(std::string(f.begin() + 132, f.begin() + 143), "hello world");
  // The second record starts right after the first.
  EXPECT_EQ(Get32(f, table + 64 + 40), 64u + 79);
}

TEST(XarqBuilderTest, RefusesBadInput) {
  TTempDir dir;
  WriteBytes(dir.File("a"), {1});
  const std::string out = dir.File("x.gfx");
  EXPECT_EQ(RunBuilder({"--help"}), 0);
  EXPECT_NE(RunBuilder({out, std::string(32, 'n') + "=" + dir.File("a")}), 0);
  EXPECT_NE(RunBuilder({out, "a=" + dir.File("a"), "A=" + dir.File("a")}), 0);
  EXPECT_NE(RunBuilder({out, "a=" + dir.File("missing")}), 0);
  EXPECT_NE(RunBuilder({"--cipher", "rot13", out}), 0);
  EXPECT_NE(RunBuilder({"--hash", "7", out}), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  // No records at all is a valid, empty archive.
  EXPECT_EQ(RunBuilder({out}), 0);
  EXPECT_EQ(ReadBytes(out).size(), 64u);
}

}  // namespace
}  // namespace vt
