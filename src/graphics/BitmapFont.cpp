// Text drawing with a glyph picture: one pattern cell per character, the
// pen moved by the character's own advance.
#include "graphics/BitmapFont.h"

#include <algorithm>

#include "graphics/BitmapEx.h"

namespace vt {

void TBitmapFont::SetCharCount(std::int32_t value) {
  Metrics_.resize(static_cast<std::size_t>(std::max(value, 0)));
}

void TBitmapFont::SetMetrics(std::span<const TGlyphMetric> table, std::int32_t count) {
  SetCharCount(count);
  std::fill(Metrics_.begin(), Metrics_.end(), TGlyphMetric{});
  const std::size_t n = std::min(Metrics_.size(), table.size());
  std::copy_n(table.begin(), n, Metrics_.begin());
}

void TBitmapFont::PrepareImage() {
  if (Image_ == nullptr) return;
  if (CellWidth_ != 0) Image_->SetPatternWidth(CellWidth_);
  if (CellHeight_ != 0) Image_->SetPatternHeight(CellHeight_);
  Image_->Ensure32Bit();
}

// Walks the text: characters outside FirstChar .. FirstChar + CharCount - 1
// draw nothing and leave the pen where it is.
template <typename DrawGlyph>
void TBitmapFont::Run(std::string_view text, std::int32_t x, DrawGlyph&& draw) {
  if (Image_ == nullptr) return;
  PrepareImage();
  for (const char ch : text) {
    const std::int32_t g = static_cast<std::int32_t>(static_cast<unsigned char>(ch)) - FirstChar_;
    if (g < 0 || g >= CharCount()) continue;
    draw(x, g);
    x += Metrics_[static_cast<std::size_t>(g)].Width + Spacing_;
  }
}

void TBitmapFont::TextOut(std::string_view text, TBitmapEx& dest, std::int32_t x, std::int32_t y,
                          TColor color) {
  Run(text, x, [&](std::int32_t at, std::int32_t g) { Image_->DrawTinted(dest, at, y, g, color); });
}

void TBitmapFont::TextOutGradient(std::string_view text, TBitmapEx& dest, std::int32_t x,
                                  std::int32_t y, TColor color1, TColor color2) {
  Run(text, x, [&](std::int32_t at, std::int32_t g) {
    Image_->DrawGradient(dest, at, y, g, color1, color2);
  });
}

}  // namespace vt
