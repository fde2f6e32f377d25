/*
 * Moves whole files to and from memory for the tests. The public functions only choose the
 * container, while one template reads and one function writes, both in binary mode so that the
 * bytes pass unchanged.
 */
#include "common/FileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vt::test {

namespace {

template <typename TResult>
TResult Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open yields the end at once, which gives the empty result.
  return TResult(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  // A failed open is caught here too, since the stream stays failed through the write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) { return Read<std::vector<std::uint8_t>>(path); }

std::string ReadText(const std::filesystem::path& path) { return Read<std::string>(path); }

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  Write(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteText(const std::filesystem::path& path, std::string_view bytes) { Write(path, bytes.data(), bytes.size()); }

}  // namespace vt::test
