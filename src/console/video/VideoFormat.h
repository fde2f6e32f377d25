// The video containers the program writes and the encoders each takes, by
// the file's extension: .mp4 holds H.264 and AAC; .webm and .mkv hold AV1
// (or VP9 where the library has no AV1 encoder) and Opus.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vt {

enum class TVideoContainer { vcMp4, vcWebm, vcMatroska };

// By the extension, in any case; nullopt for any other.
std::optional<TVideoContainer> VideoContainerFor(std::string_view path);

struct TVideoFormat {
  const char* Muxer;                          // libavformat's short name
  std::span<const char* const> VideoEncoders;  // libavcodec's names, the first the library has
  std::span<const char* const> AudioEncoders;
  int AudioRate;  // samples a second in the file (Opus takes 48 kHz only)
};

const TVideoFormat& VideoFormatOf(TVideoContainer container);

}  // namespace vt
