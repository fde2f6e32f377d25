// Frames of the real show for the side-by-side benchmarks: the show is
// played step by step as a recording plays it (one render, then one
// process step), with a fixed seed, and the 80 by 50 frame is kept at
// fixed points of every part, together with the frame one step earlier
// (what a diff is taken against) and the converter the frame is shown
// with. Needs the show folder (pictures, archive).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ascii/ASCIIMapper.h"
#include "console/ConsoleHost.h"

namespace vt::bench {

inline constexpr std::int32_t kFrameWidth = 80;
inline constexpr std::int32_t kFrameHeight = 50;
inline constexpr std::size_t kFramePixels = kFrameWidth * kFrameHeight;

struct TShowFrame {
  std::int32_t Part = 0;     // index in play order
  std::int32_t Counter = 0;  // the part's Counter when the frame was drawn
  std::int32_t Step = 0;     // process steps since the show started
  std::int32_t Mapper = 0;   // converter the show used for this frame
  std::vector<std::uint32_t> Pixels;    // raw pixel values, row by row
  std::vector<std::uint32_t> Previous;  // the frame one step earlier
};

struct TShowCapture {
  std::array<TASCIIMapper, kShowMapperCount> Mappers;
  std::vector<TShowFrame> Frames;
};

struct TCaptureSettings {
  std::string ShowDir;        // folder with gfx/ (the program's working folder)
  std::uint32_t Seed = 1;     // the shared generator's seed
  std::int32_t PerPart = 3;   // frames kept per part, evenly spread over it
};

// Called for every rendered frame: step, current part, pixels, and the
// console cells the frame was converted to.
using TFrameVisitor = std::function<void(std::int32_t step, std::int32_t part, std::span<const std::uint32_t> pixels,
                                         std::span<const TConsoleCell> cells)>;

// Plays the whole show once. Raises vt::Exception when the show folder
// cannot be used.
TShowCapture CaptureShowFrames(const TCaptureSettings& settings, const TFrameVisitor& visit = {});

// A capture as a file, so that runs under callgrind need not play the show.
void SaveCapture(const TShowCapture& capture, const std::string& path);
TShowCapture LoadCapture(const std::string& path);

// The show folder: $VT_SHOW_DIR when set, else the build's.
std::string DefaultShowDir();

}  // namespace vt::bench
