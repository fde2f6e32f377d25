// PNG output through libpng, with its errors turned into exceptions.
#include <png.h>

#include <cstdio>
#include <memory>

#include "base/Exception.h"
#include "console/recording/CellPainter.h"

namespace vt {

namespace {
struct TPngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~TPngWriteState() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  // Unwinding out of libpng is not safe; longjmp back to the setjmp below.
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Separate function so no C++ object with a destructor lives in the frame
// that setjmp returns into twice.
bool WriteRows(FILE* file, const TRgbImage& image, TPngWriteState& state) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_init_io(state.png, file);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(state.png, state.info);
  for (int y = 0; y < image.Height; ++y) png_write_row(state.png, const_cast<png_bytep>(image.Row(y)));
  png_write_end(state.png, nullptr);
  return true;
}
}  // namespace

void WritePng(const std::string& path, const TRgbImage& image) {
  const std::string error = "Could not write picture " + path;
  if (image.Width <= 0 || image.Height <= 0) throw Exception(error);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw Exception(error);
  TPngWriteState state;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!state.png) throw Exception(error);
  state.info = png_create_info_struct(state.png);
  if (!state.info) throw Exception(error);
  const bool ok = WriteRows(file.get(), image, state);
  if (std::fclose(file.release()) != 0 || !ok) throw Exception(error);
}

}  // namespace vt
