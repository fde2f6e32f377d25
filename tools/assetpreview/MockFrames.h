// 80 x 50 mock frames for the preview: the pictures and fonts put together
// roughly as the scenes draw them (positions and colours of the scenes;
// plain alpha blending instead of the show's exact draws), so one can judge
// how they read at the frame's size.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "common/Picture.h"
#include "fontgen/GlyphLayout.h"

namespace vt {

struct TMockInputs {
  std::vector<std::pair<const TFontAsset*, TPicture>> Fonts;
  std::vector<std::pair<std::string_view, TPicture>> Pictures;
};

// A row of labelled mock frames, each frame shown at `zoom`.
TPicture MockFrameSection(const TMockInputs& inputs, int zoom, const TPicture* labelFont);

}  // namespace vt
