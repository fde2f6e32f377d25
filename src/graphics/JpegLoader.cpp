// JPEG decoding through libjpeg at full size with its default (accurate
// integer) settings, straight into 24-bit blue-green-red rows. libjpeg
// reports fatal errors through error_exit, which must not return: it jumps
// back here with the message number, and the picture is raised as
// "JPEG error #<n>". Between setjmp and the jump only plain C data lives,
// so no destructor is skipped.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "base/Exception.h"
#include "graphics/BitmapEx.h"
#include "graphics/PictureFile.h"

namespace vt {

namespace {

// Progressive files may hold any number of scans; a damaged one can make
// the decoder loop over thousands of tiny ones. Real pictures use < 20.
constexpr int kMaxScans = 256;
// Ceiling for libjpeg's own working memory (coefficient buffers).
constexpr long kMaxDecoderMemory = 512L << 20;

enum TJpegFailure : int { jfNone = 0, jfDecoder, jfScans };

struct TJpegContext {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Error;
  jpeg_progress_mgr Progress;
  std::jmp_buf Jump;
  TJpegFailure Failure;
  int MessageCode;
  bool Created;
};

TJpegContext* ContextOf(j_common_ptr info) {
  return reinterpret_cast<TJpegContext*>(reinterpret_cast<char*>(info) -
                                         offsetof(TJpegContext, Info));
}

void ErrorExit(j_common_ptr info) {
  TJpegContext* c = ContextOf(info);
  c->Failure = jfDecoder;
  c->MessageCode = info->err->msg_code;
  std::longjmp(c->Jump, 1);
}

// Warnings (corrupt data that the decoder works around) are not fatal, as
// in libjpeg's own tools; nothing is printed.
void OutputMessage(j_common_ptr) {}

void CheckScans(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > kMaxScans) {
    TJpegContext* c = ContextOf(info);
    c->Failure = jfScans;
    std::longjmp(c->Jump, 1);
  }
}

// Reads the header and starts decompression. False on a decoder error.
bool StartDecode(TJpegContext& c, std::span<const std::uint8_t> bytes) {
  if (setjmp(c.Jump) != 0) return false;
  jpeg_create_decompress(&c.Info);
  c.Created = true;
  c.Info.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&c.Info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&c.Info, TRUE);
  c.Info.out_color_space = JCS_EXT_BGR;  // grey pictures are expanded too
  c.Info.progress = &c.Progress;
  jpeg_calc_output_dimensions(&c.Info);
  return true;
}

bool RunDecode(TJpegContext& c) {
  if (setjmp(c.Jump) != 0) return false;
  jpeg_start_decompress(&c.Info);
  return true;
}

// Reads every scan line into rows (one pointer per output row).
bool ReadRows(TJpegContext& c, JSAMPROW* rows) {
  if (setjmp(c.Jump) != 0) return false;
  while (c.Info.output_scanline < c.Info.output_height) {
    JSAMPROW row = rows[c.Info.output_scanline];
    jpeg_read_scanlines(&c.Info, &row, 1);
  }
  jpeg_finish_decompress(&c.Info);
  return true;
}

// Destroys the decoder on every way out, exceptions included.
struct TJpegGuard {
  TJpegContext& C;
  ~TJpegGuard() {
    if (C.Created) jpeg_destroy_decompress(&C.Info);
  }
};

[[noreturn]] void Fail(const TJpegContext& c) {
  if (c.Failure == jfScans) throw Exception("JPEG picture has too many scans");
  throw Exception("JPEG error #" + std::to_string(c.MessageCode));
}

}  // namespace

void TBitmapEx::LoadFromJPEGStream(std::span<const std::uint8_t> bytes) {
  TJpegContext c{};
  c.Info.err = jpeg_std_error(&c.Error);
  c.Error.error_exit = ErrorExit;
  c.Error.output_message = OutputMessage;
  c.Progress.progress_monitor = CheckScans;
  TJpegGuard guard{c};
  // An empty stream gives the decoder's own "empty input" error.
  static const std::uint8_t kNothing[1] = {0};
  if (!StartDecode(c, bytes.empty() ? std::span<const std::uint8_t>(kNothing, 0) : bytes))
    Fail(c);
  const JDIMENSION w = c.Info.output_width, h = c.Info.output_height;
  if (w > static_cast<JDIMENSION>(kMaxBitmapSide) || h > static_cast<JDIMENSION>(kMaxBitmapSide) ||
      std::int64_t{w} * h > kMaxBitmapPixels)
    throw Exception("Bitmap size out of range");
  if (!RunDecode(c)) Fail(c);
  if (c.Info.output_components != 3)
    throw Exception("JPEG error #" + std::to_string(static_cast<int>(JERR_BAD_J_COLORSPACE)));

  TBitmapEx picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSizeForOverwrite(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  std::vector<JSAMPROW> rows(h);
  for (JDIMENSION y = 0; y < h; ++y) rows[y] = picture.ScanLine(static_cast<std::int32_t>(y));
  if (!ReadRows(c, rows.data())) Fail(c);
  Assign(std::move(picture));
}

void TBitmapEx::LoadFromJPEGFile(std::string_view fileName) {
  const std::vector<std::uint8_t> bytes = ReadPictureFile(fileName);
  LoadFromJPEGStream(bytes);
}

}  // namespace vt
