// Reading a picture file whole, for the loaders that decode from bytes.
// Internal to the graphics library.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vt {

// The file's bytes, the name mapped through ResolvePath. A missing or
// unreadable file raises vt::Exception("Cannot open file \"<name>\". <reason>").
std::vector<std::uint8_t> ReadPictureFile(std::string_view fileName);

// Opens the file and closes it again, raising like ReadPictureFile.
void OpenPictureFile(std::string_view fileName);

}  // namespace vt
