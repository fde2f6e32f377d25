// Containers by extension, and the encoders each one holds.
#include "console/video/VideoFormat.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vt {

namespace {
constexpr const char* kH264[] = {"libx264"};
constexpr const char* kAac[] = {"aac"};
constexpr const char* kAv1OrVp9[] = {"libsvtav1", "libvpx-vp9"};
constexpr const char* kOpus[] = {"libopus"};

// The spans in these entries point into the arrays above, whose static storage keeps them valid
// for as long as the entries exist.
constexpr TVideoFormat kMp4{"mp4", kH264, kAac, 44100};
constexpr TVideoFormat kWebm{"webm", kAv1OrVp9, kOpus, 48000};
constexpr TVideoFormat kMatroska{"matroska", kAv1OrVp9, kOpus, 48000};
}  // namespace

std::optional<TVideoContainer> VideoContainerFor(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: in clips.mp4/out the dot is at 5 and the
  // slash at 9, so the path has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  std::string ext(path.substr(dot + 1));
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the unsigned char.
  std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "mp4") return TVideoContainer::vcMp4;
  if (ext == "webm") return TVideoContainer::vcWebm;
  if (ext == "mkv") return TVideoContainer::vcMatroska;
  return std::nullopt;
}

const TVideoFormat& VideoFormatOf(TVideoContainer container) {
  switch (container) {
    case TVideoContainer::vcWebm: return kWebm;
    case TVideoContainer::vcMatroska: return kMatroska;
    case TVideoContainer::vcMp4: break;
  }
  return kMp4;
}

}  // namespace vt
