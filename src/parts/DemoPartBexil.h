// The second author card (code and graphics): "CODE" falls from the top,
// "GFX" rushes in from the right, then the names and the handle, all drawn
// straight over the picture copied at (15, 0). No filter, no blending.
#pragma once

#include "parts/AuthorCard.h"

namespace vt {

class TDemoPartBexil final : public TAuthorCard {
 public:
  // Loads "gfx\font0.tga", "gfx\font2A.tga" and "gfx\Kelvaspin.tga".
  TDemoPartBexil();

  std::int32_t Duration() override { return 490; }
  void Render() override;
  bool RepeatedRenderChangesNothing() const override { return true; }
  const char* ClassName() const override { return "TDemoPartBexil"; }
};

}  // namespace vt
