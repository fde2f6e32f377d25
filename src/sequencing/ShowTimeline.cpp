#include "sequencing/ShowTimeline.h"

#include <algorithm>

#include "base/Exception.h"
#include "sequencing/DemoMain.h"

namespace vt {

std::int32_t TShowTimeline::SceneAt(std::int64_t steps) const {
  const auto after = std::upper_bound(SceneStarts.begin(), SceneStarts.end(), steps);
  return std::max<std::int32_t>(0, static_cast<std::int32_t>(after - SceneStarts.begin()) - 1);
}

TShowTimeline ShowTimelineOf(std::span<const TPartTiming> parts, std::int32_t transLength) {
  const auto count = static_cast<std::int32_t>(parts.size());
  TShowTimeline timeline;
  timeline.SceneStarts.assign(parts.size(), 0);
  // Every part's hand-over comes within its own steps and one transition.
  std::int64_t bound = 1;
  for (const TPartTiming& part : parts) {
    if (part.StepsPerCount < 1) throw Exception("A part counts no steps");
    bound += static_cast<std::int64_t>(part.Duration) * part.StepsPerCount + transLength;
  }
  // TDemoMain::DoProcess on the parts' process calls alone: step s is the
  // s-th call; a part's Counter is its calls / StepsPerCount.
  std::vector<std::int64_t> calls(parts.size(), 0);
  std::int32_t current = 0;
  bool inTransition = false;
  std::int32_t countdown = 0;
  for (std::int64_t s = 1; s <= bound; ++s) {
    if (current >= count) {
      timeline.Length = s;
      return timeline;
    }
    if (inTransition && --countdown <= 0) {
      ++current;
      inTransition = false;
      countdown = 0;
    }
    if (current >= count) continue;
    const auto c = static_cast<std::size_t>(current);
    const bool last = current == count - 1;
    if (!inTransition && parts[c].Duration - transLength / 2 == calls[c] / parts[c].StepsPerCount) {
      inTransition = true;
      countdown = last ? 0 : transLength;
      // The frame composed after this step is the first to show the next part.
      if (!last) timeline.SceneStarts[c + 1] = s + 1;
    }
    ++calls[c];
    if (inTransition && !last) ++calls[c + 1];
  }
  throw Exception("A part's hand-over never comes: its Counter passes it before it is current");
}

TShowTimeline ShowTimelineOf(TDemoMain& show) {
  std::vector<TPartTiming> parts;
  for (std::int32_t i = 0; i < show.PartCount(); ++i) {
    parts.push_back(TPartTiming{show.Part(i).Duration(), show.Part(i).StepsPerCount()});
  }
  TShowTimeline timeline = ShowTimelineOf(parts, show.TransLength());
  for (std::int32_t i = 0; i < show.PartCount(); ++i) timeline.SceneNames.emplace_back(show.Part(i).ClassName());
  return timeline;
}

}  // namespace vt
