// WritePngFile on libpng.
#include "assetpreview/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/Exception.h"

namespace vt {

namespace {
struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

void WritePngFile(const std::string& path, const TPicture& picture) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw Exception("Cannot create \"" + path + "\"");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    throw Exception("Cannot start libpng");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(picture.Width) * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created
  // between here and the end of the writes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw Exception("Cannot write \"" + path + "\"");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width),
               static_cast<png_uint_32>(picture.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < picture.Height; ++y) {
    const auto src = picture.Row(y);
    for (std::size_t x = 0; x < src.size(); ++x) {
      row[3 * x] = PixelR(src[x]);
      row[3 * x + 1] = PixelG(src[x]);
      row[3 * x + 2] = PixelB(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace vt
