// The tiled dissolve: tile cutting with the shared random generator, the
// per-step fade and the composition.
#include "sequencing/DemoTrans.h"

#include <algorithm>

#include "base/Numeric.h"
#include "base/Random.h"
#include "sequencing/RectSplit.h"

namespace vt {

namespace {
constexpr int kSplitPasses = 5;
}

TDemoTrans::TDemoTrans() : Image_(std::make_unique<TBitmapEx>()) { Image_->SetPixelFormat(pf32bit); }

// With 120 steps the speed runs from 1/120 to just under 2.5/120. An r below 0.25 is raised to the
// floor, so even the slowest tile is opaque after 120 steps, while the fastest needs about 48.
TTransTile TDemoTrans::NewTile(const TRect& rect) const {
  TTransTile tile{rect.Left, rect.Top, rect.Right, rect.Bottom, 0.0, 0.0};
  tile.Speed = (RandomReal() * 2 + 0.5) / Steps_;
  if (1.0 / Steps_ > tile.Speed) tile.Speed = 1.0 / Steps_;
  return tile;
}

void TDemoTrans::Prepare() {
  if (Source_ == nullptr || Target_ == nullptr) return;
  const std::int32_t width = std::max(Source_->Width(), Target_->Width());
  const std::int32_t height = std::max(Source_->Height(), Target_->Height());
  Image_->SetSize(width, height);

  Tiles_.clear();
  // This tile is cut in the first pass and its speed goes unused, yet its draw counts in the
  // generator's sequence, which a replay must repeat.
  Tiles_.push_back(NewTile(Rect(0, 0, width, height)));
  // Each pass replaces every tile with two, from 1 to 2 to 4 up to 32, even where a half comes out
  // empty, so the number of draws does not depend on the picture's size.
  for (int pass = 0; pass < kSplitPasses; ++pass) {
    std::vector<TTransTile> split;
    split.reserve(Tiles_.size() * 2);
    // Last tile first: the order of the draws depends on it.
    for (auto it = Tiles_.rbegin(); it != Tiles_.rend(); ++it) {
      const TRectPair halves =
          RandomInt(2) == 0 ? SplitRectLeftRight(it->Rect(), 0.5) : SplitRectTopBottom(it->Rect(), 0.5);
      split.push_back(NewTile(halves.First));
      split.push_back(NewTile(halves.Second));
    }
    Tiles_ = std::move(split);
  }
}

void TDemoTrans::Step() {
  for (TTransTile& tile : Tiles_) {
    tile.Alpha += tile.Speed;
    if (tile.Alpha > 1.0) tile.Alpha = 1.0;
  }
}

std::uint8_t TDemoTrans::TileOpacity(double alpha) {
  std::int64_t a = RoundHalfEven(alpha * 255);
  a = std::min<std::int64_t>(a, 255);
  a = std::max<std::int64_t>(a, 0);
  return static_cast<std::uint8_t>(a);
}

void TDemoTrans::Render() {
  if (Source_ == nullptr || Target_ == nullptr) return;
  // Starting again from Source lets Render run several times per step, as the sequencer does,
  // without the blends piling up.
  Source_->DrawToDC(*Image_, 0, 0, 0);
  Target_->SetAlphaChannel(255);
  // Degenerate tiles (from cutting a height of 1 or 2) clip to nothing.
  for (const TTransTile& tile : Tiles_) {
    Target_->BlendRect(*Image_, Point(tile.Left, tile.Top), tile.Rect(), TileOpacity(tile.Alpha));
  }
}

void TDemoTrans::VisitState(TStateVisitor& state) {
  state.Vector(Tiles_);
  state.Field(Steps_);
  Image_->VisitState(state);
}

}  // namespace vt
