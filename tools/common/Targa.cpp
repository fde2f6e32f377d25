// TGA encoding for the asset tools (see Targa.h).
#include "common/Targa.h"

#include "base/Exception.h"

namespace vt {

namespace {

// Turns a picture into the bytes of a TGA file: an 18-byte header, the identification and then the
// rows. EncodeTarga checks the sizes, then takes the rows in file order and sends each to
// EncodeRow or straight to PutPixel. The pixel size it derives from the options serves both forms
// and the descriptor, so header and pixel data agree.
constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTypeTrueColor = 2;
constexpr std::uint8_t kTypeRunLength = 10;
constexpr std::uint8_t kDescriptorTopDown = 0x20;

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutPixel(std::vector<std::uint8_t>& out, std::uint32_t p, std::size_t bytes) {
  out.push_back(PixelB(p));
  out.push_back(PixelG(p));
  out.push_back(PixelR(p));
  if (bytes == 4) out.push_back(PixelA(p));
}

// Packets of up to 128 pixels: a run packet for two or more equal pixels,
// literal packets for the rest. Works on one row at a time.
void EncodeRow(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> row,
               std::uint32_t mask, std::size_t bytes) {
  // Pixels A A A B C C come out as 0x82 A, 0x00 B and 0x81 C: the low seven bits hold the count
  // less one, which is why 128 is the limit. Each pass takes at least one pixel, so the loop ends.
  std::size_t i = 0;
  const std::size_t n = row.size();
  while (i < n) {
    std::size_t run = 1;
    while (i + run < n && run < 128 && (row[i + run] & mask) == (row[i] & mask)) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      PutPixel(out, row[i], bytes);
      i += run;
      continue;
    }
    // Literal packet: stop where a run of two begins.
    std::size_t count = 1;
    // The last pixel of a row has no neighbour to start a run with, so it joins the packet.
    while (i + count < n && count < 128 &&
           !(i + count + 1 < n && (row[i + count] & mask) == (row[i + count + 1] & mask)))
      ++count;
    out.push_back(static_cast<std::uint8_t>(count - 1));
    for (std::size_t k = 0; k < count; ++k) PutPixel(out, row[i + k], bytes);
    i += count;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeTarga(const TPicture& picture, const TTargaOptions& options) {
  // Width and height go into two-byte fields, where a larger value would lose its upper bits.
  if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > 65535 || picture.Height > 65535)
    throw Exception("TGA picture size out of range");
  if (options.Identification.size() > 255) throw Exception("TGA identification too long");
  const std::size_t bytes = options.Depth == td32Bit ? 4 : 3;
  // When alpha is not stored, pixels that differ only in it count as equal; otherwise they would
  // split runs for nothing.
  const std::uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : 0x00FFFFFFu;

  std::vector<std::uint8_t> out;
  // An upper bound: each packet has one header byte and holds at least one pixel.
  out.reserve(kHeaderSize + options.Identification.size() +
              picture.Pixels.size() * (bytes + 1));
  out.push_back(static_cast<std::uint8_t>(options.Identification.size()));
  out.push_back(0);  // no colour map
  out.push_back(options.Encoding == teRunLength ? kTypeRunLength : kTypeTrueColor);
  for (int i = 0; i < 5; ++i) out.push_back(0);  // colour map description
  PutLe16(out, 0);                               // X origin
  PutLe16(out, 0);                               // Y origin
  PutLe16(out, static_cast<std::uint32_t>(picture.Width));
  PutLe16(out, static_cast<std::uint32_t>(picture.Height));
  out.push_back(static_cast<std::uint8_t>(options.Depth));
  std::uint8_t descriptor = bytes == 4 ? 8 : 0;  // bits 0-3: alpha bits per pixel
  if (options.RowOrder == toTopDown) descriptor |= kDescriptorTopDown;
  out.push_back(descriptor);
  out.insert(out.end(), options.Identification.begin(), options.Identification.end());

  for (std::int32_t k = 0; k < picture.Height; ++k) {
    // Three rows stored bottom-up go out as 2, 1, 0.
    const std::int32_t y = options.RowOrder == toTopDown ? k : picture.Height - 1 - k;
    const auto row = picture.Row(y);
    if (options.Encoding == teRunLength) {
      EncodeRow(out, row, mask, bytes);
    } else {
      for (std::uint32_t p : row) PutPixel(out, p, bytes);
    }
  }
  return out;
}

void WriteTargaFile(const std::string& path, const TPicture& picture, const TTargaOptions& options) {
  // Encoding comes first, so a picture it refuses leaves the file on disk untouched.
  WriteWholeFile(path, EncodeTarga(picture, options));
}

}  // namespace vt
