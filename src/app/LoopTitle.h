// The console title the main loop shows: the title text and the measured
// frame rate ("Vorthalune    FPS: 60"), and while the viewer has paused or
// just moved the show, its position, its length and the scene's class name
// after them ("Vorthalune    FPS: 60    2:47 / 5:10    TDemoPartGreetz").
// The text is built again only when one of its parts changes, so a pass of
// the loop builds no string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// "Vorthalune    FPS: 60"
std::string FrameRateTitle(const std::string& titleText, std::int32_t frameRate);

// "2:47": whole seconds as minutes and two-digit seconds.
std::string ClockText(std::int64_t seconds);

// Where the show is, as the title shows it.
struct TTitlePlace {
  std::int64_t Seconds = 0;
  std::int64_t LengthSeconds = 0;
  std::string_view Scene;  // must stay valid while it is the title's
};

class TLoopTitle {
 public:
  explicit TLoopTitle(std::string titleText) : TitleText_(std::move(titleText)) {}

  // The title for this rate, with the place when there is one.
  const std::string& Text(std::int32_t frameRate, const TTitlePlace* place);
  // True when the last Text call built a new text.
  bool Changed() const { return Changed_; }

 private:
  std::string TitleText_;
  std::string Text_;
  std::optional<std::int32_t> Rate_;  // the parts Text_ shows
  std::optional<TTitlePlace> Place_;
  bool Changed_ = false;
};

}  // namespace vt
