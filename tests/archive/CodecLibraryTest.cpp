// The codec library through its run-time binding: the exports, digests
// against published test vectors, ciphers (known answer, symmetry, key
// rule), compression and the pixel-line helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/CorvaneEx.h"

namespace vt {
namespace {

// Calls the codec library through its table of function pointers and pins down the results callers
// rely on: sizes, return codes, exact bytes and what is left untouched on refusal. The fixture
// loads the library and hands each test the shared table; Hex turns digests and cipher output into
// text for comparison with known answers. The error values differ by function, so they are checked
// one by one. The last test needs no fixture, because it covers only the naming of the library
// file and the program's own folder.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  char buf[3];
  for (std::uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    s += buf;
  }
  return s;
}

class CodecLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test calls through a null
    // table.
    ASSERT_TRUE(LoadCodecLibrary());
    lib = CodecLibrary();
    ASSERT_NE(lib, nullptr);
  }
  const TCodecLibrary* lib = nullptr;
};

TEST_F(CodecLibraryTest, ResolvesAllFifteenExports) {
  EXPECT_TRUE(lib->HasArchiveExports());
  // The pointers have different function types, so they are cast to one common type to be checked
  // in a loop.
  const void* exports[] = {
      reinterpret_cast<const void*>(lib->CorvaneExVersion),       reinterpret_cast<const void*>(lib->CorvaneExCaps),
      reinterpret_cast<const void*>(lib->corvaneFormatConv),      reinterpret_cast<const void*>(lib->corvaneLineConv),
      reinterpret_cast<const void*>(lib->corvaneLineInsertAlpha), reinterpret_cast<const void*>(lib->corvaneLineOpaqueColor),
      reinterpret_cast<const void*>(lib->corvaneLineFindAlpha),   reinterpret_cast<const void*>(lib->corvaneLineFindAlphaG)};
  for (const void* p : exports) EXPECT_NE(p, nullptr);
  EXPECT_EQ(lib->CorvaneExVersion(), 0x0100);
  // Only the low four capability bits are required; higher ones may take any value.
  EXPECT_EQ(lib->CorvaneExCaps() & 0x0F, 0x0F);
}

TEST_F(CodecLibraryTest, DigestsMatchPublishedVectors) {
  struct Case {
    THashType type;
    std::int32_t size;
    const char* digestOfAbc;
  };
  // The CRC32 row also fixes byte order: the checksum 0x352441C2 is stored with its most
  // significant byte first.
  const Case cases[] = {
      {haMD4, 16, "a448017aaf21d8525fc10ae87aa6729d"},
      {haMD5, 16, "900150983cd24fb0d6963f7d28e17f72"},
      {haSHA1, 20, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {haTiger, 24, "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
      {haCRC32, 4, "352441c2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Fatal on purpose: the buffer below is sized from the table, so a larger real digest would be
    // written past its end.
    ASSERT_EQ(lib->HashSize(c.type), c.size);
    std::vector<std::uint8_t> digest(static_cast<std::size_t>(c.size));
    EXPECT_EQ(lib->HashCode("abc", 3, c.type, digest.data()), c.size);
    EXPECT_EQ(Hex(digest), c.digestOfAbc);
  }
  EXPECT_EQ(lib->HashSize(haNone), 0);
  EXPECT_EQ(lib->HashSize(99), 0);
  // A marker value, to show that an unknown hash type returns -1 without writing to the target.
  std::uint8_t untouched = 0xAA;
  EXPECT_EQ(lib->HashCode("abc", 3, 99, &untouched), -1);
  EXPECT_EQ(untouched, 0xAA);
}

TEST_F(CodecLibraryTest, RijndaelIsAes256InCfbWithZeroIv) {
  // AES-256 of the zero block under the zero key is dc95c078...; in CFB
  // with a zero IV it is the first keystream block. A one-byte key is
  // repeated over all 32 key bytes.
  const std::uint8_t zeros[16] = {};
  const std::uint8_t key = 0;
  std::vector<std::uint8_t> out(16);
  ASSERT_EQ(lib->CipherEncode(zeros, 16, &key, 1, ciRijndael, out.data()), 16);
  EXPECT_EQ(Hex(out), "dc95c078a2408989ad48a21492842087");
}

TEST_F(CodecLibraryTest, EveryCipherIsLengthPreservingAndSymmetric) {
  // Indexed by the cipher constant in the loop below, so the order must follow the constants from
  // ci3DES to ciNone, and a new cipher needs an entry here.
  const std::int32_t keySizes[] = {24, 16, 32, 32, 32, 16, 0};
  // 1003 is a multiple of neither 8 nor 16 (62 blocks of 16 leave 11 bytes), so keeping the length
  // also has to work for a partial last block.
  std::vector<std::uint8_t> plain(1003);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
  // Exactly 32 characters, the longest key size in the table; ciphers with smaller keys use only
  // its beginning.
  const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
  for (std::int32_t c = ci3DES; c <= ciNone; ++c) {
    SCOPED_TRACE(c);
    ASSERT_EQ(lib->CipherKeySize(c), keySizes[c]);
    const auto len = static_cast<std::int32_t>(plain.size());
    std::vector<std::uint8_t> coded(plain.size()), back(plain.size());
    ASSERT_EQ(lib->CipherEncode(plain.data(), len, key.data(), 32, c, coded.data()), len);
    ASSERT_EQ(lib->CipherDecode(coded.data(), len, key.data(), 32, c, back.data()), len);
    EXPECT_EQ(back, plain);
    // With no cipher the output equals the input whatever the key, so the inequality and key
    // checks below cannot apply.
    if (c == ciNone) {
      EXPECT_EQ(coded, plain);
      continue;
    }
    EXPECT_NE(coded, plain);
    // The key is cut to the cipher's size and a short key is repeated:
    // "ab" equals "abab...".
    std::string repeated;
    while (repeated.size() < static_cast<std::size_t>(keySizes[c])) repeated += "ab";
    std::vector<std::uint8_t> a(plain.size()), b(plain.size());
    lib->CipherEncode(plain.data(), len, "ab", 2, c, a.data());
    lib->CipherEncode(plain.data(), len, repeated.data(), keySizes[c], c, b.data());
    EXPECT_EQ(a, b);
    // Guards against a cipher that ignores its key, which would pass the equality check above.
    EXPECT_NE(a, coded);
    // In place works as well.
    std::vector<std::uint8_t> inPlace = plain;
    // Source and target are the same buffer, so the cipher must not read input bytes it has
    // already overwritten.
    lib->CipherEncode(inPlace.data(), len, key.data(), 32, c, inPlace.data());
    EXPECT_EQ(inPlace, coded);
  }
}

TEST_F(CodecLibraryTest, CipherRefusesBadArgumentsWithoutWriting) {
  std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  std::uint8_t target[8] = {};
  // Three separate refusals follow: no key at all, an unknown cipher number, and a negative
  // length.
  EXPECT_EQ(lib->CipherEncode(data, 8, nullptr, 0, ciBlowfish, target), -1);
  EXPECT_EQ(lib->CipherEncode(data, 8, "k", 1, 42, target), -1);
  EXPECT_EQ(lib->CipherDecode(data, -1, "k", 1, ciRC4, target), -1);
  for (std::uint8_t b : target) EXPECT_EQ(b, 0);
  // An unknown cipher gives -1, unlike HashSize, which gives 0 for an unknown hash type.
  EXPECT_EQ(lib->CipherKeySize(42), -1);
}

TEST_F(CodecLibraryTest, CompressionRoundTripsAndRejectsDamage) {
  std::vector<std::uint8_t> content(100000);
  // Runs of 100 equal bytes cycling through 0 to 6, so the pattern repeats every 700 bytes and
  // must shrink to under a tenth.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>((i / 100) % 7);
  const auto len = static_cast<std::int32_t>(content.size());
  // A null target with no capacity asks for the room needed. The bound exceeds the input length,
  // because data that does not compress can grow slightly.
  const std::int32_t bound = lib->CompressData(content.data(), nullptr, len, 0);
  ASSERT_GT(bound, len);
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(bound));
  const std::int32_t n = lib->CompressData(content.data(), packed.data(), len, bound);
  ASSERT_GT(n, 0);
  ASSERT_LT(n, len / 10);
  std::vector<std::uint8_t> back(content.size());
  EXPECT_EQ(lib->DecompressData(packed.data(), back.data(), n, len), len);
  EXPECT_EQ(back, content);

  // Too small a target, a truncated stream and a damaged one all fail.
  EXPECT_EQ(lib->DecompressData(packed.data(), back.data(), n, len - 1), -1);
  EXPECT_EQ(lib->DecompressData(packed.data(), back.data(), n / 2, len), -1);
  // Done after the checks that need an intact stream, since it alters packed for good; the last
  // call below merely reuses the buffer as a target that is too small.
  packed[2] ^= 0xFF;
  EXPECT_EQ(lib->DecompressData(packed.data(), back.data(), n, len), -1);
  EXPECT_EQ(lib->CompressData(content.data(), packed.data(), len, 4), -1);

  // An empty input makes a valid stream that unpacks to nothing.
  std::uint8_t tiny[64];
  // The packed form of nothing still has bytes of its own. Unpacking it gives 0, whereas a stream
  // of zero bytes is refused with -1.
  const std::int32_t e = lib->CompressData(nullptr, tiny, 0, 64);
  ASSERT_GT(e, 0);
  EXPECT_EQ(lib->DecompressData(tiny, nullptr, e, 0), 0);
  EXPECT_EQ(lib->DecompressData(tiny, nullptr, 0, 0), -1);
}

TEST_F(CodecLibraryTest, PixelLineHelpers) {
  // Two 24-bit pixels to 32 bits and back.
  const std::uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  std::uint8_t bgra[8] = {};
  EXPECT_EQ(lib->corvaneFormatConv(24, 32), 1);
  EXPECT_EQ(lib->corvaneFormatConv(16, 32), 0);
  // The count and the result are in pixels, not bytes: 2 pixels read 6 bytes and write 8. The
  // added fourth byte is filled with 255.
  EXPECT_EQ(lib->corvaneLineConv(bgr, 24, bgra, 32, 2), 2);
  const std::uint8_t expected[8] = {1, 2, 3, 255, 4, 5, 6, 255};
  EXPECT_EQ(std::vector<std::uint8_t>(bgra, bgra + 8), std::vector<std::uint8_t>(expected, expected + 8));
  std::uint8_t back[6] = {};
  EXPECT_EQ(lib->corvaneLineConv(bgra, 32, back, 24, 2), 2);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 6), std::vector<std::uint8_t>(bgr, bgr + 6));
  // An unsupported depth gives -1 here, while corvaneFormatConv answers 0 for a pair it cannot
  // convert.
  EXPECT_EQ(lib->corvaneLineConv(bgr, 24, bgra, 8, 2), -1);

  // Alpha: insert, search, colour key.
  const std::uint8_t alpha[2] = {255, 17};
  EXPECT_EQ(lib->corvaneLineInsertAlpha(bgra, alpha, 2), 2);
  EXPECT_EQ(bgra[7], 17);
  // The alphas are now 255 and 17, so the first pixel that is not fully opaque is at index 1.
  EXPECT_EQ(lib->corvaneLineFindAlpha(bgra, 2), 1);
  // These two results fit a search for an alpha above the given value: pixel 0 has 255, which
  // exceeds 17, and nothing exceeds 255, hence -1.
  EXPECT_EQ(lib->corvaneLineFindAlphaG(bgra, 2, 17), 0);
  EXPECT_EQ(lib->corvaneLineFindAlphaG(bgra, 2, 255), -1);
  // The colour's low byte is the first byte in memory, so 0x060504 matches pixel 1, stored as 4,
  // 5, 6. The matching pixel becomes transparent and the other one opaque.
  EXPECT_EQ(lib->corvaneLineOpaqueColor(bgra, 2, 0x060504), 1);
  EXPECT_EQ(bgra[3], 255);
  EXPECT_EQ(bgra[7], 0);

  // Empty lines and null lines of no pixels are harmless.
  EXPECT_EQ(lib->corvaneLineConv(nullptr, 24, nullptr, 32, 0), 0);
  EXPECT_EQ(lib->corvaneLineInsertAlpha(nullptr, nullptr, 0), 0);
  EXPECT_EQ(lib->corvaneLineOpaqueColor(nullptr, 0, 0), 0);
  EXPECT_EQ(lib->corvaneLineFindAlpha(nullptr, 0), -1);
  // A negative count is treated as an empty line, so the search reports nothing found.
  EXPECT_EQ(lib->corvaneLineFindAlphaG(bgra, -5, 0), -1);
}

TEST(CodecLibraryNameTest, MapsTheWindowsName) {
  EXPECT_EQ(CodecLibraryName(), "CorvaneEx.dll");
  EXPECT_EQ(CodecLibraryFileName("CorvaneEx.dll"), "libCorvaneEx.so");
  // The extension is matched without regard to case, but the rest of the name keeps its own,
  // giving libcorvaneex.so.
  EXPECT_EQ(CodecLibraryFileName("corvaneex.DLL"), "libcorvaneex.so");
  EXPECT_EQ(CodecLibraryFileName("libOther.so"), "libOther.so");
  // A name with a folder in it is passed through unchanged, even when it ends in .dll.
  EXPECT_EQ(CodecLibraryFileName("/opt/x/CorvaneEx.dll"), "/opt/x/CorvaneEx.dll");
  EXPECT_FALSE(ExecutableDirectory().empty());
}

}  // namespace
}  // namespace vt
