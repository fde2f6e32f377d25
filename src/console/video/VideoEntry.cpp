// The video library's export, looked up by name when a run writes a video.
#include "console/video/VideoOutput.h"
#include "console/video/VideoWriter.h"

extern "C" __attribute__((visibility("default"))) vt::TVideoOutput* VtOpenVideoOutput(
    const std::string& path, const vt::TVideoSettings& settings) {
  return new vt::TVideoWriter(path, settings);
}

// The type must match what the program casts the symbol to.
static_assert(std::is_same_v<decltype(&VtOpenVideoOutput), vt::TOpenVideoOutput>);
