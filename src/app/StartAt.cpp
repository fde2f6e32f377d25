/*
 * Turns the text of --start-at into a step count in two stages. ParseStartAt checks only the form
 * and fills one of Steps, Scene or SceneName; ResolveStartAt then holds that against the timeline,
 * which knows the length and the scenes. Both answer nullopt on refusal, and StartAtRangeError
 * words the message for a well-formed value that lies outside the show.
 */
#include "app/StartAt.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vt {

namespace {

// Keeps the later products small: 1,000,000 s is 10^12 microseconds, and times the step rate that
// still fits 64 bits.
constexpr std::int64_t kMaxSeconds = 1000000;

// Digits only, at most `maxDigits`, not empty.
bool Digits(std::string_view text, std::size_t maxDigits, std::int64_t& out) {
  // The length limit keeps the number within 64 bits, so the result of from_chars needs no check.
  // Signs and spaces fail the digit test.
  if (text.empty() || text.size() > maxDigits) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

// "12", "12.5", ".5" is refused: seconds in microseconds.
bool Seconds(std::string_view text, std::int64_t& micro) {
  const std::size_t dot = text.find('.');
  std::int64_t whole = 0;
  // Without a dot, substr takes the whole text. Seven digits are needed for the limit itself;
  // larger values fail the second test.
  if (!Digits(text.substr(0, dot), 7, whole) || whole > kMaxSeconds) return false;
  std::int64_t fraction = 0;
  if (dot != std::string_view::npos) {
    std::string_view digits = text.substr(dot + 1);
    // "12." is refused for its empty fraction, as are more than six decimals.
    if (!Digits(digits, 6, fraction)) return false;
    // Scales to microseconds by the digits given: "5" becomes 500000, "05" becomes 50000.
    for (std::size_t i = digits.size(); i < 6; ++i) fraction *= 10;
  }
  micro = whole * 1000000 + fraction;
  return true;
}

// Adding half a million rounds to the nearest step: at 60 steps a second, 0.01 s is 0.6 of a step
// and gives 1.
std::int64_t StepsOf(std::int64_t micro) { return (micro * kShowStepsPerSecond + 500000) / 1000000; }

}  // namespace

std::optional<TStartAt> ParseStartAt(std::string_view text) {
  TStartAt start;
  start.Text = std::string(text);
  if (text.starts_with('T')) {
    // A class name: T and letters or digits.
    const bool name = text.size() > 1 && std::all_of(text.begin(), text.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (!name) return std::nullopt;
    start.SceneName = std::string(text);
    return start;
  }
  std::int64_t micro = 0;
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    std::int64_t minutes = 0;
    const std::string_view rest = text.substr(colon + 1);
    // Two digits of seconds below 60, then an optional fraction.
    if (!Digits(text.substr(0, colon), 4, minutes) || rest.size() < 2 || (rest.size() > 2 && rest[2] != '.')) {
      return std::nullopt;
    }
    // "1:05.5" gives 5,500,000 here and, with its minute, 65.5 s or 3,930 steps. "1:75" is
    // refused.
    if (!Seconds(rest, micro) || micro >= 60 * 1000000) return std::nullopt;
    start.Steps = StepsOf(minutes * 60 * 1000000 + micro);
    return start;
  }
  // The suffix tells a time from a scene: "12s" is twelve seconds, "12" is scene 12.
  if (text.ends_with('s')) {
    if (!Seconds(text.substr(0, text.size() - 1), micro)) return std::nullopt;
    start.Steps = StepsOf(micro);
    return start;
  }
  std::int64_t scene = 0;
  if (!Digits(text, 2, scene)) return std::nullopt;
  start.Scene = static_cast<std::int32_t>(scene);
  return start;
}

std::optional<std::int64_t> ResolveStartAt(const TStartAt& start, const TShowTimeline& timeline) {
  if (start.Steps) {
    // The length itself is refused too, as no step would be left to play.
    if (*start.Steps >= timeline.Length) return std::nullopt;
    return *start.Steps;
  }
  std::int32_t scene = -1;
  if (start.Scene) scene = *start.Scene;
  const auto named = std::find(timeline.SceneNames.begin(), timeline.SceneNames.end(), start.SceneName);
  // The name is empty when a scene number was given, so a match counts only for a real name. An
  // unknown name leaves -1, which the range test refuses.
  if (!start.SceneName.empty() && named != timeline.SceneNames.end()) {
    scene = static_cast<std::int32_t>(named - timeline.SceneNames.begin());
  }
  if (scene < 0 || scene >= timeline.SceneCount()) return std::nullopt;
  return timeline.SceneStarts[static_cast<std::size_t>(scene)];
}

std::string StartAtRangeError(const TStartAt& start, const TShowTimeline& timeline) {
  // Hundredths of a second, rounded down: 3,930 steps give 6,550, printed as "1:05.50".
  const std::int64_t centis = timeline.Length * 100 / kShowStepsPerSecond;
  char length[32];
  std::snprintf(length, sizeof length, "%lld:%02lld.%02lld", static_cast<long long>(centis / 6000),
                static_cast<long long>(centis / 100 % 60), static_cast<long long>(centis % 100));
  return "invalid value '" + start.Text + "' for --start-at (expected a time before " + length + ", a scene 0-" +
         std::to_string(timeline.SceneCount() - 1) + " or its class name)";
}

}  // namespace vt
