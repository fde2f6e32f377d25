// libjpeg compression into memory. libjpeg reports fatal errors through
// error_exit, which must not return: it jumps back to the setjmp in
// Compress, where only plain C data lives, and the caller raises.
#include "impactgen/JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "base/Exception.h"

namespace vt::impact {

namespace {

// Compresses an RGB picture into a JPEG held in memory and turns libjpeg's fatal errors into
// exceptions. EncodeJpeg checks the sizes, prepares a TJob and calls Compress, which returns false
// if ErrorExit jumps back into it. The TJob lives in EncodeJpeg's frame and is reached from
// ErrorExit through client_data, so the message outlives the jump.
struct TJob {
  jpeg_error_mgr Errors;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  jpeg_compress_struct Info;
  unsigned char* Buffer;
  unsigned long Size;
};

void ErrorExit(j_common_ptr info) {
  TJob* job = static_cast<TJob*>(info->client_data);
  (*info->err->format_message)(info, job->Message);
  std::longjmp(job->Jump, 1);
}

bool Compress(TJob& job, const std::uint8_t* rgb, std::int32_t width, std::int32_t height, int quality,
              TChromaSampling sampling) {
  // setjmp returns 0 on the direct call and 1 when ErrorExit jumps here, so a failure in any later
  // step leaves through this line.
  if (setjmp(job.Jump) != 0) return false;
  // Buffer is null and Size 0 here, so libjpeg allocates the output itself and enlarges it as
  // needed. Both fields are final only after jpeg_finish_compress.
  jpeg_mem_dest(&job.Info, &job.Buffer, &job.Size);
  job.Info.image_width = static_cast<JDIMENSION>(width);
  job.Info.image_height = static_cast<JDIMENSION>(height);
  job.Info.input_components = 3;
  job.Info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the calls and fields below
  // override them and must stay after. For RGB input they choose YCbCr, which makes component 0
  // luma.
  jpeg_set_defaults(&job.Info);
  jpeg_set_quality(&job.Info, quality, TRUE);
  job.Info.dct_method = JDCT_ISLOW;
  job.Info.optimize_coding = TRUE;
  // Luma carries the sampling factors: 2 x 2 on luma halves both chroma planes.
  const int luma = sampling == TChromaSampling::csHalf ? 2 : 1;
  for (int i = 0; i < job.Info.num_components; ++i) {
    job.Info.comp_info[i].h_samp_factor = i == 0 ? luma : 1;
    job.Info.comp_info[i].v_samp_factor = i == 0 ? luma : 1;
  }
  jpeg_start_compress(&job.Info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
  while (job.Info.next_scanline < job.Info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + job.Info.next_scanline * stride);
    jpeg_write_scanlines(&job.Info, &row, 1);
  }
  jpeg_finish_compress(&job.Info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(std::span<const std::uint8_t> rgb, std::int32_t width,
                                     std::int32_t height, int quality, TChromaSampling sampling) {
  if (width <= 0 || height <= 0 || width > 65500 || height > 65500)
    throw Exception("JPEG encoder: picture size out of range");
  // Widening before multiplying matters: 65500 x 65500 x 3 does not fit in 32 bits. The range
  // check above has already ruled out negative sides.
  if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
    throw Exception("JPEG encoder: pixel buffer does not match the size");
  TJob job{};
  // jpeg_std_error fills in all the handlers, so error_exit is replaced after it.
  // jpeg_create_compress needs err set and keeps both err and client_data.
  job.Info.err = jpeg_std_error(&job.Errors);
  job.Errors.error_exit = ErrorExit;
  job.Info.client_data = &job;
  jpeg_create_compress(&job.Info);
  const bool ok = Compress(job, rgb.data(), width, height, quality, sampling);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(job.Buffer, job.Buffer + job.Size);
  jpeg_destroy_compress(&job.Info);
  std::free(job.Buffer);
  // Thrown only after the clean-up above, since neither libjpeg's memory nor Buffer has a
  // destructor to release it.
  if (!ok) throw Exception(std::string("JPEG encoder: ") + job.Message);
  return out;
}

}  // namespace vt::impact
