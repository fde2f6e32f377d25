// Shared helpers of the asset tests: where the generated pictures are and
// how the show's loader sees them.
#pragma once

#include <string>
#include <string_view>

#include "graphics/BitmapEx.h"

namespace vt::test {

// The show folder the build writes into (gfx/ below it).
inline std::string ShowDir() { return VT_SHOW_DIR; }

// Loads a picture the way the scenes do: LoadFromFileAs with ikAuto and a
// name such as "gfx\Font0A.tga", relative to the show folder.
TBitmapEx LoadShowPicture(std::string_view sceneName);

// The raw TGA header fields of a generated file.
struct TTargaHeader {
  int ImageType = 0;
  int Depth = 0;
  bool TopDown = false;
};
TTargaHeader ReadTargaHeader(const std::string& path);

}  // namespace vt::test
