// assetpreview: one PNG sheet of every generated picture of the show at 4x:
// each glyph picture with its cell grid and advances, sample lines set with
// the advance tables, every picture over a checkerboard (tinted as drawn
// where the show tints it) and a few 80 x 50 mock frames.
//   assetpreview GFXDIR OUT.png [SECTIONDIR]
// With SECTIONDIR every section is also written as a PNG of its own.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "assetpreview/Canvas.h"
#include "assetpreview/MockFrames.h"
#include "assetpreview/PngWriter.h"
#include "common/Targa.h"
#include "fontgen/FontStyles.h"
#include "graphics/BitmapEx.h"
#include "picturegen/PictureList.h"

namespace vt {
namespace {

// Reads generated fonts and pictures from a directory, draws each into a section of its own and
// writes the sections stacked in one PNG. Run drives it: LoadPicture yields pixels plus the
// storage options from the file's header, FontSection or PictureSection draws them, and the pixels
// then move into the inputs for MockFrameSection. The small font is loaded before the rest, since
// the captions are set with it. The mock frames come last because they look up what both loops
// gathered. A std::exception on the way ends in main as exit code 1.
constexpr int kZoom = 4;
constexpr int kMargin = 16;
constexpr TRgb kBackground{24, 24, 32};

struct TSection {
  std::string Name;
  TPicture Picture;
};

// A generated picture as the show's loader reads it (24-bit files opaque)
// and how its file stores it.
struct TStoredPicture {
  TPicture Picture;
  TTargaOptions Options;
};

TStoredPicture LoadPicture(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  TBitmapEx bitmap;
  bitmap.LoadFromTargaStream(bytes);  // checks the header and every size first
  // Asked before Ensure32Bit, which would hide the file's own depth. A 24-bit file carries no
  // alpha, and DrawPicture skips pixels of alpha 0.
  const bool opaque = bitmap.PixelFormat() == pf24bit;
  bitmap.Ensure32Bit();
  if (opaque) bitmap.SetAlphaChannel(255);
  TStoredPicture stored;
  stored.Picture = TPicture(bitmap.Width(), bitmap.Height());
  for (std::int32_t y = 0; y < bitmap.Height(); ++y)
    std::copy_n(bitmap.ScanLine32(y), bitmap.Width(), stored.Picture.Row(y).begin());
  // Header bytes 2 (image type), 16 (depth) and 17 (descriptor).
  stored.Options.Encoding = bytes[2] == 10 ? teRunLength : teUncompressed;
  stored.Options.Depth = bytes[16] == 32 ? td32Bit : td24Bit;
  stored.Options.RowOrder = (bytes[17] & 0x20) != 0 ? toTopDown : toBottomUp;
  return stored;
}

std::string Describe(const TStoredPicture& f) {
  return std::to_string(f.Picture.Width) + " x " + std::to_string(f.Picture.Height) +
         (f.Options.Encoding == teRunLength ? "  RLE " : "  raw ") +
         std::to_string(static_cast<int>(f.Options.Depth)) + "-bit" +
         (f.Options.RowOrder == toTopDown ? " top-down" : " bottom-up");
}

// Labels are set in the small text font at 1x.
struct TLabeller {
  // Not owned: it points at the picture Run keeps until its end, and must be the one belonging to
  // kFont0, whose cells and advances place the letters.
  const TPicture* Glyphs;
  void operator()(TPicture& sheet, const std::string& text, int x, int y) const {
    DrawText(sheet, *Glyphs, kFont0, text, x, y, 1, {true, {255, 220, 120}, {255, 160, 60}});
  }
};

TSection FontSection(const TFontStyle& style, const TStoredPicture& file, const TLabeller& label) {
  const TFontAsset& m = *style.Font;
  const std::string fileName(PictureFileName(m));
  const TPicture& glyphs = file.Picture;
  const std::vector<std::string> samples = {
      "VORTHALUNE  Veltris Vasht 0123456789",
      "The quick brown fox jumps over: <HANDLE> {ok?}",
  };
  // Adds up advances as DrawText will, in unzoomed pixels; the zoom comes in with the sheet width.
  // The index is passed on as it is, so keep the samples to characters the font has.
  int sampleWidth = 0;
  for (const auto& s : samples) {
    int w = 0;
    for (char ch : s) w += GlyphAdvance(m, ch - kFirstGlyphCode);
    sampleWidth = std::max(sampleWidth, w);
  }
  const int width = 2 * kMargin + std::max(glyphs.Width, sampleWidth) * kZoom;
  // Counts the steps the drawing below takes, 30 being the room for the caption. With cells 16
  // high and a glyph picture 96 high it is 46 + 384 + 16 + 2 * 72 + 16 = 606: the samples start at
  // 446 and 518, and the last ends at 590, one margin above the edge.
  const int height = kMargin + 30 + glyphs.Height * kZoom + kMargin +
                     static_cast<int>(samples.size()) * (m.CellHeight * kZoom + 8) + kMargin;
  TSection section{fileName, TPicture(width, height)};
  TPicture& sheet = section.Picture;
  FillArea(sheet, 0, 0, width, height, kBackground);
  std::string fontName(style.FontPath);
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  fontName = fontName.substr(fontName.find_last_of('/') + 1);
  label(sheet, fileName + "   cells " + std::to_string(m.CellWidth) + " x " +
                   std::to_string(m.CellHeight) + "   " + Describe(file) + "   " + fontName,
        kMargin, kMargin);
  const int gx = kMargin, gy = kMargin + 30;
  // Ground and grid go down before the glyphs, which are blended over them; the other order would
  // cut the letters with lines.
  FillArea(sheet, gx, gy, glyphs.Width * kZoom, glyphs.Height * kZoom, {0, 0, 0});
  // Cell borders in blue, each glyph's advance in dark red.
  for (int g = 0; g < kGlyphColumns * kGlyphRows; ++g) {
    const int cx = gx + (g % kGlyphColumns) * m.CellWidth * kZoom;
    const int cy = gy + (g / kGlyphColumns) * m.CellHeight * kZoom;
    FillArea(sheet, cx, cy, m.CellWidth * kZoom, 1, {40, 50, 110});
    FillArea(sheet, cx, cy, 1, m.CellHeight * kZoom, {40, 50, 110});
    // Cells past the last glyph get borders but no advance. An advance as wide as the cell lands
    // on the left border of the next cell in the row, which then paints over it in blue.
    if (g < kFontGlyphCount)
      FillArea(sheet, cx + GlyphAdvance(m, g) * kZoom, cy, 1,
               m.CellHeight * kZoom, {110, 30, 30});
  }
  DrawPicture(sheet, glyphs, 0, 0, glyphs.Width, glyphs.Height, gx, gy, kZoom);
  int y = gy + glyphs.Height * kZoom + kMargin;
  const TTint tints[] = {{true, {255, 255, 255}, {120, 200, 255}}, {true, {255, 230, 90}, {255, 60, 40}}};
  for (std::size_t i = 0; i < samples.size(); ++i) {
    DrawText(sheet, glyphs, m, samples[i], kMargin, y, kZoom, tints[i % 2]);
    y += m.CellHeight * kZoom + 8;
  }
  return section;
}

TSection PictureSection(const TPictureInfo& info, const TStoredPicture& file, const TLabeller& label) {
  const TPicture& p = file.Picture;
  // With both tints zero the picture is shown once; otherwise a tinted copy goes to its right. For
  // a picture 64 wide that takes 32 + 512 + 16 = 560 pixels, the copy spanning 288 to 543.
  const bool tinted = info.TintTop != 0 || info.TintBottom != 0;
  const int width = 2 * kMargin + p.Width * kZoom * (tinted ? 2 : 1) + (tinted ? kMargin : 0);
  const int height = kMargin + 30 + p.Height * kZoom + kMargin;
  // Small pictures still get 900 pixels, as the caption is drawn at 1x and clipped at the sheet's
  // edge.
  TSection section{std::string(info.FileName), TPicture(std::max(width, 900), height)};
  TPicture& sheet = section.Picture;
  FillArea(sheet, 0, 0, sheet.Width, height, kBackground);
  label(sheet, std::string(info.FileName) + "   " + Describe(file) + "   " + std::string(info.Use),
        kMargin, kMargin);
  const int y = kMargin + 30;
  Checkerboard(sheet, kMargin, y, p.Width * kZoom, p.Height * kZoom, 8);
  DrawPicture(sheet, p, 0, 0, p.Width, p.Height, kMargin, y, kZoom);
  if (tinted) {
    const int x = 2 * kMargin + p.Width * kZoom;
    const auto rgb = [](std::uint32_t c) {  // graphics-library order: red low
      return TRgb{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                  static_cast<std::uint8_t>(c >> 16)};
    };
    FillArea(sheet, x, y, p.Width * kZoom, p.Height * kZoom, {0, 0, 0});
    DrawPicture(sheet, p, 0, 0, p.Width, p.Height, x, y, kZoom,
                {true, rgb(info.TintTop), rgb(info.TintBottom)});
  }
  return section;
}

TPicture Stack(const std::vector<TSection>& sections) {
  int width = 0, height = 0;
  for (const auto& s : sections) {
    width = std::max(width, s.Picture.Width);
    height += s.Picture.Height;
  }
  // Sections narrower than the widest keep this fill to their right; it is the colour of their own
  // ground, so no edge shows.
  TPicture sheet(width, height, MakePixel(kBackground.R, kBackground.G, kBackground.B));
  int y = 0;
  for (const auto& s : sections) {
    for (int j = 0; j < s.Picture.Height; ++j) {
      const auto src = s.Picture.Row(j);
      std::copy(src.begin(), src.end(), sheet.Row(y + j).begin());
    }
    y += s.Picture.Height;
  }
  return sheet;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: assetpreview GFXDIR OUT.png [SECTIONDIR]\n");
    return 2;
  }
  const std::string gfx = argv[1];
  const auto load = [&](std::string_view name) { return LoadPicture(gfx + "/" + std::string(name)); };
  const TStoredPicture small = load(PictureFileName(kFont0));
  const TLabeller label{&small.Picture};

  std::vector<TSection> sections;
  TMockInputs mock;
  for (const TFontStyle& style : kFontStyles) {
    TStoredPicture file = load(PictureFileName(*style.Font));
    sections.push_back(FontSection(style, file, label));
    // Moved only after the section is drawn. The font's address is the key: TMock::Font compares
    // pointers, not contents.
    mock.Fonts.emplace_back(style.Font, std::move(file.Picture));
  }
  for (const TPictureInfo& info : kPictureList) {
    TStoredPicture file = load(info.FileName);
    sections.push_back(PictureSection(info, file, label));
    // The key is a view, so the name's text has to outlive mock.
    mock.Pictures.emplace_back(info.FileName, std::move(file.Picture));
  }
  sections.push_back({"mock-frames", MockFrameSection(mock, kZoom, label.Glyphs)});

  WritePngFile(argv[2], Stack(sections));
  if (argc > 3)
    for (const auto& s : sections) WritePngFile(std::string(argv[3]) + "/" + s.Name + ".png", s.Picture);
  return 0;
}

}  // namespace
}  // namespace vt

int main(int argc, char** argv) {
  try {
    return vt::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetpreview: %s\n", e.what());
    return 1;
  }
}
