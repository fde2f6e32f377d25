// Loading a picture record from the asset archive: the record's first byte
// is the image kind, the rest the picture file's bytes.
#include <vector>

#include "archive/Xarq.h"
#include "graphics/BitmapEx.h"

namespace vt {

std::int32_t TBitmapEx::LoadFromArchive(TXarq& archive, std::string_view name) {
  try {
    std::vector<std::uint8_t> record;
    const int r = archive.ReadRecord(name, record);
    // A failed read hands over nothing, so there is no kind byte to read.
    if (r != 0) return kLoadFromArchiveFailed;
    return LoadFromPictureRecord(record);
  } catch (...) {
    return kLoadFromArchiveFailed;
  }
}

}  // namespace vt
