// Whole-file reads and writes for the tests. A read gives an empty result
// when the file cannot be read (tests poll for files that are still to
// come); a write raises when the file cannot be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vt::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// Replaces the file with `bytes`.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vt::test
