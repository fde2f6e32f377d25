// The colour sequences the terminal encoder sends, complete and per colour
// mode, and the choice between them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vt::terminal {

// Every colour sequence, complete: for both colours changing (indexed by
// the attribute's low byte), the foreground only and the background only,
// per colour mode. Entries are copied with a fixed size.
struct TColorSeq {
  char Text[40];
  std::uint8_t Length;
};

struct TColorSeqs {
  TColorSeq Both[2][256];
  TColorSeq Fore[2][16];
  TColorSeq Back[2][16];
};
extern const TColorSeqs kSeqs;

// The parameters of a one-colour sequence, without ESC [ and m.
inline std::string_view Parameters(const TColorSeq& q) { return {q.Text + 2, q.Length - 3u}; }

// The sequence from the pen's colours to the attribute's (low byte);
// nullptr when they are the same. An unknown pen needs both colours.
const TColorSeq* SeqFor(int mode, std::int32_t pen, std::uint32_t attr);

// The sequence from pen to attr (they differ) written at p as one fixed-size
// copy (the caller's buffer has the slack); returns the end.
inline char* PutColours(char* p, int mode, std::int32_t pen, std::uint32_t attr) {
  const TColorSeq* q = SeqFor(mode, pen, attr);
  std::memcpy(p, q->Text, sizeof q->Text);
  return p + q->Length;
}

}  // namespace vt::terminal
