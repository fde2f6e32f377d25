// Where each scene of the show starts and where the show ends, in process
// steps, worked out from the parts' durations by the sequencer's own rules
// (a hand-over begins half a transition before a part's end and lasts a
// whole transition). Step counts are those of the main loop: after n
// updates of one step each, the frame on screen was composed after n - 1
// steps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

class TDemoMain;

// Positions in the show are counts of process steps, 60 a second; the
// music's are seconds.
inline constexpr std::int64_t kShowStepsPerSecond = 60;
inline double ShowSeconds(std::int64_t steps) { return static_cast<double>(steps) / kShowStepsPerSecond; }

struct TShowTimeline {
  // Per scene: the step count whose frame first shows the scene's picture
  // (its transition in has begun); 0 for the first scene.
  std::vector<std::int64_t> SceneStarts;
  std::vector<std::string> SceneNames;  // class names
  // The step count at which the sequencer reports Finished (the main loop
  // ends there).
  std::int64_t Length = 0;

  std::int32_t SceneCount() const { return static_cast<std::int32_t>(SceneStarts.size()); }
  // The last scene whose start is at or before `steps`.
  std::int32_t SceneAt(std::int64_t steps) const;
};

// A part's Duration and how many process steps it takes per Counter step.
struct TPartTiming {
  std::int32_t Duration = 0;
  std::int32_t StepsPerCount = 1;
};

// Raises vt::Exception when a part's hand-over would never come (its
// Counter passes Duration - transLength / 2 before it is current).
TShowTimeline ShowTimelineOf(std::span<const TPartTiming> parts, std::int32_t transLength);
// The timeline of a show's parts, with their names.
TShowTimeline ShowTimelineOf(TDemoMain& show);

}  // namespace vt
