// Reading a picture file whole, for the loaders that decode from bytes.
// Internal to the graphics library.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vt {

// The file's bytes, the name mapped through ResolvePath. A missing or
// unreadable file, a folder or anything but a regular file (a FIFO is
// refused at once, not waited on) raises
// vt::Exception("Cannot open file \"<name>\". <reason>"), as does a file
// over the pictures' size cap ("The file is too large").
std::vector<std::uint8_t> ReadPictureFile(std::string_view fileName);

// Opens the file and closes it again, raising like ReadPictureFile.
void OpenPictureFile(std::string_view fileName);

}  // namespace vt
