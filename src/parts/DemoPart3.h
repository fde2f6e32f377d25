// The fire scene: the fire effect over a black frame, shown through
// converter 0. The whole timeline (rising fire with its circling spark, its
// death, the figures painted into the frozen map, the fire's return) is
// the effect's own, driven by its step counter, which is never reset.
#pragma once

#include <cstdint>

#include "effects/Fire.h"
#include "sequencing/DemoPart.h"

namespace vt {

class TDemoPart3 final : public TDemoPart {
 public:
  // Loads no pictures.
  TDemoPart3() = default;

  std::int32_t Duration() override { return 3420; }
  // Counter := 0, converter 0; the fire goes on where it was.
  void Restart() override;
  // Counter + 1, then one fire step.
  void Process() override;
  // Black, then the fire's Output alpha-blended at (0, 0).
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  // The base's state, then the fire's.
  void VisitState(TStateVisitor& state) override;
  const char* ClassName() const override { return "TDemoPart3"; }

  const TFireEffect2& Fire() const { return Fire_; }

 private:
  TFireEffect2 Fire_;
};

}  // namespace vt
