// PSF1 loading: a 4-byte header (magic 0x36 0x04, mode, bytes per glyph)
// followed by the glyphs; any Unicode table after them is not needed here.
#include "console/recording/PsfFont.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/Exception.h"

namespace vt {

namespace {
constexpr std::uint8_t kMagic0 = 0x36;
constexpr std::uint8_t kMagic1 = 0x04;
constexpr std::uint8_t kMode512 = 0x01;
// Fonts are a few kB; a larger file is not a console font.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// Code page 437 code <- code page 850 code of the same character.
constexpr std::pair<int, int> kFromSibling[] = {{0x9B, 0xBD}, {0x9D, 0xBE}, {0xAF, 0xAF}};
}  // namespace

TPsfFont TPsfFont::FromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1 || bytes[3] == 0) {
    throw Exception("Not a PSF1 console font " + name);
  }
  TPsfFont font;
  font.GlyphCount_ = (bytes[2] & kMode512) ? 512 : 256;
  font.Height_ = bytes[3];
  const std::size_t glyphBytes = static_cast<std::size_t>(font.GlyphCount_) * font.Height_;
  if (bytes.size() - 4 < glyphBytes) throw Exception("Not a PSF1 console font " + name);
  font.Glyphs_.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
  return font;
}

TPsfFont TPsfFont::LoadFromFile(const std::string& path) {
  // gzread reads plain files unchanged, so both forms load the same way.
  std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
  if (!file) throw Exception("Could not read console font " + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  for (;;) {
    const int n = gzread(file.get(), chunk, sizeof chunk);
    if (n < 0) throw Exception("Could not read console font " + path);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kMaxFileBytes) throw Exception("Not a PSF1 console font " + path);
  }
  return FromBytes(bytes, path);
}

TPsfFont TPsfFont::LoadPictureFont() {
  const auto load = [](const char* path) {
    TPsfFont f = LoadFromFile(path);
    if (f.Height_ != 8) throw Exception(std::string("Not an 8 by 8 console font ") + path);
    return f;
  };
  TPsfFont font = load(kPicturePath);
  const TPsfFont sibling = load(kPictureSiblingPath);
  for (const auto& [code, from] : kFromSibling) {
    std::ranges::copy(sibling.Glyph(from), font.Glyphs_.begin() + static_cast<std::ptrdiff_t>(code) * font.Height_);
  }
  return font;
}

}  // namespace vt
