// A PSF1 console font (the format of the Linux console's fonts): 256 or 512
// glyphs, eight pixels wide, one byte a row with the leftmost pixel in the
// most significant bit. Used to draw console cells as pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

class TPsfFont {
 public:
  // Reads a font file, gzip-compressed or plain. Raises vt::Exception
  // ("Could not read console font <path>" / "Not a PSF1 console font <path>").
  static TPsfFont LoadFromFile(const std::string& path);
  // Parses the bytes of a decompressed font; raises as above with `name`.
  static TPsfFont FromBytes(std::span<const std::uint8_t> bytes, const std::string& name);

  // The font every picture of the show uses: 8 by 8 code page 437 glyphs,
  // square cells as the show was drawn for. console-data's 8x8 IBM font for
  // code page 865 is code page 437 except at 0x9B, 0x9D and 0xAF (ø Ø ¤);
  // those three glyphs (¢ ¥ ») come from its code page 850 sibling, whose
  // glyphs are the same wherever the two code pages agree. Raises as
  // LoadFromFile, or "Not an 8 by 8 console font <path>".
  static TPsfFont LoadPictureFont();
  static constexpr const char* kPicturePath = "/usr/share/consolefonts/cp865-8x8.psf.gz";
  static constexpr const char* kPictureSiblingPath = "/usr/share/consolefonts/cp850-8x8.psf.gz";

  static constexpr int Width() { return 8; }
  int Height() const { return Height_; }
  int GlyphCount() const { return GlyphCount_; }
  // The rows of glyph `code` (0 .. GlyphCount - 1), top row first.
  std::span<const std::uint8_t> Glyph(int code) const {
    return {Glyphs_.data() + static_cast<std::size_t>(code) * Height_, static_cast<std::size_t>(Height_)};
  }

 private:
  int Height_ = 0;
  int GlyphCount_ = 0;
  std::vector<std::uint8_t> Glyphs_;
};

}  // namespace vt
