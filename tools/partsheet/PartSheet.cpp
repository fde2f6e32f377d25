// Contact sheets of one part of the show: constructs the show's parts (in
// play order, so the shared generator is where the show has it), restarts
// them twice as set-up does, then runs the named part the way the
// sequencer does (one process step, then one frame of two renders) and,
// every N steps, puts its Image (scaled up) and the console cells after
// conversion with the part's converter side by side into one PNG. With
// --yellow it also prints, per 100 steps, the mean share of the Image's
// pixels with red and green both above 200 (the saturated yellow-green of
// a flooded effect layer).
//
//   partsheet <ClassName> <out.png> [--every N] [--from S] [--to S]
//             [--columns C] [--scale K] [--show DIR] [--yellow]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ascii/ASCIIMapper.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "console/recording/CellPainter.h"
#include "console/recording/PsfFont.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"

namespace {

using namespace vt;

struct TOptions {
  std::string PartName;
  std::string Output;
  int Every = 60;
  int From = 0;
  int To = -1;  // -1: until the part's Counter reaches its Duration
  int Columns = 4;
  int Scale = 4;
  std::string ShowDir = VT_SHOW_DIR;
  bool Yellow = false;
};

bool ParseOptions(int argc, char** argv, TOptions& o) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](auto& field) {
      if (i + 1 >= argc) return false;
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
        field = argv[++i];
      } else {
        field = std::atoi(argv[++i]);
      }
      return true;
    };
    bool ok = true;
    if (a == "--every") ok = next(o.Every);
    else if (a == "--from") ok = next(o.From);
    else if (a == "--to") ok = next(o.To);
    else if (a == "--columns") ok = next(o.Columns);
    else if (a == "--scale") ok = next(o.Scale);
    else if (a == "--show") ok = next(o.ShowDir);
    else if (a == "--yellow") o.Yellow = true;
    else plain.push_back(a);
    if (!ok) return false;
  }
  if (plain.size() != 2 || o.Every < 1 || o.Columns < 1 || o.Scale < 1) return false;
  o.PartName = plain[0];
  // Named from where partsheet starts, before it enters the show folder.
  o.Output = std::filesystem::absolute(plain[1]).string();
  return true;
}

// Mean share of saturated yellow-green pixels (red and green above 200)
// over blocks of 100 steps.
class TYellowMeter {
 public:
  void Add(int step, const TBitmapEx& image) {
    int hits = 0;
    for (int y = 0; y < image.Height(); ++y) {
      const std::uint32_t* row = image.ScanLine32(y);
      for (int x = 0; x < image.Width(); ++x)
        hits += ((row[x] >> 16) & 0xFF) > 200 && ((row[x] >> 8) & 0xFF) > 200;
    }
    const auto block = static_cast<std::size_t>((step - 1) / 100);
    if (Blocks_.size() <= block) Blocks_.resize(block + 1);
    Blocks_[block].Sum += static_cast<double>(hits) / (image.Width() * image.Height());
    ++Blocks_[block].Steps;
  }
  void Print() const {
    for (std::size_t b = 0; b < Blocks_.size(); ++b) {
      if (Blocks_[b].Steps == 0) continue;
      std::printf("steps %3zu-%3zu: %.3f\n", b * 100 + 1, b * 100 + static_cast<std::size_t>(Blocks_[b].Steps),
                  Blocks_[b].Sum / Blocks_[b].Steps);
    }
  }

 private:
  struct TBlock {
    double Sum = 0;
    int Steps = 0;
  };
  std::vector<TBlock> Blocks_;
};

// The five converters, built as the sequencer builds them.
std::vector<TASCIIMapper> BuildMappers() {
  std::vector<TASCIIMapper> m(5);
  m[0].BuildShadeTable(1, nullptr);
  m[1].BuildShadeTable(0, nullptr);
  m[2].BuildColorTable(nullptr);
  m[3].BuildGrayTable(glAllGrays, nullptr);
  m[4].BuildGrayTable(glLightGrayOnly, nullptr);
  return m;
}

// Console cells of a one-line caption in light grey on black.
std::vector<TConsoleCell> CaptionCells(const std::string& text, int cols) {
  std::vector<TConsoleCell> cells(static_cast<std::size_t>(cols));
  for (int i = 0; i < cols; ++i) {
    const auto u = static_cast<std::size_t>(i);
    cells[u].Char = u < text.size() ? static_cast<std::uint8_t>(text[u]) : ' ';
    cells[u].Attr = 0x07;
  }
  return cells;
}

void PutImage(const TBitmapEx& image, int scale, TRgbImage& sheet, int x0, int y0) {
  for (int y = 0; y < image.Height() * scale && y0 + y < sheet.Height; ++y) {
    const std::uint32_t* src = image.ScanLine32(y / scale);
    std::uint8_t* dst = sheet.Row(y0 + y) + x0 * 3;
    for (int x = 0; x < image.Width() * scale && x0 + x < sheet.Width; ++x) {
      const std::uint32_t p = src[x / scale];
      dst[x * 3] = static_cast<std::uint8_t>(p >> 16);
      dst[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
      dst[x * 3 + 2] = static_cast<std::uint8_t>(p);
    }
  }
}

// Halves a painted picture with a 2 x 2 box average.
void PutHalf(const TRgbImage& full, TRgbImage& sheet, int x0, int y0) {
  for (int y = 0; y < full.Height / 2 && y0 + y < sheet.Height; ++y) {
    const std::uint8_t* a = full.Row(2 * y);
    const std::uint8_t* b = full.Row(2 * y + 1);
    std::uint8_t* dst = sheet.Row(y0 + y) + x0 * 3;
    for (int x = 0; x < full.Width / 2 && x0 + x < sheet.Width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int s = a[6 * x + c] + a[6 * x + 3 + c] + b[6 * x + c] + b[6 * x + 3 + c];
        dst[x * 3 + c] = static_cast<std::uint8_t>(s / 4);
      }
    }
  }
}

int Run(const TOptions& o) {
  if (chdir(o.ShowDir.c_str()) != 0) {
    std::fprintf(stderr, "partsheet: cannot enter %s\n", o.ShowDir.c_str());
    return 1;
  }
  // The impact scene reads its sheet from the show's archive, opened as
  // the program opens it (gfx\vorthalune.gfx under the show folder).
  InitDemoFx();
  auto parts = CreateShowParts();
  TDemoPart* part = nullptr;
  for (auto& p : parts) {
    if (o.PartName == p->ClassName()) part = p.get();
  }
  if (part == nullptr) {
    std::fprintf(stderr, "partsheet: no part named %s; the show has:", o.PartName.c_str());
    for (auto& p : parts) std::fprintf(stderr, " %s", p->ClassName());
    std::fprintf(stderr, "\n");
    return 1;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& p : parts) p->Restart();
  }
  const std::vector<TASCIIMapper> mappers = BuildMappers();
  TMemoryHostSettings settings;
  settings.Size = {80, 50};
  settings.MaximumWindowSize = {80, 50};
  TWinConsole console(std::make_unique<TMemoryHost>(settings));
  const TPsfFont font = TPsfFont::LoadPictureFont();
  const TCellPainter painter(font);

  // Samples: (caption, image copy, cells copy).
  struct TSample {
    std::string Caption;
    TBitmapEx Image;
    std::vector<TConsoleCell> Cells;
  };
  std::vector<TSample> samples;
  TYellowMeter yellow;
  const int limit = o.To >= 0 ? o.To : 8 * part->Duration();
  for (int step = 1; step <= limit; ++step) {
    part->Process();
    const std::int32_t m = part->MapperIndex();
    part->RenderForFrame();
    if (o.Yellow && step >= o.From) yellow.Add(step, part->Image());
    if (step >= o.From && step % o.Every == 0) {
      mappers[static_cast<std::size_t>(m)].Convert(part->Image(), console);
      TSample s;
      char caption[64];
      std::snprintf(caption, sizeof caption, "step %d  Counter %d  converter %d", step,
                    part->Counter(), m);
      s.Caption = caption;
      s.Image.Assign(part->Image());
      s.Cells.assign(console.Cells().begin(), console.Cells().end());
      samples.push_back(std::move(s));
    }
    if (o.To < 0 && part->Counter() >= part->Duration()) break;
  }
  if (samples.empty()) {
    std::fprintf(stderr, "partsheet: no steps sampled\n");
    return 1;
  }

  // Tile: caption row, then Image at the scale beside the cells at half size.
  const int imageW = 80 * o.Scale, imageH = 50 * o.Scale;
  const int cellsW = 80 * painter.CellWidth() / 2, cellsH = 50 * painter.CellHeight() / 2;
  const int captionH = painter.CellHeight();
  const int gap = 8;
  const int tileW = imageW + gap + cellsW + 2 * gap;
  const int tileH = captionH + std::max(imageH, cellsH) + 2 * gap;
  const int cols = std::min<int>(o.Columns, static_cast<int>(samples.size()));
  const int rows = (static_cast<int>(samples.size()) + cols - 1) / cols;
  TRgbImage sheet(cols * tileW, rows * tileH);
  std::fill(sheet.Pixels.begin(), sheet.Pixels.end(), std::uint8_t{48});
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int x0 = static_cast<int>(i) % cols * tileW + gap;
    const int y0 = static_cast<int>(i) / cols * tileH + gap;
    const int captionCols = tileW / painter.CellWidth() - 2;
    painter.Paint(CaptionCells(samples[i].Caption, captionCols), captionCols, 1, sheet, x0, y0);
    PutImage(samples[i].Image, o.Scale, sheet, x0, y0 + captionH);
    PutHalf(painter.Paint(samples[i].Cells, 80, 50), sheet, x0 + imageW + gap, y0 + captionH);
  }
  WritePng(o.Output, sheet);
  std::printf("%s: %zu frames of %s\n", o.Output.c_str(), samples.size(), o.PartName.c_str());
  if (o.Yellow) yellow.Print();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: partsheet <ClassName> <out.png> [--every N] [--from S] [--to S]\n"
                 "                 [--columns C] [--scale K] [--show DIR] [--yellow]\n");
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "partsheet: %s\n", e.what());
    return 1;
  }
}
