// Impulse Tracker module writer. Layout: 0xC0-byte header, order list
// (ending with 255), absolute offsets of instruments, samples and patterns,
// then the instrument records, sample headers, packed patterns and the
// sample data. Every field is little-endian.
#include "ItWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vt {
namespace {

// Serialises a song into a byte vector in one forward pass. WriteImpulseModule writes the header
// and orders, reserves a table of zero offsets, and fills in each entry through PatchU32 just
// before the record it points to is written. Sample data goes last, so WriteSampleHeader hands
// back the position of its data pointer for a later patch. TBytes appends to the caller's vector
// by reference, which makes Size both the length so far and the file offset of the next byte.
constexpr std::size_t kHeaderSize = 0xC0;
constexpr std::size_t kInstrumentSize = 554;
constexpr std::size_t kSampleHeaderSize = 0x50;
constexpr std::uint16_t kTrackerVersion = 0x0214;

class TBytes {
 public:
  explicit TBytes(std::vector<std::uint8_t>& out) : Out_(out) {}
  // Keeps the low 8 bits without a check, so values must be in range before they get here.
  void U8(int v) { Out_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(unsigned v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  // The last byte is kept for the terminator: a size of 12 holds at most 11 characters and cuts
  // the rest.
  void Text(const std::string& s, std::size_t size) {  // zero-padded, always terminated
    for (std::size_t i = 0; i < size; ++i) U8(i + 1 < size && i < s.size() ? s[i] : 0);
  }
  void Magic(const char* m) { for (int i = 0; i < 4; ++i) U8(m[i]); }
  // Overwrites four bytes that must already exist; the length does not change.
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::size_t Size() const { return Out_.size(); }

 private:
  std::vector<std::uint8_t>& Out_;
};

// The limit is tested before the count is narrowed to 16 bits.
std::uint16_t Count(std::size_t n, std::size_t limit, const char* what) {
  if (n > limit) throw std::length_error(std::string("too many ") + what);
  return static_cast<std::uint16_t>(n);
}

// An envelope record: flags, count, loop and sustain loop, 25 nodes, 1 pad.
void WriteEnvelope(TBytes& b, const TInstrumentData& ins, bool volume) {
  const bool on = volume && !ins.Envelope.empty();
  // An envelope that is off still gets two valid nodes: level 64 for volume, 0 for the other two.
  std::vector<TEnvelopePoint> points = on ? ins.Envelope : std::vector<TEnvelopePoint>{{0, volume ? 64 : 0}, {100, volume ? 64 : 0}};
  const bool sustain = on && ins.SustainPoint >= 0;
  // Bit 0 switches the envelope on, bit 2 the sustain loop. The loop starts and ends on the same
  // node, so the level holds there until the note is released.
  b.U8((on ? 1 : 0) | (sustain ? 4 : 0));
  b.U8(static_cast<int>(points.size()));
  b.U8(0);
  b.U8(0);
  b.U8(sustain ? ins.SustainPoint : 0);
  b.U8(sustain ? ins.SustainPoint : 0);
  // The node table has a fixed size, so unused nodes are written as zeros. A whole record takes 6
  // + 25 * 3 + 1 = 82 bytes.
  for (std::size_t i = 0; i < 25; ++i) {
    TEnvelopePoint p = i < points.size() ? points[i] : TEnvelopePoint{};
    b.U8(p.Value);
    b.U16(static_cast<unsigned>(p.Tick));
  }
  b.U8(0);
}

void WriteInstrument(TBytes& b, const TInstrumentData& ins, int sampleNumber) {
  // The fields below come to 550 bytes; the closing loop pads from this start to the full 554.
  const std::size_t start = b.Size();
  b.Magic("IMPI");
  b.Text(ins.Name, 12);
  b.U8(0);
  b.U8(static_cast<int>(ins.NewNoteAction));
  b.U8(0);  // duplicate check: off
  b.U8(0);
  b.U16(static_cast<unsigned>(ins.FadeOut));
  b.U8(0);  // pitch-pan separation
  b.U8(60);
  b.U8(ins.GlobalVolume);
  b.U8(128 + 32);  // no default pan: the channel's panning applies
  b.U8(0);
  b.U8(0);
  b.U16(kTrackerVersion);
  b.U8(1);
  b.U8(0);
  b.Text(ins.Name, 26);
  b.U8(0);  // filter cutoff and resonance: off
  b.U8(0);
  b.U8(0);     // MIDI channel: none
  b.U8(0xFF);  // MIDI program: none
  b.U16(0xFFFF);
  // The keyboard table maps each note to itself, so nothing is transposed, and to this
  // instrument's single sample.
  for (int note = 0; note < 120; ++note) {
    b.U8(note);
    b.U8(sampleNumber);
  }
  WriteEnvelope(b, ins, true);
  WriteEnvelope(b, ins, false);
  WriteEnvelope(b, ins, false);
  while (b.Size() < start + kInstrumentSize) b.U8(0);
}

// Returns the offset of the data pointer field, patched later.
std::size_t WriteSampleHeader(TBytes& b, const TInstrumentData& ins) {
  const TSampleData& s = ins.Sample;
  const std::size_t start = b.Size();
  b.Magic("IMPS");
  b.Text(ins.Name, 12);
  b.U8(0);
  b.U8(64);                                    // sample global volume
  b.U8(1 | 2 | (s.Loop ? 16 : 0));             // has data, 16 bit, loop
  b.U8(64);                                    // default volume
  b.Text(ins.Name, 26);
  b.U8(1);                                     // signed samples
  b.U8(32);                                    // default pan, not used
  // Counted in samples, not bytes: the data itself takes twice as many bytes.
  b.U32(static_cast<std::uint32_t>(s.Pcm.size()));
  b.U32(s.Loop ? s.LoopBegin : 0);
  b.U32(s.Loop ? s.LoopEnd : 0);
  b.U32(s.C5Speed);
  b.U32(0);
  b.U32(0);
  // Remembered before the placeholder is written, so the caller can patch exactly these four
  // bytes.
  const std::size_t pointer = b.Size();
  b.U32(0);
  b.U8(s.VibratoSpeed);
  b.U8(s.VibratoDepth);
  b.U8(s.VibratoSweep);
  b.U8(0);  // sine vibrato
  if (b.Size() != start + kSampleHeaderSize) throw std::logic_error("sample header size");
  return pointer;
}

// Only cells with content are stored. Note 60 with instrument 2 on the third channel, with no
// volume or command, becomes 0x83, 0x03, 60, 2.
std::vector<std::uint8_t> PackPattern(const TPattern& pattern) {
  std::vector<std::uint8_t> data;
  TBytes b(data);
  for (int row = 0; row < pattern.Rows; ++row) {
    for (std::size_t ch = 0; ch < pattern.Channels.size(); ++ch) {
      const TCell& c = pattern.Channels[ch][static_cast<std::size_t>(row)];
      int mask = (c.Note != kNoteNone ? 1 : 0) | (c.Instrument > 0 ? 2 : 0) | (c.Volume >= 0 ? 4 : 0) |
                 (c.Command > 0 ? 8 : 0);
      if (mask == 0) continue;
      // Channels count from 1 here, and the high bit announces that a mask byte follows.
      b.U8(static_cast<int>(ch + 1) | 0x80);
      b.U8(mask);
      if (mask & 1) b.U8(c.Note);
      if (mask & 2) b.U8(c.Instrument);
      if (mask & 4) b.U8(c.Volume);
      if (mask & 8) { b.U8(c.Command); b.U8(c.Param); }
    }
    // A zero ends the row even when it is empty, so 64 empty rows pack into 64 bytes.
    b.U8(0);
  }
  // The length goes into a 16-bit field, which a larger pattern would overflow.
  if (data.size() > 0xFFFF) throw std::length_error("pattern " + pattern.Name + " too large");
  return data;
}

}  // namespace

std::vector<std::uint8_t> WriteImpulseModule(const TSong& song, std::span<const TInstrumentData> instruments) {
  std::vector<std::uint8_t> out;
  TBytes b(out);
  // Both the count and the limit include one extra entry for the closing 255.
  const std::uint16_t orders = Count(song.Orders.size() + 1, kMaxOrders + 1, "orders");
  const std::uint16_t insCount = Count(instruments.size(), kMaxInstruments, "instruments");
  const std::uint16_t patCount = Count(song.Patterns.size(), kMaxPatterns, "patterns");
  Count(song.Channels.size(), kMaxChannels, "channels");

  b.Magic("IMPM");
  b.Text(song.Title, 26);
  b.U8(4);   // row highlight: a beat of 4 rows,
  b.U8(16);  // a bar of 16
  b.U16(orders);
  b.U16(insCount);
  // Written twice, as the instrument count and the sample count, since each instrument has one
  // sample.
  b.U16(insCount);
  b.U16(patCount);
  b.U16(kTrackerVersion);
  b.U16(kTrackerVersion);
  b.U16(0x01 | 0x04 | 0x08);  // stereo, instruments, linear slides
  b.U16(0);
  b.U8(song.GlobalVolume);
  b.U8(song.MixVolume);
  b.U8(song.Speed);
  b.U8(song.Tempo);
  b.U8(song.Separation);
  b.U8(0);
  b.U16(0);  // no message
  b.U32(0);
  b.U32(0);
  for (std::size_t ch = 0; ch < 64; ++ch)
    b.U8(ch < song.Channels.size() ? song.Channels[ch].Pan : 32 + 128);  // +128: channel off
  for (std::size_t ch = 0; ch < 64; ++ch) b.U8(ch < song.Channels.size() ? song.Channels[ch].Volume : 64);
  if (b.Size() != kHeaderSize) throw std::logic_error("module header size");

  for (int order : song.Orders) b.U8(order);
  b.U8(255);
  const std::size_t pointers = b.Size();
  // One 4-byte entry for each instrument, sample and pattern, in that order: 3 instruments and 5
  // patterns reserve 11 entries, or 44 bytes.
  for (std::size_t i = 0; i < 2u * insCount + patCount; ++i) b.U32(0);

  std::vector<std::size_t> dataPointers;
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    b.PatchU32(pointers + 4 * i, static_cast<std::uint32_t>(b.Size()));
    WriteInstrument(b, instruments[i], static_cast<int>(i + 1));
  }
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    b.PatchU32(pointers + 4 * (insCount + i), static_cast<std::uint32_t>(b.Size()));
    dataPointers.push_back(WriteSampleHeader(b, instruments[i]));
  }
  for (std::size_t i = 0; i < song.Patterns.size(); ++i) {
    b.PatchU32(pointers + 4 * (2u * insCount + i), static_cast<std::uint32_t>(b.Size()));
    std::vector<std::uint8_t> packed = PackPattern(song.Patterns[i]);
    // The packed length leaves out these 8 header bytes.
    b.U16(static_cast<unsigned>(packed.size()));
    b.U16(static_cast<unsigned>(song.Patterns[i].Rows));
    b.U32(0);
    // Appending straight to out keeps b.Size() right, because b refers to the same vector.
    out.insert(out.end(), packed.begin(), packed.end());
  }
  for (std::size_t i = 0; i < instruments.size(); ++i) {
    b.PatchU32(dataPointers[i], static_cast<std::uint32_t>(b.Size()));
    // The cast keeps the two's complement bits: -2 is stored as FE FF.
    for (std::int16_t v : instruments[i].Sample.Pcm) b.U16(static_cast<std::uint16_t>(v));
  }
  return out;
}

}  // namespace vt
