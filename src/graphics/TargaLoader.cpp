// TGA reading: true-colour pictures, uncompressed (type 2) or run-length
// encoded (type 10), 24 or 32 bits, rows in either order and either
// direction. The file is outside input, so every size is checked against
// the bytes that are there before anything is allocated.
#include <bit>
#include <cstring>
#include <vector>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/PictureFile.h"

namespace vt {

namespace {

#pragma pack(push, 1)
struct TTargaHeader {
  std::uint8_t IdLength;
  std::uint8_t ColorMapType;
  std::uint8_t ImageType;
  std::uint8_t ColorMapFields[5];
  std::uint16_t XOrigin;
  std::uint16_t YOrigin;
  std::uint16_t Width;
  std::uint16_t Height;
  std::uint8_t Depth;
  std::uint8_t Descriptor;
};
#pragma pack(pop)
static_assert(sizeof(TTargaHeader) == 18, "TGA header is 18 bytes");

constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopToBottom = 0x20;

[[noreturn]] void ReadError() { throw Exception("Stream read error"); }

// Decodes packets from data into out (exactly out.size() bytes). A packet
// header holds a count of 1..128; bit 7 repeats one pixel, else literal
// pixels follow. Packets run on across rows but never past the image.
void DecodeRunLength(std::span<const std::uint8_t> data, std::span<std::uint8_t> out,
                     std::size_t p) {
  std::size_t in = 0, pos = 0;
  while (pos < out.size()) {
    if (in >= data.size()) ReadError();
    const std::uint8_t h = data[in++];
    const std::size_t count = (h & 127u) + 1;
    if (count * p > out.size() - pos)
      throw Exception("TARGA run-length packet runs past the end of the image");
    if (h & 128u) {
      if (data.size() - in < p) ReadError();
      for (std::size_t c = 0; c < count; ++c, pos += p) std::memcpy(&out[pos], &data[in], p);
      in += p;
    } else {
      if (data.size() - in < count * p) ReadError();
      std::memcpy(&out[pos], &data[in], count * p);
      in += count * p;
      pos += count * p;
    }
  }
}

}  // namespace

void TBitmapEx::LoadFromTargaStream(std::span<const std::uint8_t> bytes) {
  TTargaHeader h;
  if (bytes.size() < sizeof h) ReadError();
  std::memcpy(&h, bytes.data(), sizeof h);
  // Multi-byte fields are little-endian in the file, as on this platform.
  static_assert(std::endian::native == std::endian::little);
  if (h.ImageType != 2 && h.ImageType != 10)
    throw Exception("Invalid TARGA color format (only TrueColor and RLE are supported)");
  if (h.ColorMapType != 0) throw Exception("Color-mapped TARGA is not supported");
  if (h.Depth != 32 && h.Depth != 24)
    throw Exception("Unsupported TARGA bitdepth (only 24 and 32-bit depths are supported)");

  std::span<const std::uint8_t> data = bytes.subspan(sizeof h);
  if (data.size() < h.IdLength) ReadError();
  data = data.subspan(h.IdLength);

  const std::size_t p = h.Depth / 8;
  const std::size_t pixels = std::size_t{h.Width} * h.Height;
  const std::size_t n = pixels * p;
  // The cheapest encoding of n bytes still needs one packet of 1 + p bytes
  // per 128 pixels; less data than that cannot be a whole picture.
  const std::size_t minimum = h.ImageType == 2 ? n : (pixels + 127) / 128 * (1 + p);
  if (data.size() < minimum) ReadError();
  if (static_cast<std::int64_t>(pixels) > kMaxBitmapPixels)
    throw Exception("Bitmap size out of range");

  // The file's pixel bytes are the bitmap's rows, which lie back to back:
  // they are copied or decoded straight into the picture.
  TBitmapEx picture;
  picture.SetPixelFormat(h.Depth == 32 ? pf32bit : pf24bit);
  picture.SetSizeForOverwrite(h.Width, h.Height);
  if (n > 0) {
    const std::span<std::uint8_t> pixelBytes(picture.ScanLine(0), n);
    if (h.ImageType == 2) {
      std::memcpy(pixelBytes.data(), data.data(), n);
    } else {
      DecodeRunLength(data, pixelBytes, p);
    }
  }
  if (h.Descriptor & kRightToLeft) picture.FlipHorizontal();
  if (!(h.Descriptor & kTopToBottom)) picture.FlipVertical();
  Assign(std::move(picture));
}

void TBitmapEx::LoadFromTargaFile(std::string_view fileName) {
  const std::vector<std::uint8_t> bytes = ReadPictureFile(fileName);
  LoadFromTargaStream(bytes);
}

}  // namespace vt
