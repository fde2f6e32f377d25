// The first cloud scene's set-up, its moving light and its composition.
#include "parts/DemoPart1.h"

#include "ascii/ShowMapperIndex.h"
#include "parts/CloudScene.h"

namespace vt {

namespace {
// The light comes from the right, below and behind; LightZ grows every step.
constexpr cloud::TMapperSettings kPlanet{3.4, 2.4, -4.4, 21, 30, cloud::kPlanetSize};
constexpr cloud::TMapperSettings kClouds{3.4, 2.4, -4.4, 21, 30, cloud::kCloudSize};
constexpr double kLightStep = 0.0067;
}  // namespace

TDemoPart1::TDemoPart1() {
  cloud::ConfigureMapper(PlanetMapper_, kPlanet);
  cloud::ConfigureMapper(CloudMapper_, kClouds);
  Phase_ = 0.0;
  cloud::LoadTexture(PlanetTexture_, "gfx\\test1.tga");
  cloud::LoadTexture(CloudTexture_, "gfx\\clouds1.tga");
  CloudLayer_.SetSize(cloud::kCloudSize, cloud::kCloudSize);
  CloudLayer_.Fill(0);
  Stars_ = std::make_unique<ring::TStarEffect>();
  Stars_->SetTarget(Image_.get());
}

void TDemoPart1::Restart() {
  TDemoPart::Restart();
  SetMapperIndex(kShades64Mapper);
}

void TDemoPart1::Process() {
  TDemoPart::Process();
  Stars_->Process();
  Phase_ += 0.05;
  PlanetMapper_.SetLightZ(PlanetMapper_.LightZ() + kLightStep);
  CloudMapper_.SetLightZ(CloudMapper_.LightZ() + kLightStep);
  PlanetMapper_.Update();
  CloudMapper_.Update();
}

void TDemoPart1::VisitState(TStateVisitor& state) {
  TDemoPart::VisitState(state);
  Stars_->VisitState(state);
  PlanetMapper_.VisitState(state);
  CloudMapper_.VisitState(state);
  state.Field(Phase_);
}

void TDemoPart1::Render() {
  TBitmapEx& image = *Image_;
  image.Fill(0);
  Stars_->Render();
  // The planet's pixels replace the stars behind it; the shell is added on top.
  PlanetMapper_.Draw(PlanetTexture_, image, Phase_ / 2.0, cloud::kPlanetX, cloud::kPlanetY);
  CloudMapper_.Draw(CloudTexture_, CloudLayer_, -Phase_, 0, 0);
  CloudLayer_.SetAlphaChannel(255);
  CloudLayer_.DrawAdd(image, cloud::kCloudX, cloud::kCloudY, 0, 127);
}

}  // namespace vt
