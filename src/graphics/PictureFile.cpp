// Whole-file reads for the picture loaders.
#include "graphics/PictureFile.h"

#include <string>

#include "base/Exception.h"
#include "platform/Files.h"

namespace vt {

namespace {

// No picture of the show comes near this; a bigger file is not a picture.
constexpr std::int64_t kMaxPictureFileBytes = 256LL << 20;

[[noreturn]] void OpenError(std::string_view fileName, const std::string& reason) {
  throw Exception("Cannot open file \"" + std::string(fileName) + "\". " + reason);
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(std::string_view fileName) {
  const TInputFile file(ResolvePath(fileName));
  if (!file.IsOpen()) OpenError(fileName, file.Reason());
  if (file.Size() > kMaxPictureFileBytes) OpenError(fileName, "The file is too large");
  std::vector<std::uint8_t> bytes;
  if (!file.ReadAll(bytes)) throw Exception("Stream read error");
  return bytes;
}

void OpenPictureFile(std::string_view fileName) {
  const TInputFile file(ResolvePath(fileName));
  if (!file.IsOpen()) OpenError(fileName, file.Reason());
}

}  // namespace vt
