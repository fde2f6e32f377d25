// Frame conversion into the console's cells: named colours through the
// show's converters, the ignored alpha byte, and consoles larger and
// smaller than the frame.
#include <gtest/gtest.h>

#include <memory>

#include "ShowMappers.h"
#include "ascii/ShowMapperIndex.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace vt {
namespace {

using test::ShowMappers;

std::unique_ptr<TWinConsole> MemoryConsole(std::int32_t width, std::int32_t height) {
  TMemoryHostSettings settings;
  settings.Size = {width, height};
  settings.MaximumWindowSize = {width, height};
  return std::make_unique<TWinConsole>(std::make_unique<TMemoryHost>(settings));
}

TConsoleCell Expected(std::uint16_t entry) {
  return TConsoleCell{static_cast<std::uint8_t>(entry & 0xFF), 0, static_cast<std::uint16_t>(entry >> 8)};
}

TEST(Convert, NamedColours) {
  struct TCase {
    int Mapper;
    std::uint32_t Raw;  // $AARRGGBB
    std::uint8_t Char;
    std::uint16_t Attr;
  };
  const TCase cases[] = {
      {kShades64Mapper, 0xFF000000u, 32, 0},    // black: space on black
      {kShades64Mapper, 0x00000000u, 32, 0},    // alpha 0 is still black
      {kShades64Mapper, 0xFFFF0000u, 219, 12},  // pure red: full block in bright red
      {kLightGrayMapper, 0xFFFF0000u, 36, 7},   // light grey only: '$', class 18's first character
      {kShades64Mapper, 0x00FFFFFFu, 219, 15},  // white
  };
  auto console = MemoryConsole(80, 50);
  TBitmapEx frame(80, 50);
  for (const TCase& c : cases) {
    frame.Fill(c.Raw);
    ShowMappers().Mappers[c.Mapper].Convert(frame, *console);
    int wrong = 0;
    for (const TConsoleCell& cell : console->Cells()) wrong += cell != TConsoleCell{c.Char, 0, c.Attr};
    EXPECT_EQ(wrong, 0) << std::hex << c.Raw << " with converter " << c.Mapper;
  }
}

TEST(Convert, AlphaPlaysNoPartAndEveryPixelHasItsCell) {
  const TASCIIMapper& m = ShowMappers().Mappers[kColorCharsMapper];
  TBitmapEx a(80, 50), b(80, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      const std::uint32_t rgb = (static_cast<std::uint32_t>(x * 3) << 16) | (static_cast<std::uint32_t>(y * 5) << 8) |
                                static_cast<std::uint32_t>((x * y) & 0xFF);
      a.SetPixel(x, y, rgb | 0xFF000000u);
      b.SetPixel(x, y, rgb | (static_cast<std::uint32_t>(x + y) << 24));
    }
  }
  auto ca = MemoryConsole(80, 50);
  auto cb = MemoryConsole(80, 50);
  m.Convert(a, *ca);
  m.Convert(b, *cb);
  ASSERT_TRUE(std::equal(ca->Cells().begin(), ca->Cells().end(), cb->Cells().begin()));
  // Cell (x, y) holds the entry of pixel (x, y): raw red is colour red.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      const std::uint32_t raw = a.GetPixel(x, y);
      const TColor color = ((raw >> 16) & 0xFF) | (raw & 0xFF00) | ((raw & 0xFF) << 16);
      ASSERT_EQ(ca->Cells()[static_cast<std::size_t>(y * 80 + x)], Expected(m.Entry(TASCIIMapper::ColorIndex(color))));
    }
  }
}

TEST(Convert, ConsoleSizesOtherThanTheFrame) {
  const TASCIIMapper& m = ShowMappers().Mappers[kShades96Mapper];
  TBitmapEx frame(80, 50);
  frame.Fill(0xFF000000u);
  auto big = MemoryConsole(100, 60);
  m.Convert(frame, *big);
  const TConsoleCell black = Expected(m.Entry(0));
  const TConsoleCell outside = Expected(m.Entry(4095));
  ASSERT_NE(black, outside);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      ASSERT_EQ(big->Cells()[static_cast<std::size_t>(y * 100 + x)], x < 80 && y < 50 ? black : outside) << x << "," << y;
    }
  }

  // A smaller console drops what does not fit; a 24-bit frame reads alike.
  auto small = MemoryConsole(30, 20);
  TBitmapEx frame24(80, 50, pf24bit);
  frame24.FillRect(Rect(0, 0, 80, 50), clRed);
  m.Convert(frame24, *small);
  for (const TConsoleCell& cell : small->Cells()) ASSERT_EQ(cell, (TConsoleCell{219, 0, 12}));
}

TEST(Convert, DoesNotFlushAndLeavesTheHighByte) {
  auto console = MemoryConsole(80, 50);
  auto* host = dynamic_cast<TMemoryHost*>(&console->Host());
  ASSERT_NE(host, nullptr);
  for (TConsoleCell& cell : console->Cells()) cell.High = 9;
  const std::size_t writes = host->WriteCount();
  TBitmapEx frame(80, 50);
  frame.Fill(0xFFFF0000u);
  ShowMappers().Mappers[kShades64Mapper].Convert(frame, *console);
  EXPECT_EQ(host->WriteCount(), writes);
  EXPECT_EQ(console->Cells()[0], (TConsoleCell{219, 9, 12}));
}

}  // namespace
}  // namespace vt
