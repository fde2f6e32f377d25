// The table builders: mix the candidates, keep the distinct colours, then
// give every one of the 4096 quantised colours its nearest kept cell, with
// the progress text on the console.
#include "ascii/ASCIIMapper.h"

#include <string>

#include "ascii/ColorGrid.h"
#include "ascii/Mixing.h"
#include "ascii/ShowMapperIndex.h"
#include "base/Exception.h"
#include "console/WinConsole.h"

namespace vt {

namespace {

constexpr const char* kNoColorMessage = "Could not find any color for table generation!";
constexpr std::int32_t kProgressCells = 8;

// Duplicate test cells: a little wider than a mixing step of 1/64.
constexpr double kSameCellSize = 1.0 / 64.0;
// Nearest-search cells: about this many kept colours per cell keeps both
// the empty cells and the distances per look-up low.
constexpr double kColorsPerCell = 1.0;

// The progress bar of one build phase, redrawn in place after the text
// that precedes it. Without a console nothing is drawn.
class TProgressBar {
 public:
  explicit TProgressBar(TWinConsole* console) : Console_(console) {}

  // Saves the position that Update and Stop return to, so it must come first. Position 0 of 8
  // fills cell 0 and leaves the other seven empty.
  void Start() {
    if (Console_ == nullptr) return;
    Console_->PushTextPos();
    TASCIIMapper::DrawProgress(clSilver, clGray, 0, 8, kProgressCells, *Console_);
  }
  void Update(std::int32_t pos, std::int32_t max) {
    if (Console_ == nullptr) return;
    // The pop goes back to the start of the bar and the push saves it again, so one saved position
    // stays for the next Update or Stop.
    Console_->PopTextPos();
    Console_->PushTextPos();
    TASCIIMapper::DrawProgress(clSilver, clGray, pos, max, kProgressCells, *Console_);
  }
  void Stop() {
    if (Console_ != nullptr) Console_->PopTextPos();
  }

 private:
  TWinConsole* Console_;
};

struct TBuildText {
  const char* Heading;
  std::string MixSize;
  const char* UniqueText;
};

// Colours enter the grid in list order, so the number FindNearest returns is also the index into
// list. An empty list must be refused first, as the grid would return -1.
void FillTable(TASCIIMapper::TTable& table, const std::vector<TMixEntry>& list, TProgressBar& bar) {
  table.fill(0);
  if (list.empty()) throw Exception(kNoColorMessage);
  TColorGrid grid(TColorGrid::CellSizeFor(list.size(), kColorsPerCell));
  for (const TMixEntry& e : list) grid.Add(e.Color);
  for (std::int32_t i = 0; i < kTableSize; ++i) {
    const std::int32_t nearest = grid.FindNearest(TASCIIMapper::IndexToColor(i));
    const TMixEntry& e = list[static_cast<std::size_t>(nearest)];
    // Character 219 with attribute 0x1F gives 219 + 256 * 31 = 8155. Masking the attribute to 8
    // bits keeps the sum within 65535.
    table[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(e.Char + 256 * (e.Attr & 255));
    // True for the last 16 indices of each run of 256, so the bar is redrawn 256 times instead of
    // 4096; index 4095 is among them and leaves it full.
    if ((i & 0xF0) == 0xF0) bar.Update(i, kTableSize - 1);
  }
}

// The mixer is called once with two callbacks, one taking a candidate and one taking the progress
// position. The result is the number of colours kept.
template <typename Mixer>
std::int32_t Build(TASCIIMapper::TTable& table, TWinConsole* console, const TBuildText& text,
                   std::int32_t progressMax, Mixer&& mix) {
  TProgressBar bar(console);
  if (console != nullptr) {
    console->WriteLn(text.Heading);
    console->Write("  Mixing " + text.MixSize + "...");
  }
  bar.Start();

  // Keep a candidate unless an earlier kept colour is the same colour.
  std::vector<TMixEntry> list;
  TColorGrid kept(kSameCellSize);
  mix([&](const TMixEntry& e) {
        if (kept.HasSameColor(e.Color)) return;
        // The first candidate of a colour decides the character and attribute that show it.
        kept.Add(e.Color);
        list.push_back(e);
      },
      [&](std::int32_t pos) { bar.Update(pos, progressMax); });

  bar.Stop();
  const auto count = static_cast<std::int32_t>(list.size());
  if (console != nullptr) {
    // Stop went back to the start of the bar, so the trailing spaces wipe the cells that the word
    // does not cover.
    console->WriteLn("done.       ");
    console->WriteLn("  " + std::to_string(count) + text.UniqueText);
    console->Write("  Building " + std::to_string(kTableSize) + "-entry look-up table...");
  }
  bar.Start();
  FillTable(table, list, bar);
  bar.Stop();
  if (console != nullptr) console->WriteLn("done.          ");
  return count;
}

std::string MixSize(std::int32_t a, std::int32_t b, std::int32_t c) {
  return std::to_string(a) + "x" + std::to_string(b) + "x" + std::to_string(c);
}

// Runs a mixer without the duplicate test and ignores its progress.
template <typename Mixer>
std::vector<TMixEntry> Collect(Mixer&& mix) {
  std::vector<TMixEntry> all;
  mix([&](const TMixEntry& e) { all.push_back(e); }, [](std::int32_t) {});
  return all;
}

}  // namespace

// Dividing by 15 makes a full nibble exactly 1.0: index 0x0F8 is red 8/15, green 1, blue 0.
TColorVec TASCIIMapper::IndexToColor(std::int32_t index) {
  return {(index & 15) / 15.0, ((index >> 4) & 15) / 15.0, ((index >> 8) & 15) / 15.0};
}

// The result refers into list, so it is valid only while that storage lives. A NaN distance does
// not compare below bestDist, so such entries are passed over.
const TMixEntry& TASCIIMapper::FindNearest(const TColorVec& color, std::span<const TMixEntry> list) {
  double bestDist = 2147483647.0;
  std::ptrdiff_t best = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double d = ColorDistance(color, list[i].Color);
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<std::ptrdiff_t>(i);
    }
  }
  if (best < 0) throw Exception(kNoColorMessage);
  return list[static_cast<std::size_t>(best)];
}

std::int32_t TASCIIMapper::BuildShadeTable(std::uint8_t shadeMode, TWinConsole* console) {
  const TBuildText text{"Creating ASCII shade table:", MixSize(16, 16, static_cast<std::int32_t>(kShadeGlyphs.size())),
                        " unique colors generated."};
  const std::int32_t count = Build(Table_, console, text, 15,
                                   [&](auto&& add, auto&& progress) { MixShades(shadeMode, add, progress); });
  // Build writes Table_ alone; without this step Cells_ would still hold the previous table.
  UpdateCells();
  return count;
}

std::int32_t TASCIIMapper::BuildColorTable(TWinConsole* console) {
  const TBuildText text{"Creating ASCII color character table:", MixSize(16, 16, static_cast<std::int32_t>(kGlyphClassCount)),
                        " unique colors generated."};
  const std::int32_t count =
      Build(Table_, console, text, 15, [&](auto&& add, auto&& progress) { MixColorGlyphs(add, progress); });
  UpdateCells();
  return count;
}

std::int32_t TASCIIMapper::BuildGrayTable(TGrayLevels grays, TWinConsole* console) {
  // The literal "1x", then the four passes and the class count: "1x4x39".
  const TBuildText text{"Creating ASCII gray character table:",
                        "1x" + std::to_string(4) + "x" + std::to_string(kGlyphClassCount),
                        " unique shades generated."};
  // With max 3 the last of the 8 cells needs 7 * 3 / 8 = 2, so the bar is already full at position
  // 2.
  const std::int32_t count = Build(Table_, console, text, 3,
                                   [&](auto&& add, auto&& progress) { MixGrayGlyphs(grays, add, progress); });
  UpdateCells();
  return count;
}

std::array<std::int32_t, kShowMapperCount> BuildShowMappers(std::span<TASCIIMapper, kShowMapperCount> mappers,
                                                           TWinConsole* console) {
  // Compilation fails when the last mapper index and the count drift apart.
  static_assert(kLightGrayMapper + 1 == kShowMapperCount);
  std::array<std::int32_t, kShowMapperCount> counts{};
  // Mode 1 means weights out of 64 and mode 0 out of 96, so the arguments run opposite to the
  // mapper order.
  counts[kShades64Mapper] = mappers[kShades64Mapper].BuildShadeTable(1, console);
  counts[kShades96Mapper] = mappers[kShades96Mapper].BuildShadeTable(0, console);
  counts[kColorCharsMapper] = mappers[kColorCharsMapper].BuildColorTable(console);
  counts[kFourGraysMapper] = mappers[kFourGraysMapper].BuildGrayTable(glAllGrays, console);
  counts[kLightGrayMapper] = mappers[kLightGrayMapper].BuildGrayTable(glLightGrayOnly, console);
  return counts;
}

// The attribute moves from bit 8 to bit 16: entry 0x1FDB becomes cell 0x001F00DB.
void TASCIIMapper::UpdateCells() {
  for (std::size_t i = 0; i < Table_.size(); ++i)
    Cells_[i] = (Table_[i] & 0xFFu) | (static_cast<std::uint32_t>(Table_[i] >> 8) << 16);
}

void TASCIIMapper::DrawProgress(TColor filledColor, TColor emptyColor, std::int32_t pos, std::int32_t max,
                                std::int32_t cellCount, TWinConsole& console) {
  const TColor savedColor = console.TextColor();
  const bool savedFlush = console.AutoFlush();
  const bool savedMove = console.MoveCursor();
  // With automatic flushing off, the blocks are shown together by the one Flush at the end.
  console.SetAutoFlush(false);
  console.SetMoveCursor(false);
  for (std::int32_t g = 0; g < cellCount; ++g) {
    // For max 15, pos 6 and 8 cells the limits are 0, 1, 3, 5, 7, 9, 11 and 13, so the first four
    // cells are filled.
    console.SetTextColor((g * max) / cellCount > pos ? emptyColor : filledColor);
    console.Write("\xDB");
  }
  console.SetTextColor(savedColor);
  console.SetAutoFlush(savedFlush);
  console.SetMoveCursor(savedMove);
  console.Flush();
}

// Uses the mixer of BuildShadeTable, so the same shadeMode gives the candidates which that builder
// sees.
std::vector<TMixEntry> TASCIIMapper::ShadeCandidates(std::uint8_t shadeMode) {
  return Collect([&](auto&& add, auto&& progress) { MixShades(shadeMode, add, progress); });
}

std::vector<TMixEntry> TASCIIMapper::ColorCandidates() {
  return Collect([&](auto&& add, auto&& progress) { MixColorGlyphs(add, progress); });
}

std::vector<TMixEntry> TASCIIMapper::GrayCandidates(TGrayLevels grays) {
  return Collect([&](auto&& add, auto&& progress) { MixGrayGlyphs(grays, add, progress); });
}

}  // namespace vt
