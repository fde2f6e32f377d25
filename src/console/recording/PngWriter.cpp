// PNG output through libpng, with its errors turned into exceptions.
#include <png.h>

#include <cstdio>
#include <memory>

#include "base/Exception.h"
#include "console/recording/CellPainter.h"

namespace vt {

struct TPngRowWriter::TState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
  ~TState() {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

namespace {
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  // Unwinding out of libpng is not safe; longjmp back to the setjmp of the
  // call that failed.
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Each libpng call sits in a function of its own with its own setjmp and no
// C++ object with a destructor in its frame.
bool Begin(png_structp png, png_infop info, FILE* file, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}
bool Row(png_structp png, const std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, const_cast<png_bytep>(row));
  return true;
}
bool End(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

TPngRowWriter::TPngRowWriter(const std::string& path, int width, int height)
    : Error_("Could not write picture " + path), Height_(height), State_(std::make_unique<TState>()) {
  if (width <= 0 || height <= 0) throw Exception(Error_);
  State_->file = std::fopen(path.c_str(), "wb");
  if (!State_->file) throw Exception(Error_);
  State_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!State_->png) throw Exception(Error_);
  State_->info = png_create_info_struct(State_->png);
  if (!State_->info || !Begin(State_->png, State_->info, State_->file, width, height)) throw Exception(Error_);
}

TPngRowWriter::~TPngRowWriter() = default;

void TPngRowWriter::WriteRow(const std::uint8_t* rgb) {
  if (Rows_ >= Height_ || !Row(State_->png, rgb)) throw Exception(Error_);
  ++Rows_;
}

void TPngRowWriter::Close() {
  if (!State_->file) return;
  const bool ok = Rows_ == Height_ && End(State_->png);
  const bool closed = std::fclose(State_->file) == 0;
  State_->file = nullptr;
  if (!ok || !closed) throw Exception(Error_);
}

void WritePng(const std::string& path, const TRgbImage& image) {
  if (image.Width <= 0 || image.Height <= 0) throw Exception("Could not write picture " + path);
  TPngRowWriter writer(path, image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y) writer.WriteRow(image.Row(y));
  writer.Close();
}

}  // namespace vt
