// What the two cloud scenes share: the geometry of the planet and its
// cloud shell in the frame, the mapper set-up order and texture loading.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/PlanetFx.h"
#include "graphics/BitmapEx.h"

namespace vt::cloud {

// The planet's 46 x 46 map drawn at (16, 2) of the frame and the shell's
// 50 x 50 map added at (14, 0): both centred at (38.5, 24.5).
inline constexpr std::int32_t kPlanetSize = 46;
inline constexpr std::int32_t kCloudSize = 50;
inline constexpr std::int32_t kPlanetX = 16;
inline constexpr std::int32_t kPlanetY = 2;
inline constexpr std::int32_t kCloudX = 14;
inline constexpr std::int32_t kCloudY = 0;

struct TMapperSettings {
  double LightX, LightY, LightZ;
  std::int32_t AngleX, AngleZ;
  std::int32_t Size;
};

// Light, angles, size in that order, then Update.
inline void ConfigureMapper(TPlanetMapper& mapper, const TMapperSettings& s) {
  mapper.SetLightX(s.LightX);
  mapper.SetLightY(s.LightY);
  mapper.SetLightZ(s.LightZ);
  mapper.SetAngleX(s.AngleX);
  mapper.SetAngleZ(s.AngleZ);
  mapper.SetWidth(s.Size);
  mapper.SetHeight(s.Size);
  mapper.Update();
}

// A picture under gfx\ (loader chosen by extension), brought to 32 bits.
// Missing or damaged files raise the loader's error.
inline void LoadTexture(TBitmapEx& bitmap, std::string_view fileName) {
  bitmap.LoadFromFileAs(fileName, ikAuto);
  bitmap.Ensure32Bit();
}

}  // namespace vt::cloud
