// --start-at: where the show starts, as a time (m:ss[.f], or seconds with
// an s: "4:01.5", "241.5s") or a scene (its number 0-11 or class name
// "TDemoPartNardun"). The text is checked with the command line; the step
// it names once the show is loaded and its timeline known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sequencing/ShowTimeline.h"

namespace vt {

struct TStartAt {
  std::string Text;                   // as given, for messages
  std::optional<std::int64_t> Steps;  // a time, in steps (60 a second, rounded)
  std::optional<std::int32_t> Scene;  // a scene's number
  std::string SceneName;              // a scene's class name
};

inline constexpr std::string_view kStartAtExpected = "m:ss[.f], seconds with an s (241.5s), a scene 0-11 or its class name";

// nullopt for text that is none of the forms.
std::optional<TStartAt> ParseStartAt(std::string_view text);

// The step count the show starts from: a time before the show's end, the
// start of a scene it has (TShowTimeline::SceneStarts). nullopt when the
// show has no such time or scene.
std::optional<std::int64_t> ResolveStartAt(const TStartAt& start, const TShowTimeline& timeline);

// "invalid value '9:00' for --start-at (expected a time before 5:10.55 or a
// scene 0-11 or its class name)": the command-line error for a start the
// show does not have.
std::string StartAtRangeError(const TStartAt& start, const TShowTimeline& timeline);

}  // namespace vt
