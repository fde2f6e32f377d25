// Builders and readers of the small test pictures.
#include "graphics/ImageBytes.h"

#include <cctype>
#include <stdexcept>

namespace vt::test {

namespace {

// Assembles TGA, BMP and PPM files in memory and reads PNM files back, so that tests can feed
// known pixels to a loader and compare the result. The two small helpers append integers low byte
// first whatever the byte order of the host, and both header builders rest on them. TargaPixels
// turns pixel values into a payload that MakeTarga appends unchanged.
void Put16(TBytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(TBytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

// The payload is not checked against the size, type or depth, so damaged files can be built as
// well. idLength sets both the header byte and the number of filler bytes; a mismatch needs byte 0
// patched afterwards.
TBytes MakeTarga(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                 std::uint8_t descriptor, const TBytes& payload, std::uint8_t idLength,
                 std::uint8_t colorMapType) {
  TBytes b = {idLength, colorMapType, type, 0, 0, 0, 0, 0};
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, width);
  Put16(b, height);
  b.push_back(depth);
  b.push_back(descriptor);
  b.insert(b.end(), idLength, 'i');
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// Takes the low byte first: 0xFFFF0000 becomes 00 00 FF FF with 4 bytes, and 00 00 FF with 3,
// which drops the alpha.
TBytes TargaPixels(const std::vector<std::uint32_t>& pixels, int bytesPerPixel) {
  TBytes b;
  for (const std::uint32_t p : pixels)
    for (int k = 0; k < bytesPerPixel; ++k) b.push_back(static_cast<std::uint8_t>(p >> (8 * k)));
  return b;
}

TBytes MakeBmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
               const std::vector<TBytes>& rowsTopFirst, bool topDown,
               const std::vector<std::uint32_t>& palette, std::uint32_t compression) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
  // bytes for 9 of data.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::uint32_t offBits = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
  TBytes b = {'B', 'M'};
  Put32(b, static_cast<std::uint32_t>(offBits + stride * rowsTopFirst.size()));
  Put32(b, 0);
  Put32(b, offBits);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  // A negative height marks the rows as stored top first.
  Put32(b, static_cast<std::uint32_t>(topDown ? -height : height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, 0);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<std::uint32_t>(palette.size()));
  Put32(b, 0);
  for (const std::uint32_t c : palette) Put32(b, c);
  for (std::size_t i = 0; i < rowsTopFirst.size(); ++i) {
    TBytes row = rowsTopFirst[topDown ? i : rowsTopFirst.size() - 1 - i];
    row.resize(stride, 0);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

TPnm ReadPnm(const std::string& path) {
  const TBytes b = ReadBytes(path);
  if (b.empty()) throw std::runtime_error("cannot read " + path);
  std::size_t at = 0;
  auto token = [&] {
    while (at < b.size() && std::isspace(b[at])) ++at;
    std::string t;
    while (at < b.size() && !std::isspace(b[at])) t.push_back(static_cast<char>(b[at++]));
    return t;
  };
  const std::string magic = token();
  TPnm p;
  if (magic == "P6") p.Channels = 3;
  else if (magic == "P5") p.Channels = 1;
  else throw std::runtime_error("not a binary PNM: " + path);
  p.Width = std::stoi(token());
  p.Height = std::stoi(token());
  if (std::stoi(token()) != 255) throw std::runtime_error("PNM depth is not 8 bits");
  // Skipping more than one byte would eat samples whose values happen to be white space, such as
  // 10 or 32.
  ++at;  // the single white-space byte after the header
  p.Data.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.end());
  if (p.Data.size() != static_cast<std::size_t>(p.Width) * p.Height * p.Channels)
    throw std::runtime_error("PNM data size differs: " + path);
  return p;
}

void WritePpm(const std::string& path, int width, int height, const TBytes& rgb) {
  const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  TBytes b(header.begin(), header.end());
  b.insert(b.end(), rgb.begin(), rgb.end());
  WriteBytes(path, b);
}

}  // namespace vt::test
