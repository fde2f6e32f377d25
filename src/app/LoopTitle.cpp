// The main loop's title text.
#include "app/LoopTitle.h"

namespace vt {

std::string FrameRateTitle(const std::string& titleText, std::int32_t frameRate) {
  return titleText + "    FPS: " + std::to_string(frameRate);
}

// Minutes are not split into hours: 167 gives "2:47", 65 gives "1:05" and 3600 gives "60:00".
std::string ClockText(std::int64_t seconds) {
  const std::int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {
// A null place matches only when none was shown; scene names compare by their characters, not by
// address.
bool SamePlace(const std::optional<TTitlePlace>& shown, const TTitlePlace* place) {
  if (!place) return !shown;
  return shown && shown->Seconds == place->Seconds && shown->LengthSeconds == place->LengthSeconds &&
         shown->Scene == place->Scene;
}
}  // namespace

const std::string& TLoopTitle::Text(std::int32_t frameRate, const TTitlePlace* place) {
  // Rate_ starts empty, so the first call builds the text whatever the rate.
  Changed_ = Rate_ != frameRate || !SamePlace(Place_, place);
  if (!Changed_) return Text_;
  Rate_ = frameRate;
  Text_ = FrameRateTitle(TitleText_, frameRate);
  if (place) {
    Place_ = *place;
    Text_ += "    " + ClockText(place->Seconds) + " / " + ClockText(place->LengthSeconds) + "    ";
    Text_ += place->Scene;
  } else {
    // Forgotten, so the next call without a place can match and keep the text.
    Place_.reset();
  }
  return Text_;
}

}  // namespace vt
