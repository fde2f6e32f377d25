// Packing and unpacking of the archive's header and entries, the id maps
// and the cipher key rule.
#include "archive/XarqFormat.h"

#include <algorithm>

namespace vt {

namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  // Shifting byte by byte fixes the little-endian order whatever the host's: 0x41515258 is stored
  // as 58 52 51 41.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  // Each byte is widened before its shift; a plain uint8_t would promote to int, where a top byte
  // of 0x80 or more shifted by 24 reaches the sign bit.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Header id of each enumeration value, indexed by ordinal.
constexpr std::uint8_t kCipherIds[] = {1, 2, 3, 4, 5, 6, 0};  // ci3DES .. ciNone
constexpr std::uint8_t kHashIds[] = {1, 2, 3, 4, 5, 0};       // haMD4 .. haNone

}  // namespace

TXarqBlock PackHeader(const TXarqHeader& header) {
  // Zeroed first, so the bytes no field covers, 12 to 19 and 23 to 63, are written as 0.
  TXarqBlock b{};
  Put32(&b[0], header.Signature);
  Put16(&b[4], header.Version);
  Put16(&b[6], header.MinVersion);
  Put32(&b[8], header.RecordCount);
  b[20] = header.CipherId;
  b[21] = header.HashId;
  b[22] = header.EncodeId;
  return b;
}

TXarqHeader UnpackHeader(std::span<const std::uint8_t, 64> b) {
  TXarqHeader h;
  h.Signature = Get32(&b[0]);
  h.Version = Get16(&b[4]);
  h.MinVersion = Get16(&b[6]);
  h.RecordCount = Get32(&b[8]);
  h.CipherId = b[20];
  h.HashId = b[21];
  h.EncodeId = b[22];
  return h;
}

TXarqBlock PackEntry(const TXarqEntry& entry) {
  TXarqBlock b{};
  const std::string_view name = CutName(entry.Name);
  // The name is length-prefixed, without a terminator. At most 31 characters fill bytes 1 to 31
  // and end just before Info at 32, which is why CutName comes first.
  b[0] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), b.begin() + 1);
  Put32(&b[32], entry.Info);
  Put32(&b[36], entry.PosHigh);
  Put32(&b[40], entry.PosLow);
  Put32(&b[44], static_cast<std::uint32_t>(entry.StoredSize));
  Put32(&b[48], static_cast<std::uint32_t>(entry.UnpackedSize));
  return b;
}

TXarqEntry UnpackEntry(std::span<const std::uint8_t, 64> b) {
  TXarqEntry e;
  // A length byte above 31 is damage; the name keeps its first 31 bytes.
  const std::size_t length = std::min<std::size_t>(b[0], kXarqNameMax);
  e.Name.assign(reinterpret_cast<const char*>(&b[1]), length);
  e.Info = Get32(&b[32]);
  e.PosHigh = Get32(&b[36]);
  e.PosLow = Get32(&b[40]);
  // A stored value of 0x80000000 or more turns negative here; callers must check the sign before
  // allocating, as TXarq::ReadContent does.
  e.StoredSize = static_cast<std::int32_t>(Get32(&b[44]));
  e.UnpackedSize = static_cast<std::int32_t>(Get32(&b[48]));
  return e;
}

std::string_view CutName(std::string_view name) { return name.substr(0, std::min(name.size(), kXarqNameMax)); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::uint8_t CipherToId(TCipherType cipher) {
  const auto i = static_cast<std::int32_t>(cipher);
  // The range check comes before the table lookup, so an ordinal outside the enumeration gives 255
  // and does not index past the array.
  return (i >= 0 && i <= ciNone) ? kCipherIds[i] : 255;
}

std::uint8_t HashToId(THashType hash) {
  const auto i = static_cast<std::int32_t>(hash);
  return (i >= 0 && i <= haNone) ? kHashIds[i] : 255;
}

std::uint8_t EncodeToId(TXarqEncodeType encode) {
  switch (encode) {
    case enPlain: return 0;
    case enCompressed: return 1;
  }
  return 255;
}

// Ids are ordinals plus one, the inverse of kCipherIds: 2 gives ordinal 1, RC4, while 0, 7 or the
// 255 of CipherToId give ciNone.
TCipherType IdToCipher(std::int32_t id) { return (id >= 1 && id <= 6) ? static_cast<TCipherType>(id - 1) : ciNone; }

THashType IdToHash(std::int32_t id) { return (id >= 1 && id <= 5) ? static_cast<THashType>(id - 1) : haNone; }

TXarqEncodeType IdToEncode(std::int32_t id) { return id == 1 ? enCompressed : enPlain; }

std::string BuildCipherKey(std::string_view password, std::string_view fallback, std::size_t size) {
  const std::string_view text = password.empty() ? fallback : password;
  std::string key(size, '\0');
  // Returns before the loop, whose modulo by the text length would divide by zero.
  if (text.empty()) return key;
  // The text abc with size 8 gives abcabcab; a text longer than size is cut.
  for (std::size_t i = 0; i < size; ++i) key[i] = text[i % text.size()];
  return key;
}

}  // namespace vt
