// File names as the show writes them: backslashes and any letter case
// ("gfx\Font0A.tga"). On Linux a name maps to a real path by turning '\'
// into '/' and, where the exact name is missing, matching each component
// without regard to ASCII case within its folder.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// Returns the existing path the name refers to, or the name with slashes
// when nothing matches (so the caller's open fails with the usual error).
std::string ResolvePath(std::string_view name);

// True when ResolvePath finds an existing file or folder.
bool PathExists(std::string_view name);

// Removes a file that a failed run began to write, so nothing half-written
// stays; anything but a regular file (a device, a pipe) is left alone.
void RemoveUnfinished(const std::string& path);

}  // namespace vt
