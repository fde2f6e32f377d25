// The first author card (music): "MUSIC" rushes in and drifts, the
// member's names enter from opposite sides, the handle closes the card;
// the picture slides in from the right and stops at column 35. Letters of
// the first collection leave swirling trails; the second collection is
// blended at half weight.
#pragma once

#include "parts/AuthorCard.h"

namespace vt {

class TDemoPartNardun final : public TAuthorCard {
 public:
  // Loads "gfx\font0.tga", "gfx\font2A.tga" and "gfx\Nardun.tga".
  TDemoPartNardun();

  std::int32_t Duration() override { return 490; }
  void Render() override;
  const char* ClassName() const override { return "TDemoPartNardun"; }
};

}  // namespace vt
