// The sequencer: hand-over timing, the transition's converter, the end of
// the show, a part that never hands over, and the loading text and console
// set-up of Initialize.
#include <gtest/gtest.h>

#include <algorithm>

#include "SequencerFixture.h"

namespace vt {
namespace {

using test::TSequencerFixture;

// What the console's cells read as text: one line per row, unwritten
// (zero) cells dropped from the end, written spaces kept.
std::string ScreenText(std::span<const TConsoleCell> cells, int width) {
  std::string text;
  for (std::size_t row = 0; row * width < cells.size(); ++row) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t c = cells[row * width + static_cast<std::size_t>(x)].Char;
      line += c == 0 ? '\0' : static_cast<char>(c);
    }
    while (!line.empty() && line.back() == '\0') line.pop_back();
    text += line + "\n";
  }
  while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
  return text;
}

TEST(DemoMain, HandOverTiming) {
  TSequencerFixture f({{760}, {1040}, {900}});
  auto& first = f.Part(0);
  auto& second = f.Part(1);
  f.RunTo(700);  // steps 0 .. 699
  EXPECT_FALSE(f.Main->InTransition());
  EXPECT_EQ(first.Counter(), 700);
  f.RunTo(701);  // step 700 starts the transition
  EXPECT_TRUE(f.Main->InTransition());
  EXPECT_EQ(f.Main->TransCountdown(), 120);
  EXPECT_EQ(second.Counter(), 1);  // processed in the same step
  EXPECT_EQ(f.Main->Trans().Source(), &first.Image());
  EXPECT_EQ(f.Main->Trans().Target(), &second.Image());
  EXPECT_EQ(f.Main->Trans().Steps(), 120);
  EXPECT_EQ(f.Main->Trans().Tiles().size(), 32u);

  f.RunTo(820);  // steps up to 819
  EXPECT_EQ(f.Main->Current(), 0);
  EXPECT_EQ(f.Main->TransCountdown(), 1);
  EXPECT_EQ(second.Counter(), 120);
  EXPECT_EQ(first.Counter(), 820);  // last processed at Counter 819 = Duration + 59
  f.RunTo(821);  // step 820: the second part is current
  EXPECT_EQ(f.Main->Current(), 1);
  EXPECT_FALSE(f.Main->InTransition());
  EXPECT_EQ(first.Counter(), 820);  // not processed after the hand-over
  EXPECT_EQ(second.Counter(), 121);

  f.RunTo(1680);  // its own transition starts when its Counter reaches 980
  EXPECT_FALSE(f.Main->InTransition());
  EXPECT_EQ(second.Counter(), 980);
  f.RunTo(1681);
  EXPECT_TRUE(f.Main->InTransition());
  EXPECT_EQ(f.Part(2).Counter(), 1);
  EXPECT_EQ(f.Part(2).Processed, 1);
}

TEST(DemoMain, PartThatNeverHandsOver) {
  TSequencerFixture f({{760, 0, 0xFF000000u, 600}, {1040}});
  f.RunTo(5000);
  EXPECT_EQ(f.Main->Current(), 0);
  EXPECT_FALSE(f.Main->InTransition());
  EXPECT_EQ(f.Part(0).Counter(), 600);
  EXPECT_EQ(f.Part(1).Processed, 0);
  EXPECT_FALSE(f.Main->Finished());
}

class DemoMainRender : public ::testing::Test {
 protected:
  DemoMainRender() : F({{200, 3, 0xFFFF8000u}, {300, 1, 0xFF20C040u}}) { F.Main->Initialize(); }

  // The cells DoRender leaves must be the frame converted with mapper m.
  void ExpectConvertedWith(std::int32_t m) {
    TWinConsole expected(std::make_unique<TMemoryHost>(TSequencerFixture::DefaultSettings()));
    F.Main->Mappers(m).Convert(F.Main->Frame(), expected);
    const auto got = F.Console->Cells();
    ASSERT_TRUE(std::equal(got.begin(), got.end(), expected.Cells().begin())) << "converter " << m;
  }

  TSequencerFixture F;
};

TEST_F(DemoMainRender, OutgoingPartsConverterDuringTheTransition) {
  // The two converters give different cells for these colours.
  TWinConsole a(std::make_unique<TMemoryHost>(TSequencerFixture::DefaultSettings()));
  TWinConsole b(std::make_unique<TMemoryHost>(TSequencerFixture::DefaultSettings()));
  TBitmapEx probe(80, 50);
  probe.Fill(0xFF20C040u);
  F.Main->Mappers(3).Convert(probe, a);
  F.Main->Mappers(1).Convert(probe, b);
  ASSERT_NE(a.Cells()[0], b.Cells()[0]);

  F.RunTo(100);
  const std::size_t writes = F.Host->WriteCount();
  F.Main->DoRender();
  EXPECT_EQ(F.Host->WriteCount(), writes + 1);  // one Flush per frame
  EXPECT_EQ(F.Part(0).Renders, 2);              // the current part renders twice
  EXPECT_EQ(F.Part(1).Renders, 0);
  EXPECT_EQ(F.Main->Frame().GetPixel(5, 5), 0xFFFF8000u);
  ExpectConvertedWith(3);

  F.RunTo(200);  // in the transition since step 140
  ASSERT_TRUE(F.Main->InTransition());
  F.Main->DoRender();
  EXPECT_EQ(F.Part(0).Renders, 4);
  EXPECT_EQ(F.Part(1).Renders, 1);
  for (int y = 0; y < 50; y += 7) {
    for (int x = 0; x < 80; x += 9) EXPECT_EQ(F.Main->Frame().GetPixel(x, y), F.Main->Trans().Image().GetPixel(x, y));
  }
  ExpectConvertedWith(3);  // the incoming part shows through the outgoing converter

  // The index is read at each frame, before the part renders.
  F.Part(0).SetMapperIndex(4);
  F.Part(0).MapperAfterRender = 2;
  F.Main->DoRender();
  ExpectConvertedWith(4);
  F.Main->DoRender();
  ExpectConvertedWith(2);

  F.RunTo(261);  // the second part is current
  ASSERT_EQ(F.Main->Current(), 1);
  F.Main->DoRender();
  EXPECT_EQ(F.Main->Frame().GetPixel(5, 5), 0xFF20C040u);
  ExpectConvertedWith(1);
}

// A part that says a second Render changes nothing renders once a frame,
// as current part and as incoming one; the outgoing part still twice.
TEST(DemoMain, RepeatSafePartRendersOnceAFrame) {
  TSequencerFixture f({{200, 3, 0xFFFF8000u}, {300, 1, 0xFF20C040u, -1, true}});
  f.Main->Initialize();
  f.RunTo(200);  // in the transition since step 140
  ASSERT_TRUE(f.Main->InTransition());
  f.Main->DoRender();
  EXPECT_EQ(f.Part(0).Renders, 2);
  EXPECT_EQ(f.Part(1).Renders, 1);
  f.RunTo(261);
  ASSERT_EQ(f.Main->Current(), 1);
  f.Main->DoRender();
  f.Main->DoRender();
  EXPECT_EQ(f.Part(1).Renders, 3);
  EXPECT_EQ(f.Main->Frame().GetPixel(5, 5), 0xFF20C040u);
}

TEST_F(DemoMainRender, EndSequenceAndFinished) {
  F.RunTo(141);
  const std::vector<TTransTile> tiles = F.Main->Trans().Tiles();
  F.RunTo(380);
  EXPECT_EQ(F.Main->Current(), 1);
  EXPECT_EQ(F.Part(1).Counter(), 240);  // Duration - 60
  EXPECT_FALSE(F.Main->InTransition());

  F.RunTo(381);  // the end sequence: the last picture over itself, old tiles
  EXPECT_TRUE(F.Main->InTransition());
  EXPECT_EQ(F.Main->TransCountdown(), 0);
  EXPECT_EQ(F.Main->Trans().Source(), &F.Part(1).Image());
  EXPECT_EQ(F.Main->Trans().Target(), &F.Part(1).Image());
  ASSERT_EQ(F.Main->Trans().Tiles().size(), tiles.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(F.Main->Trans().Tiles()[i].Rect(), tiles[i].Rect());
  EXPECT_EQ(F.Part(1).Counter(), 241);
  F.Main->DoRender();
  EXPECT_EQ(F.Main->Frame().GetPixel(0, 0) & 0xFFFFFF, 0x20C040u);

  F.RunTo(382);  // past the end: the frame goes black
  EXPECT_EQ(F.Main->Current(), 2);
  EXPECT_FALSE(F.Main->InTransition());
  EXPECT_FALSE(F.Main->Finished());
  EXPECT_EQ(F.Part(1).Counter(), 241);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(F.Main->Frame().GetPixel(x, y), 0u);
  }
  const int renders = F.Part(1).Renders;
  F.Main->DoRender();  // black, through converter 0
  EXPECT_EQ(F.Part(1).Renders, renders);
  for (const TConsoleCell& c : F.Console->Cells()) ASSERT_EQ(c, (TConsoleCell{32, 0, 0}));

  F.RunTo(383);
  EXPECT_TRUE(F.Main->Finished());
  const int processed = F.Part(1).Processed;
  F.RunTo(400);  // after Finished: nothing more happens
  EXPECT_TRUE(F.Main->Finished());
  EXPECT_EQ(F.Main->Current(), 2);
  EXPECT_EQ(F.Part(1).Processed, processed);
  EXPECT_EQ(F.Part(0).Processed, 260);
}

constexpr const char* kLoadingText = R"(Creating ASCII shade table:
  Mixing 16x16x5...done.       
  513 unique colors generated.
  Building 4096-entry look-up table...done.          
Creating ASCII shade table:
  Mixing 16x16x5...done.       
  278 unique colors generated.
  Building 4096-entry look-up table...done.          
Creating ASCII color character table:
  Mixing 16x16x39...done.       
  5782 unique colors generated.
  Building 4096-entry look-up table...done.          
Creating ASCII gray character table:
  Mixing 1x4x39...done.       
  80 unique shades generated.
  Building 4096-entry look-up table...done.          
Creating ASCII gray character table:
  Mixing 1x4x39...done.       
  39 unique shades generated.
  Building 4096-entry look-up table...done.          
)";

TEST(DemoMainInitialize, LoadingTextRestartsAndConsoleSetUp) {
  TSequencerFixture f({{760}, {1040}});
  f.Part(0).Process();
  f.Main->Initialize();
  EXPECT_EQ(ScreenText(f.Console->Cells(), 80), kLoadingText);
  EXPECT_EQ(ScreenText(f.Host->Screen(), 80), kLoadingText);  // as flushed
  for (const TConsoleCell& c : f.Console->Cells()) {
    if (c.Char != 0) {
      ASSERT_EQ(c.Attr, 7);  // silver on black, the bar covered
    }
  }
  EXPECT_EQ(f.Log, (std::vector<std::string>{"R0", "R1", "R0", "R1"}));
  EXPECT_EQ(f.Part(0).Counter(), 0);
  EXPECT_FALSE(f.Console->AutoFlush());
  EXPECT_FALSE(f.Console->MoveCursor());
  EXPECT_EQ(f.Console->Width(), 80);
  EXPECT_EQ(f.Console->Height(), 50);
  EXPECT_EQ(f.Host->Window(), (TConsoleRect{0, 0, 79, 49}));
  // The five converters are the show's: spot entries.
  EXPECT_EQ(f.Main->Mappers(0).Entry(15), 219 + 256 * 12);
  EXPECT_EQ(f.Main->Mappers(4).Entry(0), 0 + 256 * 7);
}

TEST(DemoMainInitialize, SizingFailuresAreSwallowed) {
  struct TCase {
    TConsoleCall Failing;
    int BufferCalls, WindowCalls;
  };
  for (const TCase& c : {TCase{TConsoleCall::ccSetScreenBufferSize, 1, 0},
                         TCase{TConsoleCall::ccSetWindowInfo, 2, 1}}) {
    TSequencerFixture f({{760}, {1040}});
    f.Host->SetFailing(c.Failing, true);
    f.Host->ClearCalls();
    ASSERT_NO_THROW(f.Main->Initialize());
    const auto& calls = f.Host->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), TConsoleCall::ccSetScreenBufferSize), c.BufferCalls);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), TConsoleCall::ccSetWindowInfo), c.WindowCalls);
    EXPECT_EQ(f.Log.size(), 4u);  // both restarts still happen
    EXPECT_FALSE(f.Console->AutoFlush());
  }
}

}  // namespace
}  // namespace vt
