// A throw-away show folder for the scene tests: gfx\ with small synthetic
// pictures under the names the scenes load (fonts whose glyphs are solid
// opaque white blocks, banners of solid white), and the working directory
// moved into it for the fixture's lifetime. The scenes read their files
// relative to the working directory, so this keeps the tests independent
// of where ctest runs them and of the generated assets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/RunTo.h"
#include "common/TestFolders.h"

namespace vt::test {

// Writes an uncompressed, top-down 32-bit TGA filled with one raw value.
inline void WriteSolidTga(const std::filesystem::path& path, int width, int height,
                          std::uint32_t raw) {
  std::vector<std::uint8_t> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = static_cast<std::uint8_t>(width & 0xFF);
  bytes[13] = static_cast<std::uint8_t>(width >> 8);
  bytes[14] = static_cast<std::uint8_t>(height & 0xFF);
  bytes[15] = static_cast<std::uint8_t>(height >> 8);
  bytes[16] = 32;
  bytes[17] = 0x20;  // rows stored top to bottom
  for (int i = 0; i < width * height; ++i) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * b)));
  }
  WriteBytes(path, bytes);
}

// Raw texels of the cloud scenes' flat textures.
inline constexpr std::uint32_t kPlanetTexel1 = 0xFFC08040;
inline constexpr std::uint32_t kPlanetTexel2 = 0xFF2060E0;
inline constexpr std::uint32_t kCloudTexel1 = 0xFF808080;
inline constexpr std::uint32_t kCloudTexel2 = 0xFF40A040;
// Raw texels of the three author cards' flat pictures.
inline constexpr std::uint32_t kNardunTexel = 0xFF40C080;
inline constexpr std::uint32_t kBexilTexel = 0xFF8040C0;
inline constexpr std::uint32_t kTavikTexel = 0xFFC08040;

class GfxFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path gfx = Dir_.File("gfx");
    std::filesystem::create_directory(gfx);
    // 16 glyph cells per row, 6 rows: room for the 94 glyphs.
    const std::uint32_t white = 0xFFFFFFFF;
    WriteSolidTga(gfx / "font0.tga", 22 * 16, 24 * 6, white);
    WriteSolidTga(gfx / "font0A.tga", 28 * 16, 31 * 6, white);
    WriteSolidTga(gfx / "Font1.tga", 20 * 16, 26 * 6, white);
    WriteSolidTga(gfx / "iniTop.tga", 80, 8, white);
    WriteSolidTga(gfx / "iniBottom.tga", 80, 8, white);
    // The cloud scenes' textures: one flat colour each, so a cross-fade shows.
    WriteSolidTga(gfx / "test1.tga", 92, 46, kPlanetTexel1);
    WriteSolidTga(gfx / "test2.tga", 92, 46, kPlanetTexel2);
    WriteSolidTga(gfx / "clouds1.tga", 100, 50, kCloudTexel1);
    WriteSolidTga(gfx / "clouds2.tga", 100, 50, kCloudTexel2);
    // The credits, the author cards and the greetings.
    WriteSolidTga(gfx / "font2A.tga", 31 * 16, 36 * 6, white);
    WriteSolidTga(gfx / "FontOrbit.tga", 36 * 16, 41 * 6, white);
    WriteSolidTga(gfx / "Nardun.tga", 45, 50, kNardunTexel);
    WriteSolidTga(gfx / "Kelvaspin.tga", 65, 50, kBexilTexel);
    WriteSolidTga(gfx / "Tavik2.tga", 85, 50, kTavikTexel);
  }

 private:
  TWorkDir Dir_{"parts"};
};

// One scene made and restarted inside the folder, and gone again before
// the folder is.
template <typename TPart>
class PartFixture : public GfxFolderFixture {
 protected:
  std::unique_ptr<TPart> part;
  void SetUp() override {
    GfxFolderFixture::SetUp();
    part = std::make_unique<TPart>();
    part->Restart();
  }
  void TearDown() override { part.reset(); }
  // Process calls until Counter reaches t (the bounded RunTo).
  void RunTo(std::int32_t t, std::source_location where = std::source_location::current()) {
    test::RunTo(*part, t, where);
  }
};

}  // namespace vt::test
