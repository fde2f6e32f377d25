// Mock frames of the title, the planet scenes, the three cards and the
// greetings (see MockFrames.h).
#include "assetpreview/MockFrames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "assetpreview/Canvas.h"
#include "picturegen/PictureList.h"

namespace vt {

namespace {

// Builds eight small frames from loaded pictures and fonts and lays them out with captions in a
// grid. MockFrameSection wraps the inputs in a TMock, whose lookups by picture name and font
// address serve the frame functions; a missing entry throws, so no section comes back at all.
// Within a frame the order of calls is the layering: pictures first, then any dimming, then text.
// The greetings are set on a larger picture and averaged down to frame size.
constexpr int kFrameW = 80, kFrameH = 50;

// Graphics-library colour ($AABBGGRR) to RGB.
TRgb Lib(std::uint32_t c) {
  // The top byte is dropped: 0xFFDEAD00 becomes R 0, G 173, B 222, and 0x7F7F0000 becomes R 0, G
  // 0, B 127.
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}
TTint Tint(std::uint32_t top, std::uint32_t bottom) { return {true, Lib(top), Lib(bottom)}; }

struct TMock {
  // Held by reference, and both lookups return references into it, so the inputs must outlive
  // every use.
  const TMockInputs& In;
  const TPicture& Picture(std::string_view name) const {
    for (const auto& [n, p] : In.Pictures)
      if (n == name) return p;
    throw std::runtime_error("no picture " + std::string(name));
  }
  const std::pair<const TFontAsset*, TPicture>& Font(const TFontAsset& m) const {
    for (const auto& f : In.Fonts)
      if (f.first == &m) return f;
    throw std::runtime_error("no font");
  }
  void Text(TPicture& frame, const TFontAsset& m, std::string_view text, int x, int y, const TTint& t) const {
    const auto& f = Font(m);
    DrawText(frame, f.second, *f.first, text, x, y, 1, t);
  }
};

void Halve(TPicture& frame) {
  // The mask clears the bit each byte receives from the one above it; without it a green of 1
  // would shift into blue as 128.
  for (auto& p : frame.Pixels) p = (p >> 1) & 0x7F7F7F7Fu;
}

// Orthographic sphere of radius r with texture offset, lit by (lx, ly, lz),
// added (clouds) or written (planet).
void Sphere(TPicture& frame, const TPicture& tex, double cx, double cy, double r, double offset,
            bool add, double lx, double ly, double lz) {
  // The length is divided out of the shade below, so the light need not be a unit vector, but it
  // must not be zero.
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  for (int y = 0; y < kFrameH; ++y)
    for (int x = 0; x < kFrameW; ++x) {
      // Pixel centres in units of the radius; points outside the unit circle keep what the frame
      // had.
      const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
      const double d2 = nx * nx + ny * ny;
      if (d2 > 1) continue;
      const double nz = std::sqrt(1 - d2);
      // The visible half spans longitudes pi/2 to 3pi/2, the middle half of the texture before the
      // offset. With a texture 256 wide and offset 10 the centre of the disc reads column 128 + 10
      // = 138; the remainder wraps columns past the right edge.
      const double lon = std::atan2(nx, nz) + std::numbers::pi;
      const double lat = std::acos(std::clamp(-ny, -1.0, 1.0));
      const int u = static_cast<int>(lon / (2 * std::numbers::pi) * tex.Width + offset) % tex.Width;
      // Latitude pi would give tex.Height, one row too far, hence the limit.
      const int v = std::min(tex.Height - 1, static_cast<int>(lat / std::numbers::pi * tex.Height));
      const double shade = std::max(0.05, (nx * lx + ny * ly + nz * lz) / ll);
      const std::uint32_t t = tex.At(u, v);
      std::uint32_t& d = frame.At(x, y);
      auto ch = [&](std::uint8_t s, std::uint8_t old) {
        // Clouds add half their shaded colour to what is there, capped at 255; the planet replaces
        // it.
        const double v2 = s * shade * (add ? 0.5 : 1.0) + (add ? old : 0);
        return static_cast<std::uint32_t>(std::min(255.0, v2));
      };
      d = MakePixel(ch(PixelR(t), PixelR(d)), ch(PixelG(t), PixelG(d)), ch(PixelB(t), PixelB(d)));
    }
}

TPicture TitleFrame(const TMock& m) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  const TPicture& top = m.Picture("iniTop.tga");
  const TPicture& bottom = m.Picture("iniBottom.tga");
  DrawPicture(f, top, 0, 0, top.Width, top.Height, 0, 6, 1, Tint(0xFFDEAD00u, 0xFFFFDEADu));
  DrawPicture(f, bottom, 0, 0, bottom.Width, bottom.Height, 0, 38, 1, Tint(0xFF0000FFu, 0xFFFF00FFu));
  m.Text(f, kFont1, "VELTRIS", -6, 4, Tint(0xFFFF0000u, 0xFFFFDEADu));
  m.Text(f, kFont1, "VASHT", 14, 24, Tint(0xFFFFDEADu, 0xFFFF0000u));
  return f;
}

TPicture TitleWordFrame(const TMock& m) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  m.Text(f, kFont0A, "VORTH", 0, 0, Tint(0xFF00DEADu, 0xFF0000DDu));
  m.Text(f, kFont0A, "ALUNE", 0, 22, Tint(0xFF00DEADu, 0xFF0000DDu));
  return f;
}

TPicture PlanetFrame(const TMock& m, std::string_view planet, std::string_view clouds, double lx,
                     double ly, double lz) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  Sphere(f, m.Picture(planet), 38.5, 24.5, 23, 10, false, lx, ly, lz);
  // Has to follow the planet, as it adds to the pixels already there; radius 25 against 23 leaves
  // a rim of cloud around the disc.
  Sphere(f, m.Picture(clouds), 38.5, 24.5, 25, 60, true, lx, ly, lz);
  return f;
}

TPicture MusicCard(const TMock& m) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  const TPicture& p = m.Picture(kMusicCardPicture);
  DrawPicture(f, p, 0, 0, p.Width, p.Height, 35, 0, 1);
  // Comes before the text, which is then drawn in its full colours.
  Halve(f);
  m.Text(f, kFont2A, "MUSIC", 2, 4, Tint(0xFFFF0000u, 0xFFFFFFFFu));
  m.Text(f, kFont0, "First", 4, 30, Tint(0xFF00FFFFu, 0xFF007F7Fu));
  return f;
}

TPicture CodeCard(const TMock& m) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  const TPicture& p = m.Picture("Kelvaspin.tga");
  DrawPicture(f, p, 0, 0, p.Width, p.Height, 15, 0, 1);
  m.Text(f, kFont2A, "CODE", -4, 14, Tint(0xFFFF0000u, 0xFFFFFFFFu));
  m.Text(f, kFont0, "<HANDLE", 2, 4, Tint(0xFFFFFFFFu, 0x7F7F0000u));
  return f;
}

TPicture GfxCard(const TMock& m) {
  TPicture f(kFrameW, kFrameH, MakePixel(0, 0, 0));
  const TPicture& p = m.Picture("Tavik2.tga");
  DrawPicture(f, p, 0, 0, p.Width, p.Height, -5, 0, 1);
  Halve(f);
  m.Text(f, kFont2A, "CODE - GFX", 4, 4, Tint(0xFFFFFFFFu, 0xFF0000FFu));
  m.Text(f, kFont0, "Family", 10, 30, Tint(0xFF0000FFu, 0xFF00007Fu));
  return f;
}

TPicture GreetingsFrame(const TMock& m) {
  TPicture big(320, 200, MakePixel(0, 0, 0));
  const char* lines[] = {" <Vorthalune>", "", "< greetings >", "", "Special Thanks to", "  the invitation.",
                         "We hope you enjoyed", "    TRANSMITION"};
  int y = 0;
  for (const char* line : lines) {
    m.Text(big, kFontOrbit, line, 0, y, {});
    y += 25;  // closer than the scene's 40 to show more lines in one frame
  }
  TPicture f(kFrameW, kFrameH);
  for (int j = 0; j < kFrameH; ++j)
    for (int i = 0; i < kFrameW; ++i) {
      std::uint32_t s = 0;
      // Averages a 4 x 4 block, k % 4 being the column and k / 4 the row: frame pixel (1, 0) takes
      // columns 4 to 7 of rows 0 to 3.
      for (int k = 0; k < 16; ++k) s += PixelG(big.At(i * 4 + k % 4, j * 4 + k / 4));
      const auto v = static_cast<std::uint8_t>(s / 16);
      f.At(i, j) = MakePixel(v, v, v);
    }
  return f;
}

}  // namespace

TPicture MockFrameSection(const TMockInputs& inputs, int zoom, const TPicture* labelFont) {
  const TMock m{inputs};
  const std::pair<const char*, TPicture> frames[] = {
      {"title: banners and names", TitleFrame(m)},
      {"title font", TitleWordFrame(m)},
      {"test1 + clouds1", PlanetFrame(m, "test1.tga", "clouds1.tga", 0.6, -0.3, 0.75)},
      {"test2 + clouds2", PlanetFrame(m, "test2.tga", "clouds2.tga", 0.0, 0.4, 0.8)},
      {"music card", MusicCard(m)},
      {"second card", CodeCard(m)},
      {"third card", GfxCard(m)},
      {"greetings (lines closer)", GreetingsFrame(m)},
  };
  constexpr int kPerRow = 4, kGap = 16, kLabel = 30;
  // At zoom 4 a cell is 336 x 246, so the sheet takes 1360 x 508. The row count rounds up: (8 + 3)
  // / 4 = 2.
  const int cellW = kFrameW * zoom + kGap, cellH = kFrameH * zoom + kLabel + kGap;
  const int count = static_cast<int>(std::size(frames));
  TPicture sheet(kGap + kPerRow * cellW, kGap + ((count + kPerRow - 1) / kPerRow) * cellH,
                 MakePixel(24, 24, 32));
  for (int i = 0; i < count; ++i) {
    const int x = kGap + (i % kPerRow) * cellW, y = kGap + (i / kPerRow) * cellH;
    DrawText(sheet, *labelFont, kFont0, frames[i].first, x, y, 1, {true, {255, 220, 120}, {255, 160, 60}});
    DrawPicture(sheet, frames[i].second, 0, 0, kFrameW, kFrameH, x, y + kLabel, zoom);
  }
  return sheet;
}

}  // namespace vt
