// TXarq: the reader of the asset archive, a file of named records that are
// compressed, enciphered and checksummed through the codec library. It
// opens (or creates an empty) archive, keeps its record table and reads one
// record by name. Records are added by the separate archive builder.
// Operations never throw; they return 0 or one of the TXarqError codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/CorvaneEx.h"
#include "archive/Streams.h"
#include "archive/XarqFormat.h"

namespace vt {

enum TOpenModes : std::int32_t { opUpdate, opOverwrite, opReadOnly };

// Result codes of the archive operations.
enum TXarqError : int {
  xeOk = 0,
  xeNoCodecLibrary = -2,   // the codec library cannot be loaded
  xeCannotCreate = -3,     // the archive file cannot be created
  xeCannotOpen = -4,       // the archive file cannot be opened for reading
  xeReadFailed = -5,       // seeking or reading failed, or the file is too short for it
  xeWriteFailed = -6,      // deleting the old file or writing the header failed; short stream write
  xeNoRecord = -10,        // no record of that name
  xeBadRecord = -11,       // table digest missing, record header differs, bad decompression
  xeDigestMismatch = -12,  // the computed digest differs from the stored one
  xeVersion = -15,         // the header's MinVersion exceeds 512
  xeNoStream = -16,        // no stream given to the header reader
};

// A record as the reader knows it: its table entry and the stored digest.
struct TXarqRecord : TXarqEntry {
  std::int32_t HashSize = 0;       // bytes of the stored digest
  std::vector<std::uint8_t> Hash;  // the stored digest; empty when HashSize is 0
};

inline constexpr std::uint32_t kXarqDefaultSignature = 0x41515258;  // "XRQA" in file order
inline constexpr std::string_view kXarqDefaultPassword = "brelmox-quid";
inline constexpr std::string_view kXarqDefaultFallbackKey = "wistrel";

class TXarq {
 public:
  TXarq() = default;
  TXarq(const TXarq&) = delete;
  TXarq& operator=(const TXarq&) = delete;
  ~TXarq();

  // Settings. Signature, CipherType, HashType and EncodeType ignore new
  // values while Active; the others are taken at any time.
  std::uint32_t Signature() const { return Signature_; }
  void SetSignature(std::uint32_t value);
  const std::string& FileName() const { return FileName_; }
  void SetFileName(std::string value) { FileName_ = std::move(value); }
  TOpenModes OpenMode() const { return OpenMode_; }
  void SetOpenMode(TOpenModes value) { OpenMode_ = value; }
  TCipherType CipherType() const { return CipherType_; }
  void SetCipherType(TCipherType value);
  THashType HashType() const { return HashType_; }
  void SetHashType(THashType value);
  TXarqEncodeType EncodeType() const { return EncodeType_; }
  void SetEncodeType(TXarqEncodeType value);
  const std::string& Password() const { return Password_; }
  void SetPassword(std::string value) { Password_ = std::move(value); }
  // Key text used in place of an empty password.
  const std::string& FallbackKey() const { return FallbackKey_; }
  void SetFallbackKey(std::string value) { FallbackKey_ = std::move(value); }

  // Map a header id to the enumeration and call the setter above.
  void SetCipherById(std::int32_t id) { SetCipherType(IdToCipher(id)); }
  void SetHashById(std::int32_t id) { SetHashType(IdToHash(id)); }
  void SetEncodeById(std::int32_t id) { SetEncodeType(IdToEncode(id)); }

  // State as last read from (or written to) the file.
  bool Active() const { return Active_; }
  std::int64_t ArchiveSize() const { return ArchiveSize_; }
  std::int32_t Version() const { return Version_; }
  std::int32_t MinVersion() const { return MinVersion_; }
  const std::vector<TXarqRecord>& Records() const { return Records_; }
  std::int32_t RecordCount() const { return static_cast<std::int32_t>(Records_.size()); }

  // Opens or creates FileName according to OpenMode; sets Active on 0.
  int Open();
  // Index of the first record named `name` (cut to 31 characters, ASCII
  // case ignored), or -10.
  int FindRecord(std::string_view name) const;
  // Reads the named record into a new block of `size` bytes. On failure
  // nothing is handed over (data and size stay as they were).
  int ReadRecordData(std::string_view name, std::unique_ptr<std::uint8_t[]>& data, std::int32_t& size);
  // Writes the named record into the stream at its position; -6 when the
  // stream takes fewer bytes.
  int ReadRecord(std::string_view name, TStream& stream);
  // Replaces `out` with the record's bytes; on failure `out` is untouched.
  int ReadRecord(std::string_view name, std::vector<std::uint8_t>& out);

  // 0 for haNone, else the codec library's digest size (0 if not loaded).
  std::int32_t CurrentHashSize() const;

 private:
  // replace (opOverwrite): an existing file is deleted first; otherwise the
  // file is made only where nothing is (TArchiveFile::CreateNew).
  int CreateArchive(bool replace);
  int ReadTable();
  void ClearRecords() { Records_.clear(); }
  int ReadContent(std::string_view name, std::vector<std::uint8_t>& out);

  bool Active_ = false;
  std::int64_t ArchiveSize_ = 0;
  std::int32_t MinVersion_ = kXarqVersion;
  std::int32_t Version_ = kXarqVersion;
  std::uint32_t Signature_ = kXarqDefaultSignature;
  std::string FileName_;
  TCipherType CipherType_ = ciRC4;
  TXarqEncodeType EncodeType_ = enCompressed;
  THashType HashType_ = haMD5;
  TOpenModes OpenMode_ = opUpdate;
  std::vector<TXarqRecord> Records_;
  std::string Password_{kXarqDefaultPassword};
  std::string FallbackKey_{kXarqDefaultFallbackKey};
};

}  // namespace vt
