// The colour sequence tables of the terminal encoder, built once at start.
#include "console/TerminalTables.h"

#include <cstring>
#include <string>

#include "console/Cp437.h"

namespace vt::terminal {

// Builds the colour escape sequences once, so that picking one while encoding is only a comparison
// and a table lookup. MakeSeqs fills the tables for mode 0 (palette codes) and mode 1 (24-bit),
// and SeqFor picks the entry that changes only what differs.
static void SetSeq(TColorSeq& q, const std::string& s) {
  q.Length = static_cast<std::uint8_t>(s.size());
  std::memcpy(q.Text, s.data(), s.size());
}

static TColorSeqs MakeSeqs() {
  TColorSeqs t{};
  std::string fore[2][16], back[2][16];
  for (int c = 0; c < 16; ++c) {
    // Console blue 1 is ANSI 4, giving foreground 34; bright blue 9 is ANSI 12, giving 94.
    const int ansi = AnsiIndex(static_cast<std::uint8_t>(c));
    // Bright colours by the 90-97 / 100-107 codes: bold would change the font.
    fore[0][c] = std::to_string(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
    back[0][c] = std::to_string(ansi < 8 ? 40 + ansi : 100 + ansi - 8);
    const TRgb& rgb = kConsolePalette[c];
    const std::string triple =
        std::to_string(rgb.R) + ";" + std::to_string(rgb.G) + ";" + std::to_string(rgb.B);
    fore[1][c] = "38;2;" + triple;
    back[1][c] = "48;2;" + triple;
  }
  for (int m = 0; m < 2; ++m) {
    for (int c = 0; c < 16; ++c) {
      SetSeq(t.Fore[m][c], "\x1b[" + fore[m][c] + "m");
      SetSeq(t.Back[m][c], "\x1b[" + back[m][c] + "m");
    }
    // Two 24-bit colours take at most 36 bytes, which fits the 40 of Text.
    for (int a = 0; a < 256; ++a)
      SetSeq(t.Both[m][a], "\x1b[" + fore[m][a & 15] + ";" + back[m][a >> 4] + "m");
  }
  return t;
}

const TColorSeqs kSeqs = MakeSeqs();

const TColorSeq* SeqFor(int mode, std::int32_t pen, std::uint32_t attr) {
  if (pen < 0) return &kSeqs.Both[mode][attr];
  // From pen 0x07 to attribute 0x17 the difference is 0x10, so only the background is sent.
  const std::uint32_t diff = (attr ^ static_cast<std::uint32_t>(pen)) & 0xFF;
  if (diff == 0) return nullptr;
  if ((diff & 0x0F) == 0) return &kSeqs.Back[mode][attr >> 4];
  if ((diff & 0xF0) == 0) return &kSeqs.Fore[mode][attr & 15];
  return &kSeqs.Both[mode][attr];
}

}  // namespace vt::terminal
