// The ring star field's creation, motion and perspective drawing.
#include "effects/RingStars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Numeric.h"
#include "base/Random.h"
#include "base/StateVisitor.h"

namespace vt::ring {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}  // namespace

TStarEffect::TStarEffect() {
  for (TRingStar& star : Stars_) {
    star.Radius = RandomInt(60);
    star.Depth = RandomInt(100);
    star.Angle = RandomReal() * kTwoPi;
    star.Speed = std::sqrt(star.Depth) / 200.0;
    star.Height = RandomInt(70) - 35;
    RandomInt(5);  // drawn and unused; keeps the sequence of draws
  }
}

void TStarEffect::SetDirection(std::int32_t value) {
  Direction_ = value > 0 ? 1 : value < 0 ? -1 : 0;
}

void TStarEffect::VisitState(TStateVisitor& state) {
  for (TRingStar& star : Stars_) state.Field(star.Angle);
  state.Field(Direction_);
}

void TStarEffect::Process() {
  for (TRingStar& star : Stars_) {
    star.Angle += star.Speed / 2.0 * Direction_;
    if (star.Angle < 0.0) star.Angle += kTwoPi;
    if (star.Angle > kTwoPi) star.Angle -= kTwoPi;
  }
}

void TStarEffect::Render() const {
  if (Target_ == nullptr) return;
  // The frame's bounds whatever the target's size, and never past the target.
  const std::int32_t w = std::min(80, Target_->Width());
  const std::int32_t h = std::min(50, Target_->Height());
  for (const TRingStar& star : Stars_) {
    if (star.Angle < std::numbers::pi || star.Angle >= kTwoPi) continue;  // only the half behind the centre
    const double x = star.Radius * std::cos(star.Angle);
    const double z = star.Depth * std::sin(star.Angle) + 20.0;  // z - 200 < 0 always
    const std::int32_t sx = Round32(x * 200.0 / (z - 200.0) + 40.0);
    const std::int32_t sy = Round32(static_cast<double>(star.Height * 200) / (z - 200.0) + 25.0);
    const auto b = static_cast<std::uint32_t>(std::clamp(Round32((z + 80.0) * star.Depth / 80.0), 0, 255));
    const auto a = static_cast<std::uint32_t>(std::clamp(Round32(star.Speed * 4000.0), 0, 255));
    if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
      Target_->BlendPixel(sx, sy, b * 0x010101u + (a << 24));
    }
  }
}

}  // namespace vt::ring
