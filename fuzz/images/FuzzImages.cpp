// libFuzzer target over the picture loaders. The first byte chooses the
// loader (0 BMP, 1 TGA, 2 JPEG, as the archive's kind byte; other values
// go round these three), the rest is the file. A picture that loads is then
// drawn and flipped, so its size and format must be consistent.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "graphics/BitmapEx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  vt::TBitmapEx picture;
  try {
    switch (data[0] % 3) {
      case 0: picture.LoadFromBMPStream(file); break;
      case 1: picture.LoadFromTargaStream(file); break;
      default: picture.LoadFromJPEGStream(file); break;
    }
  } catch (const std::exception&) {
    return 0;  // damaged input: a clear error is the expected outcome
  }
  if (picture.Width() > 0 && picture.Height() > 0 &&
      static_cast<std::int64_t>(picture.Width()) * picture.Height() <= 1 << 20) {
    vt::TBitmapEx frame(80, 50);
    picture.DrawToDC(frame, -3, -2, 0);
    picture.FlipHorizontal();
    picture.FlipVertical();
    picture.SetAlphaChannel(255);
    picture.DrawAlpha(frame, 5, 5, 0, 200);
    vt::TBitmapEx half;
    picture.ShrinkHalf(half);
  }
  return 0;
}
