// TPicture storage and whole-file input and output for the asset tools.
#include "common/Picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Exception.h"

namespace vt {

TPicture::TPicture(std::int32_t width, std::int32_t height, std::uint32_t fill)
    : Width(width), Height(height),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::span<std::uint32_t> TPicture::Row(std::int32_t y) {
  return std::span<std::uint32_t>(Pixels).subspan(Index(0, y), static_cast<std::size_t>(Width));
}

std::span<const std::uint32_t> TPicture::Row(std::int32_t y) const {
  return std::span<const std::uint32_t>(Pixels).subspan(Index(0, y), static_cast<std::size_t>(Width));
}

namespace {
struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;
}  // namespace

void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Written under a temporary name and renamed over the target, so a run
  // that fails half way leaves the old file or none, never a short one.
  const std::string temporary = path + ".tmp";
  TFileHandle file(std::fopen(temporary.c_str(), "wb"));
  if (!file) throw Exception("Cannot create \"" + path + "\": " + std::strerror(errno));
  const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw Exception("Cannot write \"" + path + "\": " + reason);
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  TFileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) throw Exception("Cannot open \"" + path + "\": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) throw Exception("Cannot read \"" + path + "\"");
  return bytes;
}

}  // namespace vt
