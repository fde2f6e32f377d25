// TGA output and input for the asset tools. The writer produces the four
// true-colour kinds the show's loader reads (uncompressed or run-length,
// 24 or 32 bits, rows stored bottom-up or top-down); its bytes depend only
// on the picture and the options. The reader is the tools' own check of
// what was written (the preview reads the files back through it).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Picture.h"

namespace vt {

enum TTargaEncoding : std::uint8_t { teUncompressed, teRunLength };
enum TTargaDepth : std::uint8_t { td24Bit = 24, td32Bit = 32 };
enum TTargaRowOrder : std::uint8_t { toBottomUp, toTopDown };

struct TTargaOptions {
  TTargaEncoding Encoding = teUncompressed;
  TTargaDepth Depth = td32Bit;
  TTargaRowOrder RowOrder = toBottomUp;
  std::string Identification;  // optional image ID field, at most 255 bytes
};

// The file's bytes. 24-bit output drops the alpha byte. Run-length packets
// never run past the end of a row. Raises vt::Exception for a picture of
// no pixels or larger than 65535 on a side, or an ID over 255 bytes.
std::vector<std::uint8_t> EncodeTarga(const TPicture& picture, const TTargaOptions& options);
void WriteTargaFile(const std::string& path, const TPicture& picture, const TTargaOptions& options);

// What a TGA file held: the pixels (24-bit files read with alpha 255) and
// how it was stored.
struct TTargaFile {
  TPicture Picture;
  TTargaOptions Options;
};

// Reads types 2 and 10 at 24 and 32 bits, either row order, either pixel
// order within rows; raises vt::Exception for anything else or for data
// that ends early.
TTargaFile DecodeTarga(std::span<const std::uint8_t> bytes);
TTargaFile ReadTargaFile(const std::string& path);

}  // namespace vt
