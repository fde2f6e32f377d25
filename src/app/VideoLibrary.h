// The video library (console/video/VideoOutput.h) loaded on first use from
// the folder the codec library is in, and kept loaded: the writers it makes
// run its code until the process ends.
#pragma once

#include <memory>
#include <string>

#include "console/video/VideoOutput.h"

namespace vt {

// The library's path: beside the codec library of the show's layout.
std::string VideoLibraryPath();

// A writer for `path`; raises the writer's vt::Exception, or
// "Could not write video <path>: <library> did not load (<reason>)".
std::unique_ptr<TVideoOutput> OpenVideoOutput(const std::string& path, const TVideoSettings& settings);

}  // namespace vt
