// Damaged archives: each damage gives its error code from Open or from the
// record read, never a crash, an out-of-bounds read or a huge allocation.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "archive/ArchiveFixtures.h"
#include "archive/Xarq.h"

namespace vt {
namespace {

using test::Build;
using test::Put32;
using test::ReadBytes;
using test::Reader;
using test::TTempDir;
using test::WriteBytes;

// Damaged files. The base archive is built with no cipher, CRC32 and no
// compression (or compression where the case says so), holding one record
// "rec" of 100 bytes: header 0..63, record header 64..127, digest 128..131,
// data from 132, table entry in the last 64 bytes.
struct Damage {
  const char* what;
  bool compressed;
  std::function<void(std::vector<std::uint8_t>&)> patch;
  int open;  // expected result of Open
  int read;  // expected result of reading "rec" when Open succeeded
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

void PatchBoth(std::vector<std::uint8_t>& f, std::size_t field, std::uint32_t value) {
  Put32(f, 64 + field, value);
  Put32(f, f.size() - 64 + field, value);
}

class XarqDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(XarqDamageTest, GivesAnErrorCode) {
  const Damage& d = GetParam();
  TTempDir dir;
  std::string content(100, 'q');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  const std::string path = Build(
      dir, {"--cipher", "none", "--hash", "crc32", "--encoding", d.compressed ? "compressed" : "plain"}, {{"rec", content}});
  auto f = ReadBytes(path);
  d.patch(f);
  WriteBytes(path, f);
  TXarq archive;
    Reader(archive, path);
  ASSERT_EQ(archive.Open(), d.open);
  EXPECT_EQ(archive.Active(), d.open == 0);
  if (d.open != 0) {
    EXPECT_EQ(archive.RecordCount(), 0);
    return;
  }
  std::vector<std::uint8_t> out;
  EXPECT_EQ(archive.ReadRecord("rec", out), d.read);
  // Nothing of a failed read is handed over.
  EXPECT_EQ(out.size(), d.read == 0 ? 100u : 0u);
}

const Damage kDamages[] = {
    {"intact", false, [](auto&) {}, 0, 0},
    {"intact_compressed", true, [](auto&) {}, 0, 0},
    {"header_truncated", false, [](auto& f) { f.resize(40); }, xeReadFailed, 0},
    {"empty_file", false, [](auto& f) { f.clear(); }, xeReadFailed, 0},
    {"table_larger_than_file", false, [](auto& f) { Put32(f, 8, 1000); }, xeReadFailed, 0},
    {"table_count_huge", false, [](auto& f) { Put32(f, 8, 0xFFFFFFFF); }, xeReadFailed, 0},
    {"table_cut_off", false, [](auto& f) { f.resize(f.size() - 30); }, 0, xeNoRecord},
    {"digest_outside_file", false, [](auto& f) { PatchBoth(f, 40, 0xFFFFFF00); }, xeBadRecord, 0},
    {"position_high_huge", false, [](auto& f) { PatchBoth(f, 36, 0xFFFFFFFF); }, xeBadRecord, 0},
    {"stored_size_past_end", false, [](auto& f) { PatchBoth(f, 44, 5000); }, 0, xeReadFailed},
    {"stored_size_negative", false, [](auto& f) { PatchBoth(f, 44, 0xFFFFFFFF); }, 0, xeReadFailed},
    {"stored_size_max", false, [](auto& f) { PatchBoth(f, 44, 0x7FFFFFFF); }, 0, xeReadFailed},
    {"record_header_info_differs", false, [](auto& f) { f[64 + 32] = 1; }, 0, xeBadRecord},
    {"record_header_name_differs", false, [](auto& f) { f[65] = 'R'; }, 0, xeBadRecord},
    {"record_header_size_differs", false, [](auto& f) { f[64 + 48] = 99; }, 0, xeBadRecord},
    {"name_length_over_31", false, [](auto& f) { f[64] = 200; f[f.size() - 64] = 200; }, 0, xeNoRecord},
    {"data_byte_changed", false, [](auto& f) { f[132 + 50] ^= 1; }, 0, xeDigestMismatch},
    {"digest_byte_changed", false, [](auto& f) { f[129] ^= 0x80; }, 0, xeDigestMismatch},
    {"unpacked_size_huge", true, [](auto& f) { PatchBoth(f, 48, 0x7FFFFFFF); }, 0, xeBadRecord},
    {"unpacked_size_negative", true, [](auto& f) { PatchBoth(f, 48, 0x80000000); }, 0, xeBadRecord},
    {"unpacked_size_short", true, [](auto& f) { PatchBoth(f, 48, 99); }, 0, xeBadRecord},
    {"compressed_byte_changed", true, [](auto& f) { f[132 + 5] ^= 0x55; }, 0, xeBadRecord},
};

INSTANTIATE_TEST_SUITE_P(Cases, XarqDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace vt
