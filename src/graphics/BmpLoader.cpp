// Windows BMP reading, what the base bitmap class loads: uncompressed
// 24 and 32 bits (32 also with the standard bit-field masks) and 1, 4 and
// 8-bit palettes, rows bottom-up or top-down. Everything in the file is
// checked against the bytes present before the picture is allocated.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/PictureFile.h"

namespace vt {

namespace {

#pragma pack(push, 1)
struct TBmpFileHeader {
  std::uint16_t Type;  // "BM"
  std::uint32_t Size;
  std::uint16_t Reserved1;
  std::uint16_t Reserved2;
  std::uint32_t OffBits;  // from the start of the file header
};
struct TBmpInfoHeader {
  std::uint32_t Size;
  std::int32_t Width;
  std::int32_t Height;  // negative: rows stored top-down
  std::uint16_t Planes;
  std::uint16_t BitCount;
  std::uint32_t Compression;
  std::uint32_t SizeImage;
  std::int32_t XPelsPerMeter;
  std::int32_t YPelsPerMeter;
  std::uint32_t ClrUsed;
  std::uint32_t ClrImportant;
};
struct TBmpCoreHeader {
  std::uint32_t Size;
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint16_t Planes;
  std::uint16_t BitCount;
};
#pragma pack(pop)
static_assert(sizeof(TBmpFileHeader) == 14);
static_assert(sizeof(TBmpInfoHeader) == 40);
static_assert(sizeof(TBmpCoreHeader) == 12);
static_assert(std::endian::native == std::endian::little);

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;

[[noreturn]] void Invalid() { throw Exception("Bitmap image is not valid"); }

struct TBmpLayout {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool TopDown = false;
  std::uint32_t Bits = 0;
  std::uint32_t Compression = kBiRgb;
  std::uint32_t Colors = 0;
  std::size_t PaletteEntrySize = 4;
  std::size_t HeaderSize = 0;
};

TBmpLayout ReadLayout(std::span<const std::uint8_t> info) {
  TBmpLayout l;
  std::uint32_t size;
  if (info.size() < 4) Invalid();
  std::memcpy(&size, info.data(), 4);
  if (size == sizeof(TBmpCoreHeader)) {
    TBmpCoreHeader c;
    if (info.size() < sizeof c) Invalid();
    std::memcpy(&c, info.data(), sizeof c);
    if (c.Planes != 1) Invalid();
    l = TBmpLayout{c.Width, c.Height, false, c.BitCount, kBiRgb, 0, 3, size};
  } else {
    TBmpInfoHeader h;
    if (size < sizeof h || info.size() < size) Invalid();
    std::memcpy(&h, info.data(), sizeof h);
    if (h.Planes != 1 || h.Width < 0 || h.Height == INT32_MIN) Invalid();
    l = TBmpLayout{h.Width, std::abs(h.Height), h.Height < 0, h.BitCount, h.Compression,
                   h.ClrUsed, 4, size};
    if (l.Compression == kBiBitFields) {
      // Only the masks of ordinary 32-bit pixels; they follow a 40-byte
      // header and sit inside the larger ones.
      std::uint32_t masks[3];
      if (l.Bits != 32 || info.size() < sizeof h + sizeof masks) Invalid();
      std::memcpy(masks, info.data() + sizeof h, sizeof masks);
      if (masks[0] != 0xFF0000u || masks[1] != 0xFF00u || masks[2] != 0xFFu) Invalid();
      if (size == sizeof h) l.HeaderSize += sizeof masks;
    } else if (l.Compression != kBiRgb) {
      Invalid();
    }
  }
  if (l.Bits != 1 && l.Bits != 4 && l.Bits != 8 && l.Bits != 24 && l.Bits != 32) Invalid();
  if (l.Width > kMaxBitmapSide || l.Height > kMaxBitmapSide) Invalid();
  if (l.Bits <= 8) {
    if (l.Colors == 0) l.Colors = 1u << l.Bits;
    if (l.Colors > (1u << l.Bits)) Invalid();
  } else {
    l.Colors = 0;  // a colour table of a true-colour picture is not used
  }
  return l;
}

}  // namespace

void TBitmapEx::LoadFromBMPStream(std::span<const std::uint8_t> bytes) {
  TBmpFileHeader f;
  if (bytes.size() < sizeof f) Invalid();
  std::memcpy(&f, bytes.data(), sizeof f);
  if (f.Type != 0x4D42) Invalid();
  const TBmpLayout l = ReadLayout(bytes.subspan(sizeof f));

  const std::size_t paletteAt = sizeof f + l.HeaderSize;
  const std::size_t paletteBytes = std::size_t{l.Colors} * l.PaletteEntrySize;
  if (bytes.size() < paletteAt + paletteBytes) Invalid();
  const std::size_t stride = (std::size_t(l.Width) * l.Bits + 31) / 32 * 4;
  const std::size_t pixelsAt = f.OffBits != 0 ? f.OffBits : paletteAt + paletteBytes;
  if (pixelsAt > bytes.size() || (bytes.size() - pixelsAt) / (stride ? stride : 1) <
                                     static_cast<std::size_t>(l.Height))
    Invalid();
  if (std::int64_t{l.Width} * l.Height > kMaxBitmapPixels) Invalid();

  // Palette entries are blue, green, red (, reserved).
  std::uint8_t palette[256][3] = {};
  for (std::uint32_t i = 0; i < l.Colors; ++i)
    std::memcpy(palette[i], &bytes[paletteAt + i * l.PaletteEntrySize], 3);

  TBitmapEx picture;
  picture.SetPixelFormat(l.Bits == 32 ? pf32bit : pf24bit);
  picture.SetSizeForOverwrite(l.Width, l.Height);  // every row below is written whole
  const std::size_t line = static_cast<std::size_t>(picture.BytesPerLine());
  for (std::int32_t y = 0; y < l.Height; ++y) {
    const std::uint8_t* src = &bytes[pixelsAt + y * stride];
    std::uint8_t* dst = picture.ScanLine(l.TopDown ? y : l.Height - 1 - y);
    if (l.Bits >= 24) {
      if (line != 0) std::memcpy(dst, src, line);  // a picture 0 pixels wide has no rows to copy
      continue;
    }
    const std::uint32_t perByte = 8 / l.Bits, mask = (1u << l.Bits) - 1;
    for (std::int32_t x = 0; x < l.Width; ++x, dst += 3) {
      const std::uint32_t shift = (perByte - 1 - x % perByte) * l.Bits;
      const std::uint32_t index = (src[x / perByte] >> shift) & mask;
      // Indices beyond a short colour table show as black.
      if (index < l.Colors) std::memcpy(dst, palette[index], 3);
      else std::memset(dst, 0, 3);
    }
  }
  Assign(std::move(picture));
}

void TBitmapEx::LoadFromBMPFile(std::string_view fileName) {
  const std::vector<std::uint8_t> bytes = ReadPictureFile(fileName);
  LoadFromBMPStream(bytes);
}

}  // namespace vt
