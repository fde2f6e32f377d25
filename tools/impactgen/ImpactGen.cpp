// impactgen: renders the planet impact animation as one sheet of 80 x 50
// frames (a grid of 32 x 30 cells) and writes it as a picture record for
// the show's archive: one byte, the image kind (JPEG), then the JPEG file.
// Deterministic: the same textures give the same record, byte for byte.
//
//   impactgen <planet.tga> <clouds.tga> <out.rec> [--jpeg out.jpg] [--quality Q]
//             [--chroma full|half]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "common/Picture.h"
#include "graphics/BitmapEx.h"
#include "impactgen/ImpactScene.h"
#include "impactgen/JpegWriter.h"
#include "impactgen/SheetLayout.h"

namespace {

using namespace vt;
using namespace vt::impact;

// Expects exactly three paths in plain, which main has checked. Failures leave as exceptions for
// main to report, and neither output is written until the encoded sheet has decoded to the right
// size.
int Run(const std::vector<std::string>& plain, const std::string& jpegPath, int quality,
        TChromaSampling sampling) {
  const auto start = std::chrono::steady_clock::now();
  TBitmapEx planet, clouds;
  planet.LoadFromTargaFile(plain[0]);
  clouds.LoadFromTargaFile(plain[1]);
  TImpactScene scene(planet, clouds);
  // Checked before the cells are rendered; a path that just touches the surface is refused too.
  if (scene.BodyClosestApproach() <= scene.Geometry().Radius)
    throw Exception("the body's path passes through the planet");

  const std::int32_t width = kSheetColumns * kFrameWidth, height = kSheetRows * kFrameHeight;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  TBitmapEx frame;
  for (std::int32_t cell = 0; cell < kSheetCells; ++cell) {
    scene.RenderCell(cell, frame);
    // Cells fill the sheet row by row. With 32 columns of 80 x 50 frames, cell 33 is column 1 of
    // row 1, so its corner is x0 = 80, y0 = 50.
    const std::int32_t x0 = cell % kSheetColumns * kFrameWidth, y0 = cell / kSheetColumns * kFrameHeight;
    for (std::int32_t y = 0; y < kFrameHeight; ++y) {
      const std::uint32_t* src = frame.ScanLine32(y);
      // The sheet is packed RGB without row padding, so one pixel down is width * 3 bytes on.
      // Widening y0 + y first keeps the whole index in size_t.
      std::uint8_t* dst = &rgb[(static_cast<std::size_t>(y0 + y) * width + x0) * 3];
      for (std::int32_t x = 0; x < kFrameWidth; ++x) {
        dst[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
        dst[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
        dst[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
      }
    }
  }
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(rgb, width, height, quality, sampling);
  // Read it back the way the show does, to check the size and report the loss.
  TBitmapEx decoded;
  decoded.LoadFromJPEGStream(jpeg);
  if (decoded.Width() != width || decoded.Height() != height) throw Exception("the sheet does not read back");
  // The comparison below reads whole 32-bit pixels, so the decoded picture is brought to that
  // format first.
  decoded.Ensure32Bit();
  double squares = 0;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint32_t* row = decoded.ScanLine32(y);
    for (std::int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        // Shifts of 16, 8 and 0 pick red, green and blue, matching the byte order in rgb.
        const double d = static_cast<double>((row[x] >> (16 - 8 * c)) & 0xFF) -
                         rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c];
        squares += d * d;
      }
  }
  // The mean squared error is taken over all three channels; a mean of 6.5025 gives 40 dB. The
  // floor of 1e-9 avoids a division by zero when the decoded sheet equals the source.
  const double psnr = 10.0 * std::log10(255.0 * 255.0 / std::max(squares / (3.0 * width * height), 1e-9));
  std::vector<std::uint8_t> record;
  record.reserve(jpeg.size() + 1);
  record.push_back(static_cast<std::uint8_t>(ikJPEG));
  record.insert(record.end(), jpeg.begin(), jpeg.end());
  WriteWholeFile(plain[2], record);
  // This copy lacks the leading kind byte, so it is a plain JPEG file.
  if (!jpegPath.empty()) WriteWholeFile(jpegPath, jpeg);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("impactgen: %d cells, sheet %d x %d, JPEG %zu bytes (quality %d, %s chroma, PSNR %.1f dB), %.1f s\n",
              kSheetCells, width, height, jpeg.size(), quality,
              sampling == TChromaSampling::csHalf ? "2 x 2" : "full", psnr, seconds);
  return 0;
}

}  // namespace

// Options and paths may be mixed in any order, since whatever is not taken as an option is
// collected as a path. Exit codes are 0 for success, 1 for an exception and 2 for wrong usage.
int main(int argc, char** argv) {
  std::vector<std::string> plain;
  std::string jpegPath;
  int quality = kSheetQuality;
  TChromaSampling sampling = kSheetChroma;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--jpeg" && i + 1 < argc) jpegPath = argv[++i];
    else if (a == "--quality" && i + 1 < argc) quality = std::atoi(argv[++i]);
    else if (a == "--chroma" && i + 1 < argc) {
      const std::string v = argv[++i];
      // A bad value stays recorded even if a later --chroma is valid; the csHalf it leaves in
      // sampling is never used, because the check after the loop stops the run.
      ok = ok && (v == "full" || v == "half");
      sampling = v == "full" ? TChromaSampling::csFull : TChromaSampling::csHalf;
    } else plain.push_back(a);
  }
  // Text that is not a number becomes 0 through atoi, so the lower bound on quality rejects it as
  // well.
  if (!ok || plain.size() != 3 || quality < 1 || quality > 100) {
    std::fprintf(stderr, "usage: impactgen <planet.tga> <clouds.tga> <out.rec> [--jpeg out.jpg] [--quality Q]"
                         " [--chroma full|half]\n");
    return 2;
  }
  try {
    return Run(plain, jpegPath, quality, sampling);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "impactgen: %s\n", e.what());
    return 1;
  }
}
