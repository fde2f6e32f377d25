// TGA output for the asset tools: the four true-colour kinds the show's
// loader reads (uncompressed or run-length, 24 or 32 bits, rows stored
// bottom-up or top-down); the bytes depend only on the picture and the
// options. Reading them back is the show's own loader's job
// (TBitmapEx::LoadFromTargaStream).
#pragma once

#include <cstdint>
#include <string>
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

}  // namespace vt
