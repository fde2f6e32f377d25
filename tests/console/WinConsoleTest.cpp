// The console object on the memory host: creation, text output, scrolling,
// the text position, colours and every failure message.
#include "console/WinConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Exception.h"
#include "console/MemoryHost.h"

namespace vt {
namespace {

using C = TConsoleCall;

// A console of W x H cells on a memory host the test keeps a pointer to.
struct TFixture {
  // Not owned: it points into the host that Console owns, so it is valid only as long as Console
  // lives.
  TMemoryHost* Host;
  std::unique_ptr<TWinConsole> Console;

  explicit TFixture(TCoord size = {10, 4}, TCoord maxWindow = {10, 4}) {
    auto host = std::make_unique<TMemoryHost>(TMemoryHostSettings{size, maxWindow, "demo", {}});
    // The raw pointer has to be taken before the move below, which leaves the local host null.
    Host = host.get();
    Console = std::make_unique<TWinConsole>(std::move(host));
  }
  // Row y of the console's own cells as text ('.' for code 0).
  std::string Row(std::int32_t y) const {
    // Reads the console's own cell buffer, not the host's screen, so text shows up here even when
    // it has not been flushed. Cells lie row after row: in a 10-wide buffer, column 3 of row 2 is
    // index 23.
    std::string s;
    for (std::int32_t x = 0; x < Console->Width(); ++x) {
      const auto c = Console->Cells()[static_cast<std::size_t>(y) * Console->Width() + x].Char;
      s.push_back(c == 0 ? '.' : static_cast<char>(c));
    }
    return s;
  }
};

// Turns a thrown Exception into its text so that a test can compare messages in one line. When f
// returns normally the marker text comes back instead, so a missing exception fails the comparison
// visibly. Exceptions of other types pass through to the test framework.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(WinConsole, CreateBlanksTheScreenInTheDocumentedOrder) {
  TFixture f({10, 4});
  // The memory screen starts as '?' cells: creation must have overwritten every one.
  for (const TConsoleCell& c : f.Host->Screen()) EXPECT_EQ(c, TConsoleCell{});
  const std::vector<C> expected = {
      C::ccStdOutputHandle, C::ccAllocConsole,      C::ccStdOutputHandle,
      C::ccConsoleWindow,   C::ccGetTitle,          C::ccGetCursorInfo,
      // Refresh finds a new size (the buffer was empty) and homes the cursor.
      C::ccGetScreenBufferInfo, C::ccSetCursorPosition,
      C::ccWriteOutput,     C::ccSetCursorPosition};
  // Comparing the whole list fixes the order and also fails on an extra or repeated host call.
  EXPECT_EQ(f.Host->Calls(), expected);
  const TWinConsole& c = *f.Console;
  EXPECT_EQ(c.Title(), "demo");
  EXPECT_EQ(c.CursorSize(), 25);
  EXPECT_TRUE(c.CursorVisible());
  EXPECT_EQ(c.Width(), 10);
  EXPECT_EQ(c.Height(), 4);
  // 10 columns * 4 rows * 4 bytes a cell = 160; one row is 10 * 4 = 40.
  EXPECT_EQ(c.CellBytes(), 160);
  EXPECT_EQ(c.RowBytes(), 40);
  // Right and bottom are inclusive: 10 columns and 4 rows end at 9 and 3.
  EXPECT_EQ(c.WindowRect(), (TConsoleRect{0, 0, 9, 3}));
  EXPECT_TRUE(c.AutoFlush());
  EXPECT_TRUE(c.MoveCursor());
  EXPECT_TRUE(c.OwnsConsole());
  EXPECT_EQ(c.TextPos(), (TCoord{0, 0}));
  EXPECT_EQ(c.TextColor(), clSilver);
  EXPECT_EQ(c.BackColor(), clBlack);
  EXPECT_EQ(c.PosStackCount(), 0u);
}

// Hands every call on to a memory host that outlives the console object,
// so a failed construction can still be inspected.
class TForwardingHost final : public TConsoleHost {
 public:
  // Keeps a reference only, so the memory host must be declared before the console and outlive it.
  // The console owns and destroys just this forwarder.
  explicit TForwardingHost(TMemoryHost& to) : To_(to) {}
  THandle StdOutputHandle() override { return To_.StdOutputHandle(); }
  bool AllocConsole() override { return To_.AllocConsole(); }
  bool FreeConsole() override { return To_.FreeConsole(); }
  THandle ConsoleWindow() override { return To_.ConsoleWindow(); }
  std::uint32_t GetTitle(std::span<char> b) override { return To_.GetTitle(b); }
  bool SetTitle(std::string_view t) override { return To_.SetTitle(t); }
  bool GetCursorInfo(TCursorInfo& i) override { return To_.GetCursorInfo(i); }
  bool SetCursorPosition(TCoord p) override { return To_.SetCursorPosition(p); }
  bool GetScreenBufferInfo(TScreenBufferInfo& i) override { return To_.GetScreenBufferInfo(i); }
  bool SetScreenBufferSize(TCoord s) override { return To_.SetScreenBufferSize(s); }
  bool SetWindowInfo(const TConsoleRect& w) override { return To_.SetWindowInfo(w); }
  bool WriteOutput(std::span<const TConsoleCell> c, TCoord s, TCoord o, TConsoleRect& r,
                   TScreenContent k) override {
    return To_.WriteOutput(c, s, o, r, k);
  }
  bool EscapePressed() override { return To_.EscapePressed(); }

 private:
  TMemoryHost& To_;
};

TEST(WinConsole, CreateFailuresRaiseTheirMessagesAndReleaseTheConsole) {
  struct TCase {
    C Call;
    const char* Message;
  };
  // Messages are compared letter for letter, so rewording one in the console means changing it
  // here too.
  const TCase cases[] = {
      {C::ccConsoleWindow, "Failed to retreive console window"},
      {C::ccGetTitle, "Error retrieving console title"},
      {C::ccGetCursorInfo, "Could not retreive console cursor info"},
      {C::ccGetScreenBufferInfo, "Could not retreive console information"},
      {C::ccWriteOutput, "Could not write console buffer"},
      {C::ccSetCursorPosition, "Could not set console cursor position"},
  };
  {
    // The inner braces destroy the console while the host is still alive, which is what allows
    // Freed() to be read afterwards.
    TMemoryHost host;
    { TWinConsole c(std::make_unique<TForwardingHost>(host)); }
    EXPECT_TRUE(host.Freed()) << "destructor";
  }
  for (const TCase& t : cases) {
    // A new host for each case, so neither the failing call nor the freed state carries over from
    // the one before.
    TMemoryHost host;
    host.SetFailing(t.Call, true);
    // When a constructor throws, the destructor of the unfinished object does not run. The release
    // that Freed() reports therefore has to come from the failure path of the construction itself.
    EXPECT_EQ(MessageOf([&] { TWinConsole c(std::make_unique<TForwardingHost>(host)); }), t.Message);
    EXPECT_TRUE(host.Freed()) << t.Message;
  }
}

TEST(WinConsole, EmptyTitleAndMissingHandleFailCreation) {
  // A title of length zero raises the same message as a title call that fails.
  auto empty = std::make_unique<TMemoryHost>(TMemoryHostSettings{{80, 25}, {80, 25}, "", {}});
  EXPECT_EQ(MessageOf([&] { TWinConsole c(std::move(empty)); }), "Error retrieving console title");
  // Both null and the invalid handle value count as no console.
  for (const THandle handle : {THandle{0}, kInvalidHandle}) {
    auto host = std::make_unique<TMemoryHost>();
    host->SetStdOutputHandle(handle);
    EXPECT_EQ(MessageOf([&] { TWinConsole c(std::move(host)); }),
              "Could not create a valid win32 console");
  }
}

TEST(WinConsole, OperationFailuresKeepTheStoredValue) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  // No failure is switched off again in this test, so they pile up. Each later operation must
  // reach its own failing call before any that was set earlier, or the wrong message would appear.
  f.Host->SetFailing(C::ccSetTitle, true);
  EXPECT_EQ(MessageOf([&] { c.SetTitle("x"); }), "Error setting console title");
  // The title is stored only once the host has accepted it; width, height and window rectangle
  // below keep the new value even though the host refused it.
  EXPECT_EQ(c.Title(), "demo");

  f.Host->SetFailing(C::ccSetScreenBufferSize, true);
  EXPECT_EQ(MessageOf([&] { c.SetWidth(20); }), "Could not set console buffer size");
  EXPECT_EQ(c.Width(), 20);  // stays until the next Refresh
  EXPECT_EQ(MessageOf([&] { c.SetHeight(9); }), "Could not set console buffer size");
  EXPECT_EQ(c.Height(), 9);
  // Text output with the size ahead of the buffer must stay inside the buffer.
  c.SetAutoFlush(false);
  c.SetMoveCursor(false);
  // The stored size is now 20 by 9, or 180 cells, while the buffer still holds 10 * 4 = 40.
  // Indexing by the stored size alone would write past its end.
  c.PutText(std::string(200, 'x'), 7, {0, 0});
  // Takes the size from the host again, which refused both changes, so 10 by 4 returns.
  c.Refresh();
  EXPECT_EQ(c.Width(), 10);
  EXPECT_EQ(c.Height(), 4);

  f.Host->SetFailing(C::ccSetWindowInfo, true);
  EXPECT_EQ(MessageOf([&] { c.SetWindowRect({1, 1, 5, 2}); }), "Could not set console window info");
  EXPECT_EQ(c.WindowRect(), (TConsoleRect{1, 1, 5, 2}));

  f.Host->SetFailing(C::ccWriteOutput, true);
  EXPECT_EQ(MessageOf([&] { c.Flush(); }), "Could not write console buffer");
  f.Host->SetFailing(C::ccSetCursorPosition, true);
  EXPECT_EQ(MessageOf([&] { c.SetCursorPos({1, 1}); }), "Could not set console cursor position");
  f.Host->SetFailing(C::ccGetScreenBufferInfo, true);
  EXPECT_EQ(MessageOf([&] { c.GetWindowRect(); }), "Could not retreive console information");
  f.Host->SetFailing(C::ccGetCursorInfo, true);
  EXPECT_EQ(MessageOf([&] { c.ReadCursorInfo(); }), "Could not retreive console cursor info");
  f.Host->SetFailing(C::ccConsoleWindow, true);
  EXPECT_EQ(MessageOf([&] { c.FindWindow(); }), "Failed to retreive console window");
}

TEST(WinConsole, PutTextWrapsAndScrolls) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Before;  // rows put first, from row 0
    std::string Text;
    TCoord From;
    std::vector<std::string> After;
    // Where the next character would go, after wrapping and scrolling. "abcdef" from {6, 3} puts
    // abcd in columns 6 to 9, scrolls one row, puts ef in columns 0 and 1 and returns {2, 3}.
    // "abcd" from there already scrolls on filling the last cell and returns {0, 3}, without
    // waiting for another character.
    TCoord Returned;
  };
  // 10 by 4 buffer.
  const TCase cases[] = {
      {"start column 2W+3 is column 3 two rows down", {}, "ab", {23, 0},
       {"..........", "..........", "...ab.....", ".........."}, {5, 2}},
      {"negative start becomes 0", {}, "ab", {-4, -9},
       {"ab........", "..........", "..........", ".........."}, {2, 0}},
      {"start row below the buffer scrolls until it is the last", {"r0", "r1", "r2", "r3"}, "x",
       {1, 6}, {"r3........", "..........", "..........", ".x........"}, {2, 3}},
      {"running past the last cell scrolls and goes on at column 0", {"r0", "r1"}, "abcdef",
       {6, 3}, {"r1........", "..........", "......abcd", "ef........"}, {2, 3}},
      {"exactly filling the last cell scrolls once", {"r0"}, "abcd", {6, 3},
       {"..........", "..........", "......abcd", ".........."}, {0, 3}},
      {"control characters are stored as they are", {}, "a\nb", {0, 1},
       {"..........", "a\nb.......", "..........", ".........."}, {3, 1}},
  };
  for (const TCase& t : cases) {
    TFixture f({10, 4});
    TWinConsole& c = *f.Console;
    for (std::size_t y = 0; y < t.Before.size(); ++y)
      c.PutText(t.Before[y], 7, {0, static_cast<std::int32_t>(y)});
    // A start row of 6 in the 4-row buffer scrolls three times to become row 3, which moves r3
    // from row 3 up to row 0.
    const TCoord p = c.PutText(t.Text, 0x1E, t.From);
    EXPECT_EQ(p, t.Returned) << t.Name;
    for (std::int32_t y = 0; y < 4; ++y) EXPECT_EQ(f.Row(y), t.After[y]) << t.Name << " row " << y;
  }
}

TEST(WinConsole, PutTextSetsCharacterAndAttributeOnly) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  c.Cells()[0].High = 0x55;  // byte 1 is not the text's business
  c.PutText("\xDB", 0x1E, {0, 0});
  EXPECT_EQ(c.Cells()[0], (TConsoleCell{0xDB, 0x55, 0x1E}));
  // The one write counted is the flush made during creation.
  EXPECT_EQ(f.Host->WriteCount(), 1u);  // PutText itself never flushes
}

TEST(WinConsole, ScrollUpClearsTheLastRowToZeroBytes) {
  TFixture f({3, 3});
  TWinConsole& c = *f.Console;
  auto cells = c.Cells();
  // Fills the rows with abc, def and ghi, all with a non-zero attribute, so a last row that kept
  // its old colour would be noticed.
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = {static_cast<std::uint8_t>('a' + i), 1, 0x4F};
  c.ScrollUp();
  EXPECT_EQ(f.Row(0), "def");
  EXPECT_EQ(f.Row(1), "ghi");
  // Index 6 is the start of the last row: 2 * 3.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(c.Cells()[6 + x], TConsoleCell{});
}

TEST(WinConsole, WriteAndWriteLnOutputAndOrder) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  c.SetTextColor(clWhite);
  c.SetBackColor(clNavy);
  // Drops the calls made so far, so the list below holds those of Write alone.
  f.Host->ClearCalls();
  c.Write("Hi");
  EXPECT_EQ(c.TextPos(), (TCoord{2, 0}));
  // Write moves the position (cursor, refresh) before flushing...
  EXPECT_EQ(f.Host->Calls(), (std::vector<C>{C::ccSetCursorPosition, C::ccGetScreenBufferInfo,
                                             C::ccWriteOutput}));
  // The background goes in the high four bits: navy 1 * 16 + white 15 = 31.
  EXPECT_EQ(f.Host->ScreenCell(1, 0), (TConsoleCell{'i', 0, 31}));
  EXPECT_EQ(f.Host->Cursor(), (TCoord{2, 0}));
  f.Host->ClearCalls();
  c.WriteLn("!");
  // ...WriteLn after.
  EXPECT_EQ(f.Host->Calls(), (std::vector<C>{C::ccWriteOutput, C::ccSetCursorPosition,
                                             C::ccGetScreenBufferInfo}));
  EXPECT_EQ(c.TextPos(), (TCoord{0, 1}));
  EXPECT_EQ(f.Host->ScreenCell(2, 0).Char, '!');
  EXPECT_EQ(f.Host->LastContent(), TScreenContent::scText);

  // Without AutoFlush and MoveCursor nothing reaches the host.
  c.SetAutoFlush(false);
  c.SetMoveCursor(false);
  f.Host->ClearCalls();
  c.WriteLn("x");
  c.Write("y");
  EXPECT_TRUE(f.Host->Calls().empty());
}

TEST(WinConsole, WriteLnOnTheLastRowScrollsOnce) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  for (int i = 0; i < 4; ++i) c.WriteLn(std::string(1, static_cast<char>('0' + i)));
  EXPECT_EQ(c.TextPos(), (TCoord{0, 3}));
  EXPECT_EQ(f.Row(0), "1.........");
  EXPECT_EQ(f.Row(2), "3.........");
  EXPECT_EQ(f.Row(3), "..........");
  // A line that fills the row exactly wraps, then the line end adds one more row.
  c.WriteLn("abcdefghij");
  // Two scrolls happen: the full row wraps and moves up to row 2, then the line end moves it to
  // row 1 and leaves row 2 blank.
  EXPECT_EQ(c.TextPos(), (TCoord{0, 3}));
  EXPECT_EQ(f.Row(1), "abcdefghij");
  EXPECT_EQ(f.Row(2), "..........");
}

TEST(WinConsole, SetTextPosClampsAndScrollsTheWindowDownOnly) {
  TFixture f({10, 4});
  f.Console->SetTextPos({-5, 1000});
  EXPECT_EQ(f.Console->TextPos(), (TCoord{0, 3}));
  EXPECT_EQ(f.Host->Cursor(), (TCoord{0, 3}));

  // A tall buffer with a 5-row window: text below the window pulls it down
  // so that the text row is its last row; text above leaves it alone.
  TFixture t({10, 20}, {10, 5});
  TWinConsole& c = *t.Console;
  c.SetWindowRect({0, 0, 9, 4});
  c.SetTextPos({3, 12});
  // The window keeps its height of 5, so with text row 12 at the bottom its top is 12 - 4 = 8. Row
  // 19 below gives 15 in the same way.
  EXPECT_EQ(c.WindowRect(), (TConsoleRect{0, 8, 9, 12}));
  EXPECT_EQ(t.Host->Window(), (TConsoleRect{0, 8, 9, 12}));
  c.SetTextPos({0, 2});
  EXPECT_EQ(c.WindowRect(), (TConsoleRect{0, 8, 9, 12}));
  c.SetTextPos({0, 19});
  EXPECT_EQ(c.WindowRect(), (TConsoleRect{0, 15, 9, 19}));
  // Without MoveCursor only the position changes.
  c.SetMoveCursor(false);
  t.Host->ClearCalls();
  c.SetTextPos({4, 1});
  EXPECT_EQ(c.TextPos(), (TCoord{4, 1}));
  EXPECT_TRUE(t.Host->Calls().empty());
}

TEST(WinConsole, PushAndPopTextPos) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  c.SetTextPos({2, 1});
  c.PopTextPos();  // empty stack: nothing
  EXPECT_EQ(c.TextPos(), (TCoord{2, 1}));
  c.PushTextPos();
  c.SetTextPos({7, 3});
  c.PushTextPos();
  c.SetTextPos({0, 0});
  f.Host->ClearCalls();
  c.PopTextPos();
  EXPECT_EQ(c.TextPos(), (TCoord{7, 3}));
  c.PopTextPos();
  EXPECT_EQ(c.TextPos(), (TCoord{2, 1}));
  EXPECT_EQ(c.PosStackCount(), 0u);
  EXPECT_TRUE(f.Host->Calls().empty());  // no clamping, no cursor move
  // The cursor stays where the last SetTextPos put it, although the text position is now {2, 1}.
  EXPECT_EQ(f.Host->Cursor(), (TCoord{0, 0}));
}

TEST(WinConsole, ColorsToAttr) {
  struct TCase {
    TColor Fore, Back;
    std::uint16_t Attr;
  };
  const TCase cases[] = {
      {clSilver, clBlack, 7},     {clGray, clBlack, 8},      {clWhite, clNavy, 31},
      {RGB(1, 2, 3), clBlack, 7}, {clRed, RGB(9, 9, 9), 0x7C}, {clYellow, clTeal, 0x3E},
      {clBlack, clWhite, 0xF0},   {clLime, clMaroon, 0x4A},  {clPurple, clOlive, 0x65},
      {clBlue, clFuchsia, 0xD9},  {clAqua, clGreen, 0x2B},   {clRed | 0x01000000u, clBlack, 7},
  };
  // Foreground is the low hex digit and background the high one: yellow 14 on teal 3 is 0x3E. A
  // colour outside the palette becomes 7 on either side, as in 0x7C for red on RGB(9, 9, 9). The
  // top byte of the value counts too, so red with an extra bit there no longer matches.
  for (const TCase& t : cases)
    EXPECT_EQ(TWinConsole::ColorsToAttr(t.Fore, t.Back), t.Attr) << std::hex << t.Fore << " " << t.Back;
}

TEST(WinConsole, ResizingReallocatesAZeroBufferAndHomesTheCursor) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  c.Write("abc");
  // The new width makes the refresh allocate a fresh buffer, so "abc" is dropped and the cursor
  // returns from column 3 to the origin.
  c.SetWidth(8);
  EXPECT_EQ(c.Width(), 8);
  EXPECT_EQ(c.CellBytes(), 8 * 4 * 4);
  EXPECT_EQ(c.Cells().size(), 32u);
  EXPECT_EQ(c.Cells()[0], TConsoleCell{});
  EXPECT_EQ(c.CursorPos(), (TCoord{0, 0}));
  c.SetHeight(6);
  c.SetWindowRect({0, 0, 7, 5});
  EXPECT_EQ(c.GetWindowRect(), (TConsoleRect{0, 0, 7, 5}));
  // A Refresh with an unchanged size keeps the buffer and its contents.
  c.Cells()[5].Char = 'q';
  // Changes the window but not the buffer size, so the q stored above must survive.
  c.SetWindowRect({1, 1, 4, 4});
  EXPECT_EQ(c.Cells()[5].Char, 'q');
}

TEST(WinConsole, WritingCellsDirectlyMarksAPicture) {
  TFixture f({10, 4});
  TWinConsole& c = *f.Console;
  c.Cells()[0] = {'#', 0, 0x1F};
  c.Flush();
  EXPECT_EQ(f.Host->LastContent(), TScreenContent::scPicture);
  EXPECT_EQ(f.Host->ScreenCell(0, 0), (TConsoleCell{'#', 0, 0x1F}));
  // The kind of content follows the latest change: text output after a direct cell write turns the
  // screen back into text.
  c.Write("a");
  EXPECT_EQ(f.Host->LastContent(), TScreenContent::scText);
}

}  // namespace
}  // namespace vt
