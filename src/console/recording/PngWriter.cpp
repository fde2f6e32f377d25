// PNG output through libpng, with its errors turned into exceptions.
#include <png.h>

#include <cstdio>
#include <memory>

#include "base/Exception.h"
#include "console/recording/CellPainter.h"
#include "console/recording/OutputFile.h"

namespace vt {

struct TPngRowWriter::TState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<TOutputFile> owned;  // the file named, with the path constructor
  TOutputFile* out = nullptr;
  ~TState() { png_destroy_write_struct(&png, info ? &info : nullptr); }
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
    : TPngRowWriter(std::make_unique<TOutputFile>(path, "Could not write picture " + path), width, height) {}

TPngRowWriter::TPngRowWriter(TOutputFile& out, int width, int height)
    : Error_(out.Error()), Height_(height), State_(std::make_unique<TState>()) {
  State_->out = &out;
  if (width <= 0 || height <= 0 || !out.Stream()) throw Exception(Error_);
  State_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!State_->png) throw Exception(Error_);
  State_->info = png_create_info_struct(State_->png);
  if (!State_->info || !Begin(State_->png, State_->info, out.Stream(), width, height)) throw Exception(Error_);
}

TPngRowWriter::TPngRowWriter(std::unique_ptr<TOutputFile> owned, int width, int height)
    : TPngRowWriter(*owned, width, height) {
  State_->owned = std::move(owned);
}

TPngRowWriter::~TPngRowWriter() = default;

void TPngRowWriter::WriteRow(const std::uint8_t* rgb) {
  if (Rows_ >= Height_ || !Row(State_->png, rgb)) throw Exception(Error_);
  ++Rows_;
}

void TPngRowWriter::Close() {
  if (!State_->out) return;
  TOutputFile& out = *State_->out;
  State_->out = nullptr;
  if (Rows_ != Height_ || !End(State_->png)) throw Exception(Error_);
  if (State_->owned) {
    out.Commit();
  } else {
    out.Complete();
  }
}

void WritePng(TOutputFile& out, const TRgbImage& image) {
  TPngRowWriter writer(out, image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y) writer.WriteRow(image.Row(y));
  writer.Close();
}

void WritePng(const std::string& path, const TRgbImage& image) {
  TOutputFile out(path, "Could not write picture " + path);
  WritePng(out, image);
  out.Commit();
}

}  // namespace vt
