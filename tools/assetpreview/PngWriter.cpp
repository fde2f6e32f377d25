// WritePngFile through the show's PNG writer (console/recording), a row of
// colour bytes at a time.
#include "assetpreview/PngWriter.h"

#include <vector>

#include "console/recording/CellPainter.h"

namespace vt {

void WritePngFile(const std::string& path, const TPicture& picture) {
  TPngRowWriter writer(path, picture.Width, picture.Height);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width) * 3);
  for (std::int32_t y = 0; y < picture.Height; ++y) {
    const auto src = picture.Row(y);
    for (std::size_t x = 0; x < src.size(); ++x) {
      row[3 * x] = PixelR(src[x]);
      row[3 * x + 1] = PixelG(src[x]);
      row[3 * x + 2] = PixelB(src[x]);
    }
    writer.WriteRow(row.data());
  }
  writer.Close();
}

}  // namespace vt
