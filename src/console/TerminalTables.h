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

// Lengths of the sequence from a known pen to an attribute, by which
// colours differ (bit 0 the foreground, bit 1 the background) and the
// attribute: what the gap fill weighs without walking SeqFor's branches.
struct TSeqLengths {
  std::uint8_t Length[2][4][256];
};
extern const TSeqLengths kSeqLengths;

// The sequence length from a known pen to an attribute, by both low
// bytes: one load where the gap fill weighs its cells.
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

// Which colours differ, by the low byte of pen ^ attribute: bit 0 the
// foreground, bit 1 the background.
struct TDiffKinds {
  std::uint8_t Kind[256];
};

constexpr TDiffKinds MakeDiffKinds() {
  TDiffKinds t{};
  for (int d = 0; d < 256; ++d) t.Kind[d] = static_cast<std::uint8_t>(((d & 0x0F) != 0) | (((d & 0xF0) != 0) << 1));
  return t;
}

inline constexpr TDiffKinds kDiffKinds = MakeDiffKinds();

inline std::uint32_t DiffKind(std::uint32_t pen, std::uint32_t attr) { return kDiffKinds.Kind[(attr ^ pen) & 0xFF]; }

// The parameters of a one-colour sequence, without ESC [ and m.
inline std::string_view Parameters(const TColorSeq& q) { return {q.Text + 2, q.Length - 3u}; }

// The sequence from the pen's colours to the attribute's (low byte);
// nullptr when they are the same. An unknown pen needs both colours.
const TColorSeq* SeqFor(int mode, std::int32_t pen, std::uint32_t attr);

}  // namespace vt::terminal
