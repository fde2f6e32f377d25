// The on-disk layout of an archive file, shared by the reader and the
// builder: a 64-byte header, the records (each a 64-byte record header, the
// digest and the stored bytes), then the record table of 64-byte entries
// filling the end of the file. Numbers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "archive/CorvaneEx.h"

namespace vt {

enum TXarqEncodeType : std::int32_t { enPlain, enCompressed };

inline constexpr std::size_t kXarqHeaderSize = 64;
inline constexpr std::size_t kXarqEntrySize = 64;
inline constexpr std::size_t kXarqNameMax = 31;
inline constexpr std::uint16_t kXarqVersion = 512;

struct TXarqHeader {
  std::uint32_t Signature = 0;
  std::uint16_t Version = kXarqVersion;
  std::uint16_t MinVersion = kXarqVersion;
  std::uint32_t RecordCount = 0;
  std::uint8_t CipherId = 0;
  std::uint8_t HashId = 0;
  std::uint8_t EncodeId = 0;
};

// One table entry; the same layout is the record header before each record.
struct TXarqEntry {
  std::string Name;  // at most 31 characters
  std::uint32_t Info = 0;
  std::uint32_t PosHigh = 0;
  std::uint32_t PosLow = 0;
  std::int32_t StoredSize = 0;
  std::int32_t UnpackedSize = 0;

  // Position of the record header: PosHigh * 65536 + PosLow.
  std::int64_t Position() const {
    return static_cast<std::int64_t>(PosHigh) * 65536 + static_cast<std::int64_t>(PosLow);
  }
  bool operator==(const TXarqEntry&) const = default;
};

using TXarqBlock = std::array<std::uint8_t, 64>;

TXarqBlock PackHeader(const TXarqHeader& header);
TXarqHeader UnpackHeader(std::span<const std::uint8_t, 64> bytes);
// Names longer than 31 characters are cut.
TXarqBlock PackEntry(const TXarqEntry& entry);
TXarqEntry UnpackEntry(std::span<const std::uint8_t, 64> bytes);

// A name as the archive uses it: its first 31 characters.
std::string_view CutName(std::string_view name);
// Name equality with ASCII letters compared without regard to case.
bool SameName(std::string_view a, std::string_view b);

// Header ids versus the enumerations. Ids outside the table read as none /
// plain; values outside the enumerations write as 255.
std::uint8_t CipherToId(TCipherType cipher);
std::uint8_t HashToId(THashType hash);
std::uint8_t EncodeToId(TXarqEncodeType encode);
TCipherType IdToCipher(std::int32_t id);
THashType IdToHash(std::int32_t id);
TXarqEncodeType IdToEncode(std::int32_t id);

// The cipher key: `size` bytes of `password` repeated cyclically from its
// first character, `fallback` taking its place when it is empty.
std::string BuildCipherKey(std::string_view password, std::string_view fallback, std::size_t size);

}  // namespace vt
