// The ring star field of the cloud scenes: 512 stars circling on ellipses
// of a slowly turning ring seen in perspective. Only the half of the ring
// behind the centre is drawn, as grey points blended over the frame; fast
// stars are more opaque. Not the flight field of the title scene, which
// shares the class name in its own namespace.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/BitmapEx.h"

namespace vt {
class TStateVisitor;
}  // namespace vt

namespace vt::ring {

struct TRingStar {
  double Radius = 0.0;  // horizontal semi-axis
  double Depth = 0.0;   // depth semi-axis
  double Angle = 0.0;   // radians, 0 .. 2 pi
  double Speed = 0.0;   // sqrt(Depth) / 200, radians per two steps
  std::int32_t Height = 0;  // vertical offset, -35 .. 34
};

class TStarEffect {
 public:
  static constexpr std::int32_t kStarCount = 512;

  // Draws Radius, Depth, Angle, Height and one unused value per star from
  // the shared generator. Direction -1.
  TStarEffect();

  // Not owned; a scene's Image.
  void SetTarget(TBitmapEx* bitmap) { Target_ = bitmap; }
  TBitmapEx* Target() const { return Target_; }

  // The sign of value: -1, 0 (the ring stands still) or +1.
  void SetDirection(std::int32_t value);
  std::int32_t Direction() const { return Direction_; }

  // Turns every star by Speed / 2 in the ring's direction.
  void Process();
  // Blends the stars with pi <= Angle < 2 pi into the target's 80 x 50
  // frame area; nothing without a target.
  void Render() const;

  const TRingStar& Stars(std::int32_t index) const { return Stars_.at(static_cast<std::size_t>(index)); }
  TRingStar& Stars(std::int32_t index) { return Stars_.at(static_cast<std::size_t>(index)); }

  // Each star's Angle and the Direction, saved or restored for a checkpoint.
  // Not visited: the rest of each star (drawn once by the constructor) and
  // the target (the scene's Image, set once).
  void VisitState(TStateVisitor& state);

 private:
  std::array<TRingStar, kStarCount> Stars_;
  TBitmapEx* Target_ = nullptr;
  std::int32_t Direction_ = -1;
};

}  // namespace vt::ring
