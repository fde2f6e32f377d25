// The three author cards: the step on which each letter appears, the
// picture's slide and where each card's pipeline puts the picture and the
// layers, stopping at the duration, and the restart.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ascii/ShowMapperIndex.h"
#include "parts/DemoPartBexil.h"
#include "parts/DemoPartNardun.h"
#include "parts/DemoPartTavik.h"
#include "parts/GfxFixture.h"
#include "parts/Members.h"
#include "parts/ShowParts.h"

namespace vt {
namespace {

using AuthorCards = test::GfxFolderFixture;

// The factory returns the base class pointer, so one loop body can drive each of the three cards.
// ClassName and Duration are the values the card itself must report.
struct TCardKind {
  const char* ClassName;
  std::int32_t Duration;
  std::function<std::unique_ptr<TAuthorCard>()> Make;
};

// The row order matters: the arrivals table below picks its card by position, 0 for Nardun, 1 for
// Bexil and 2 for Tavik.
const TCardKind kCards[] = {
    {"TDemoPartNardun", 490, [] { return std::make_unique<TDemoPartNardun>(); }},
    {"TDemoPartBexil", 490, [] { return std::make_unique<TDemoPartBexil>(); }},
    {"TDemoPartTavik", 520, [] { return std::make_unique<TDemoPartTavik>(); }},
};

// Compares the whole text, so "CODE" does not count a letter reading "CODE - GFX". An empty list
// gives 0.
std::int32_t CountText(const TFastLetters& letters, const std::string& text) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < letters.Count(); ++i) n += letters.Items(i).Text() == text ? 1 : 0;
  return n;
}

using test::RunTo;

// True when every colour byte of raw pixel p is half of texel's (floor),
// give or take one for the opaque draw's rounding.
bool IsHalfOf(std::uint32_t p, std::uint32_t texel) {
  // Shifts of 0, 8 and 16 leave the top byte out of the comparison. A texel byte of 201 has the
  // half 100, so 99, 100 and 101 pass.
  for (int k = 0; k < 3; ++k) {
    const int got = static_cast<int>((p >> (8 * k)) & 0xFF);
    const int half = static_cast<int>((texel >> (8 * k)) & 0xFF) / 2;
    if (std::abs(got - half) > 1) return false;
  }
  return true;
}

// The letters listed for step K exist after K + 1 calls of Process, not
// after K (Counter is still K when the step creates them).
TEST_F(AuthorCards, LettersOfStepKArriveOnTheKPlusFirstCall) {
  // K is the value of Counter while the creating call runs. SecondLayer chooses Letters2 instead
  // of Letters.
  struct TArrival {
    int Card;
    std::int32_t K;
    bool SecondLayer;
    std::string Text;
  };
  const TArrival arrivals[] = {
      {0, 40, false, "MUSIC"},
      {0, 40, true, "MUSIC"},
      {0, 130, false, kNardunTexts.FirstName},
      {0, 130, false, kNardunTexts.FamilyName},
      {0, 300, true, kNardunTexts.HandleUpper},
      {0, 300, false, kNardunTexts.HandleLower},
      {1, 30, false, "CODE"},
      {1, 60, false, "GFX"},
      {1, 145, false, kBexilTexts.FamilyName},
      {1, 360, true, kBexilTexts.HandleUpper},
      {2, 64, true, "CODE - GFX"},
      {2, 65, true, "CODE - GFX"},
      {2, 150, false, kTavikTexts.FirstName},
      {2, 380, true, kTavikTexts.HandleUpper},
      {2, 380, false, kTavikTexts.HandleLower},
  };
  // A fresh card for each row keeps the letters of one row out of the counts of the next.
  for (const TArrival& a : arrivals) {
    auto card = kCards[a.Card].Make();
    card->Restart();
    // The explicit reference return type matters: with a deduced type the lambda would return the
    // list by value, and each count would work on a copy.
    const auto& layer = [&]() -> const TFastLetters& {
      return a.SecondLayer ? card->Letters2() : card->Letters();
    };
    for (std::int32_t call = 0; call < a.K; ++call) card->Process();
    // The check is relative because the text may already be in the layer: card 2 gets "CODE - GFX"
    // at step 64 and again at step 65, so the second row cannot expect a count of one.
    const std::int32_t before = CountText(layer(), a.Text);
    card->Process();
    EXPECT_EQ(CountText(layer(), a.Text), before + 1)
        << kCards[a.Card].ClassName << " K=" << a.K << " " << a.Text;
  }
}

TEST_F(AuthorCards, NamesAndDurationsAndTheStopAtTheEnd) {
  for (const TCardKind& kind : kCards) {
    auto card = kind.Make();
    card->Restart();
    EXPECT_EQ(std::string(card->ClassName()), kind.ClassName);
    EXPECT_EQ(card->Duration(), kind.Duration);
    EXPECT_EQ(card->MapperIndex(), kShades64Mapper);
    // Plays up to the last step. The values taken next are the reference for one further Process,
    // which must change nothing.
    RunTo(*card, kind.Duration);
    const std::int32_t slide = card->Slide();
    const std::int32_t count = card->Letters().Count();
    // Item 0 stands for the motion of the letters, so the first layer must still hold a letter
    // when the card ends.
    const double x = card->Letters().Items(0).X();
    card->Process();
    EXPECT_EQ(card->Counter(), kind.Duration) << kind.ClassName;
    EXPECT_EQ(card->Slide(), slide) << kind.ClassName;
    EXPECT_EQ(card->Letters().Count(), count) << kind.ClassName;
    EXPECT_EQ(card->Letters().Items(0).X(), x) << kind.ClassName;
  }
}

TEST_F(AuthorCards, NardunPictureSlidesInAndStopsAtColumn35) {
  TDemoPartNardun card;
  card.Restart();
  RunTo(card, 10);
  // Two columns per step. The picture's left edge is at column 90 - Slide, here 70, so column 69
  // is still black and column 70 is the first one covered.
  EXPECT_EQ(card.Slide(), 20);
  card.Render();
  // Before any letter the frame is the picture halved by the black glow.
  EXPECT_EQ(card.Image().GetPixel(69, 20) & 0xFFFFFF, 0u);
  EXPECT_TRUE(IsHalfOf(card.Image().GetPixel(70, 20), test::kNardunTexel));
  // 28 steps of two make 56, the first value beyond the limit of 55, which puts the edge at column
  // 35.
  RunTo(card, 28);
  EXPECT_EQ(card.Slide(), 56);
  card.Render();
  EXPECT_EQ(card.Slide(), 55) << "cut back at the render";
  RunTo(card, 30);
  // Process itself does not apply the limit: two steps from 55 give 59, and the next Render cuts
  // it back. A run without renders therefore shows larger values than a run with them.
  EXPECT_EQ(card.Slide(), 59) << "grows between renders";
  card.Render();
  EXPECT_EQ(card.Slide(), 55);
  // Top, middle and bottom row of the frame, to show that the edge is straight over the full
  // height.
  for (std::int32_t y : {0, 25, 49}) {
    EXPECT_EQ(card.Image().GetPixel(34, y) & 0xFFFFFF, 0u) << y;
    EXPECT_TRUE(IsHalfOf(card.Image().GetPixel(35, y), test::kNardunTexel)) << y;
    EXPECT_TRUE(IsHalfOf(card.Image().GetPixel(79, y), test::kNardunTexel)) << y;
  }
}

TEST_F(AuthorCards, BexilCopiesItsPictureAndDropsCodeFromTheTop) {
  TDemoPartBexil card;
  card.Restart();
  // The picture's left edge is at column 15 after ten steps, so columns 14 and 15 lie on either
  // side of it.
  RunTo(card, 10);
  card.Render();
  EXPECT_EQ(card.Image().GetPixel(14, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(card.Image().GetPixel(15, 10), test::kBexilTexel) << "a plain copy, not halved";
  EXPECT_EQ(card.Image().GetPixel(79, 49), test::kBexilTexel);
  // "CODE" falls eight rows per step above row 0, 0.3 inside (0, 25).
  RunTo(card, 31);
  // The reference stays in use across the runs to 38 and 39, so the list must not relocate item 0
  // during those steps.
  const TFastLetter& code = card.Letters().Items(0);
  ASSERT_EQ(code.Text(), "CODE");
  EXPECT_EQ(code.Y(), -52.0);
  EXPECT_EQ(code.X(), -4.0);
  RunTo(card, 38);
  // Seven more steps of eight: -52 + 56 = 4, the first position inside the band. From here the
  // slow speed applies.
  EXPECT_EQ(code.Y(), 4.0);
  RunTo(card, 39);
  // 0.3 has no exact binary form, so this check needs a tolerance, while the whole-number
  // positions before it can be compared exactly.
  EXPECT_NEAR(code.Y(), 4.3, 1e-9);
  EXPECT_EQ(code.X(), -4.0) << "no sideways motion";
}

TEST_F(AuthorCards, TavikHalvesPictureAndCaptionButAddsTheTrailsOnTop) {
  TDemoPartTavik card;
  card.Restart();
  RunTo(card, 70);  // the first caption at column 52, row 4
  card.Render();
  EXPECT_TRUE(IsHalfOf(card.Image().GetPixel(0, 0), test::kTavikTexel)) << "picture at -5";
  EXPECT_TRUE(IsHalfOf(card.Image().GetPixel(40, 4), test::kTavikTexel));
  const std::uint32_t caption = card.Image().GetPixel(60, 4);
  EXPECT_GE(caption & 0xFF, 120u) << "blue top row of the caption, halved";
  // 127 is the half of 255, the most a halved byte can hold.
  EXPECT_LE(caption & 0xFF, 127u);
  EXPECT_LE((caption >> 16) & 0xFF, 10u);
  // The family name (red at its lower rows) is drawn into the effect
  // layer, which is added after the halving.
  RunTo(card, 160);
  card.Render();
  // A halved byte cannot exceed 127, so a red above 200 can only come from something added after
  // the halving.
  EXPECT_GT((card.Image().GetPixel(52, 48) >> 16) & 0xFF, 200u);
}

TEST_F(AuthorCards, RestartPlaysTheCardAgain) {
  TDemoPartNardun card;
  card.Restart();
  // Past step 300, so the second layer holds both "MUSIC" from step 40 and the upper handle. The
  // render then leaves trails for Restart to clear.
  RunTo(card, 320);
  card.Render();
  EXPECT_EQ(card.Letters2().Count(), 2);
  card.Restart();
  EXPECT_EQ(card.Counter(), 0);
  EXPECT_EQ(card.Slide(), 0);
  EXPECT_EQ(card.Letters().Count(), 0);
  EXPECT_EQ(card.Letters2().Count(), 0);
  card.Render();
  // With Slide at 0 the picture would begin at column 90, beyond the 80 columns of the frame, so
  // any colour here would be left over from before the restart.
  for (std::int32_t y = 0; y < 50; ++y)
    for (std::int32_t x = 0; x < 80; ++x)
      ASSERT_EQ(card.Image().GetPixel(x, y) & 0xFFFFFF, 0u) << "trails gone, picture outside";
  RunTo(card, 41);
  // 41 calls are the fewest that bring "MUSIC" from step 40. Exactly one shows that the copy from
  // the first run is gone.
  EXPECT_EQ(CountText(card.Letters2(), "MUSIC"), 1);
}

TEST_F(AuthorCards, ShowEndsWithCreditsCardsAndGreetings) {
  const auto parts = CreateShowParts();
  // Must stop the test on failure, because the loop below reads indices 7 to 11.
  ASSERT_EQ(parts.size(), 12u);
  const std::pair<const char*, std::int32_t> last[] = {{"TDemoPartCredits", 360},
                                                       {"TDemoPartNardun", 490},
                                                       {"TDemoPartBexil", 490},
                                                       {"TDemoPartTavik", 520},
                                                       {"TDemoPartGreetz", 3000}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(std::string(parts[7 + i]->ClassName()), last[i].first) << 7 + i;
    EXPECT_EQ(parts[7 + i]->Duration(), last[i].second) << 7 + i;
  }
}

TEST(MemberTexts, NamesAndHandlesFitTheCards) {
  for (const TMemberTexts& m : {kNardunTexts, kBexilTexts, kTavikTexts}) {
    const std::string upper = m.HandleUpper, lower = m.HandleLower, handle = m.Handle;
    for (const std::string& text : {std::string(m.FirstName), std::string(m.FamilyName)}) {
      EXPECT_LE(text.size(), 10u) << text;
      // The cast is needed because std::isupper and std::islower are undefined for negative
      // values, which a plain char may hold.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0]))) << text;
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(text[1]))) << text;
    }
    // Both marks must be present before the join below strips them. As an example, "<AB" and "CD>"
    // would give "ABCD".
    ASSERT_EQ(upper.front(), '<');
    ASSERT_EQ(lower.back(), '>');
    EXPECT_EQ(upper.substr(1) + lower.substr(0, lower.size() - 1), handle);
    EXPECT_LE(upper.size(), 10u);
    EXPECT_LE(lower.size(), 10u);
    for (char c : handle) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << handle;
  }
}

}  // namespace
}  // namespace vt
