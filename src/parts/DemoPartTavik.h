// The third author card (code and graphics): "CODE - GFX" passes twice in
// two colourings, then the names and the handle. The picture stands at
// (-5, 0); the second collection is drawn over it and the frame is then
// halved, and the first collection's swirling trails are added on top.
#pragma once

#include "parts/AuthorCard.h"

namespace vt {

class TDemoPartTavik final : public TAuthorCard {
 public:
  // Loads "gfx\font0.tga", "gfx\font2A.tga" and "gfx\Tavik2.tga".
  TDemoPartTavik();

  std::int32_t Duration() override { return 520; }
  void Render() override;
  const char* ClassName() const override { return "TDemoPartTavik"; }
};

}  // namespace vt
