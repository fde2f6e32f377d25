// Whole-file reads for the picture loaders.
#include "graphics/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/Exception.h"
#include "platform/Files.h"

namespace vt {

namespace {

// No picture of the show comes near this; a bigger file is not a picture.
constexpr long kMaxPictureFileBytes = 256L << 20;

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void OpenError(std::string_view fileName, const char* reason) {
  throw Exception("Cannot open file \"" + std::string(fileName) + "\". " + reason);
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(std::string_view fileName) {
  const std::string path = ResolvePath(fileName);
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) OpenError(fileName, std::strerror(errno));
  if (std::fseek(file.get(), 0, SEEK_END) != 0) OpenError(fileName, std::strerror(errno));
  const long size = std::ftell(file.get());
  if (size < 0) OpenError(fileName, std::strerror(errno));
  if (size > kMaxPictureFileBytes) OpenError(fileName, "The file is too large");
  std::rewind(file.get());
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    throw Exception("Stream read error");
  return bytes;
}

void OpenPictureFile(std::string_view fileName) {
  const std::string path = ResolvePath(fileName);
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) OpenError(fileName, std::strerror(errno));
}

}  // namespace vt
