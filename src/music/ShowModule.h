// The soundtrack module as the show plays it: read from a regular file and
// opened with the player's settings. The sound device's player and the
// offline soundtrack of a recording both open it here, so a recording
// sounds like the show.
#pragma once

#include <iosfwd>
#include <memory>
#include <string_view>

namespace openmpt {
class module;
}

namespace vt {

// Reads `fileName` whole and opens it as a module that plays once and
// stops at its end, with the library's volume ramping (volume changes and
// note cuts smoothed so they do not click) and 8-tap interpolation. The
// library's messages go to `log`, which must outlive the module. nullptr
// when the file is missing, is no regular file (a folder, a FIFO, or a
// device that never ends such as /dev/zero), is far larger than the show's
// module, cannot be read, is empty or is not a module.
std::unique_ptr<openmpt::module> OpenShowModule(std::string_view fileName, std::ostream& log);

}  // namespace vt
