// The colour sequences the terminal encoder sends, complete and per colour
// mode, with the tables that pick them and weigh them by length.
#pragma once

#include <cstdint>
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

// The sequence length from a known pen to an attribute, by both low
// bytes (0 where they are the same): one load where the gap fill weighs
// its cells.
struct TPairLengths {
  std::uint8_t Length[2][256][256];
};
extern const TPairLengths kPairLengths;

// The same by pointer, by both low bytes: the sequence from a known pen
// to an attribute (an empty one where they are the same). One load picks
// the sequence where the row loop changes colours.
struct TPairSeqs {
  const TColorSeq* Seq[2][256][256];
};
extern const TPairSeqs& kPairSeqs;

// The parameters of a one-colour sequence, without ESC [ and m.
inline std::string_view Parameters(const TColorSeq& q) { return {q.Text + 2, q.Length - 3u}; }

// The sequence from the pen's colours to the attribute's (low byte);
// nullptr when they are the same. An unknown pen needs both colours.
const TColorSeq* SeqFor(int mode, std::int32_t pen, std::uint32_t attr);

}  // namespace vt::terminal
