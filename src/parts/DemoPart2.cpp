// The second cloud scene's set-up, its texture cross-fades and the fading
// cloud shell.
#include "parts/DemoPart2.h"

#include <algorithm>

#include "parts/CloudScene.h"

namespace vt {

namespace {
constexpr cloud::TMapperSettings kPlanet{0.0, 0.4, 0.8, -21, -25, cloud::kPlanetSize};
constexpr cloud::TMapperSettings kClouds{0.0, 0.4, 0.8, 45, -50, cloud::kCloudSize};
}  // namespace

TDemoPart2::TDemoPart2() {
  cloud::ConfigureMapper(PlanetMapper_, kPlanet);
  cloud::ConfigureMapper(CloudMapper_, kClouds);
  // Process lowers this by 0.1 a step. After 100 steps it is about -30, so Render passes -15 to
  // the planet and +30 to the shell, which therefore turn in opposite directions.
  Phase_ = -20.0;
  cloud::LoadTexture(CloudTexture_, "gfx\\clouds1.tga");
  cloud::LoadTexture(CloudTexture2_, "gfx\\clouds2.tga");
  CloudTexture2_.SetAlphaChannel(255);
  cloud::LoadTexture(PlanetTexture_, "gfx\\test1.tga");
  cloud::LoadTexture(PlanetTexture2_, "gfx\\test2.tga");
  PlanetTexture2_.SetAlphaChannel(255);
  // The blends take their size from the first textures, so this has to come after those are
  // loaded.
  PlanetBlend_.MatchSize(PlanetTexture_);
  CloudBlend_.MatchSize(CloudTexture_);
  CloudLayer_.SetSize(cloud::kCloudSize, cloud::kCloudSize);
  CloudLayer_.Fill(0);
  Stars_ = std::make_unique<ring::TStarEffect>();
  Stars_->SetTarget(Image_.get());
  Stars_->SetDirection(1);
}

std::int32_t TDemoPart2::TextureWeight(std::int32_t n) {
  // Integer division moves the weight up one about every 3.3 steps: n = 3 gives 0, n = 4 gives 1,
  // and 255 is first reached at n = 847.
  return std::min(n * 768 / kDuration, 255);
}

std::int32_t TDemoPart2::CloudWeight(std::int32_t n) {
  constexpr std::int32_t kHalf = kDuration / 2;
  if (n <= kHalf) return 255;
  // With kHalf = 1275 the weight drops by one every five steps: n = 1280 gives 254 and n = 1912
  // gives 255 - 127 = 128.
  return std::max(255 - (n - kHalf) * 255 / kHalf, 0);
}

// Phase, the stars and the mixed blends carry on from where they were.
void TDemoPart2::Restart() { TDemoPart::Restart(); }

void TDemoPart2::Process() {
  TDemoPart::Process();
  Stars_->Process();
  Phase_ -= 0.1;
}

void TDemoPart2::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  Stars_->VisitState(state);
  state.Field(Phase_);
  // Visiting a copy keeps the old weight for comparison, since BlendWeight_ must keep describing
  // what the blends hold until they are remixed.
  std::int32_t weight = BlendWeight_;
  state.Field(weight);
  // Before the first render (-1) the blends are mixed by the next Render.
  if (state.Loading() && weight != BlendWeight_) {
    if (weight >= 0) {
      MixBlends(static_cast<std::uint8_t>(weight));
    } else {
      // No weight from Render equals -1, so its comparison is sure to trigger a mix.
      BlendWeight_ = weight;
    }
  }
}

void TDemoPart2::MixBlends(std::uint8_t w) {
  // Starting again from the first texture replaces the previous mix, so successive weights do not
  // accumulate.
  PlanetTexture_.DrawToDC(PlanetBlend_, 0, 0, 0);
  PlanetTexture2_.DrawAlpha(PlanetBlend_, 0, 0, 0, w);
  CloudTexture_.DrawToDC(CloudBlend_, 0, 0, 0);
  CloudTexture2_.DrawAlpha(CloudBlend_, 0, 0, 0, w);
  BlendWeight_ = w;
}

void TDemoPart2::Render() {
  TBitmapEx& image = *Image_;
  const std::int32_t n = Counter_;
  const auto w = static_cast<std::uint8_t>(std::clamp(TextureWeight(n), 0, 255));
  // The blends depend on the weight alone, which changes every few steps
  // during the first third and then stays at 255: mixed only when it changes.
  if (w != BlendWeight_) MixBlends(w);
  image.Fill(0);
  Stars_->Render();
  PlanetMapper_.Draw(PlanetBlend_, image, Phase_ / 2.0, cloud::kPlanetX, cloud::kPlanetY);
  CloudMapper_.Draw(CloudBlend_, CloudLayer_, -Phase_, 0, 0);
  CloudLayer_.SetAlphaChannel(255);
  CloudLayer_.DrawAdd(image, cloud::kCloudX, cloud::kCloudY, 0,
                      static_cast<std::uint8_t>(std::clamp(CloudWeight(n), 0, 255)));
}

}  // namespace vt
