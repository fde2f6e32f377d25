// PNG output for the preview sheet (8-bit RGB, no time stamp).
#pragma once

#include <string>

#include "common/Picture.h"

namespace vt {

// Writes the picture's colour bytes (alpha dropped); raises vt::Exception
// ("Could not write picture <path>") on failure.
void WritePngFile(const std::string& path, const TPicture& picture);

}  // namespace vt
