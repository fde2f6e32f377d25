// The header id maps, name comparison and the cipher key rule.
#include <gtest/gtest.h>

#include "archive/XarqFormat.h"

namespace vt {
namespace {

TEST(XarqFormatTest, HeaderIdsMapBothWays) {
  const std::pair<int, TCipherType> ciphers[] = {{0, ciNone},     {1, ci3DES},    {2, ciRC4},  {3, ciRijndael},
                                                 {4, ciSerpent},  {5, ciTwofish}, {6, ciBlowfish}};
  for (const auto& [id, cipher] : ciphers) {
    EXPECT_EQ(IdToCipher(id), cipher);
    EXPECT_EQ(CipherToId(cipher), id);
  }
  const std::pair<int, THashType> hashes[] = {{0, haNone}, {1, haMD4}, {2, haMD5}, {3, haSHA1}, {4, haTiger}, {5, haCRC32}};
  for (const auto& [id, hash] : hashes) {
    EXPECT_EQ(IdToHash(id), hash);
    EXPECT_EQ(HashToId(hash), id);
  }
  EXPECT_EQ(IdToEncode(0), enPlain);
  EXPECT_EQ(IdToEncode(1), enCompressed);
  EXPECT_EQ(EncodeToId(enPlain), 0);
  EXPECT_EQ(EncodeToId(enCompressed), 1);
  // Unknown ids read as none / plain; unknown values write as 255.
  for (int id : {7, 200, 255, -1}) EXPECT_EQ(IdToCipher(id), ciNone);
  // 6 is the first id past the last hash, as 7 is for ciphers and 2 for encodings.
  for (int id : {6, 255, -1}) EXPECT_EQ(IdToHash(id), haNone);
  for (int id : {2, 255, -1}) EXPECT_EQ(IdToEncode(id), enPlain);
  EXPECT_EQ(CipherToId(static_cast<TCipherType>(9)), 255);
  EXPECT_EQ(HashToId(static_cast<THashType>(9)), 255);
  EXPECT_EQ(EncodeToId(static_cast<TXarqEncodeType>(9)), 255);
}

TEST(XarqFormatTest, EntryPacksAndCutsTheName) {
  // The 40-letter name is cut to 31, so byte 0 holds the length 31, byte 31 the last letter, and
  // Info starts at byte 32 with its lowest byte, 0xD4. The position parts 1 and 2 give 1 * 65536 +
  // 2 = 65538.
  TXarqEntry e{std::string(40, 'n'), 0xA1B2C3D4, 1, 2, 300, -5};
  const TXarqBlock b = PackEntry(e);
  EXPECT_EQ(b[0], 31);
  EXPECT_EQ(b[31], 'n');
  EXPECT_EQ(b[32], 0xD4);
  const TXarqEntry back = UnpackEntry(b);
  EXPECT_EQ(back.Name, std::string(31, 'n'));
  EXPECT_EQ(back.Info, 0xA1B2C3D4u);
  EXPECT_EQ(back.Position(), 65536 + 2);
  EXPECT_EQ(back.StoredSize, 300);
  EXPECT_EQ(back.UnpackedSize, -5);
}

// The password repeats until the wanted length is filled and is cut there: abc for 7 bytes gives
// abc, abc, a. The second text is used only when the password is empty.
TEST(XarqFormatTest, CipherKeyRepeatsThePassword) {
  EXPECT_EQ(BuildCipherKey("abc", "wistrel", 7), "abcabca");
  EXPECT_EQ(BuildCipherKey("longer than key", "wistrel", 4), "long");
  EXPECT_EQ(BuildCipherKey("", "wistrel", 16), "wistrelwistrelwi");
  // The explicit length 2 keeps the zero byte in the password; a plain literal would end at it.
  EXPECT_EQ(BuildCipherKey(std::string_view("q\0", 2), "wistrel", 5), std::string("q\0q\0q", 5));
  EXPECT_EQ(BuildCipherKey("abc", "wistrel", 0), "");
}

TEST(XarqFormatTest, NamesCompareAsciiLettersWithoutCase) {
  EXPECT_TRUE(SameName("Planet.JPG", "planet.jpg"));
  EXPECT_FALSE(SameName("a_b", "a-b"));
  EXPECT_FALSE(SameName("[", "{"));  // differ by 0x20 but are not letters
  // These two sit just below A and a, as the pair above sits just past Z and z, so both ends of
  // the letter range are checked.
  EXPECT_FALSE(SameName("@", "`"));
  EXPECT_FALSE(SameName("ab", "abc"));
  EXPECT_EQ(CutName(std::string(35, 'x')).size(), 31u);
}

}  // namespace
}  // namespace vt
