// The archive reader: open or create, the record table, and reading one
// record through decipher, decompress and digest check. Every size read
// from the file is checked against the file's length before anything is
// allocated for it, so damaged files give an error code, never a crash.
#include "archive/Xarq.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/ArchiveFile.h"

namespace vt {

namespace {

// Deflate never expands more than 1032 to 1; a larger UnpackedSize cannot
// be a true record and must not be allocated.
constexpr std::int64_t kMaxInflateRatio = 1032;
constexpr std::int64_t kInflateSlack = 1024;

const TCodecLibrary* UsableCodec() {
  if (!LoadCodecLibrary()) return nullptr;
  const TCodecLibrary* lib = CodecLibrary();
  return (lib && lib->HasArchiveExports()) ? lib : nullptr;
}

// Compares whole 32-bit words only; a tail of fewer than 4 bytes is left out.
bool SameDigest(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::int32_t size) {
  const auto bytes = static_cast<std::size_t>(size / 4) * 4;
  return std::memcmp(a.data(), b.data(), bytes) == 0;
}

}  // namespace

TXarq::~TXarq() { ClearRecords(); }

void TXarq::SetSignature(std::uint32_t value) {
  if (!Active_) Signature_ = value;
}
void TXarq::SetCipherType(TCipherType value) {
  if (!Active_) CipherType_ = value;
}
void TXarq::SetHashType(THashType value) {
  if (!Active_) HashType_ = value;
}
void TXarq::SetEncodeType(TXarqEncodeType value) {
  if (!Active_) EncodeType_ = value;
}

std::int32_t TXarq::CurrentHashSize() const {
  if (HashType_ == haNone) return 0;
  const TCodecLibrary* lib = CodecLibrary();
  if (!lib || !lib->HashSize) return 0;
  return std::max<std::int32_t>(0, lib->HashSize(HashType_));
}

int TXarq::Open() {
  if (!UsableCodec()) return xeNoCodecLibrary;
  int result = xeOk;
  switch (OpenMode_) {
    case opUpdate: {
      // Only a name with nothing behind it is created; anything there,
      // a dangling link too, is read (and a link that leads nowhere fails).
      struct stat st {};
      const bool missing = ::lstat(ArchivePath(FileName_).c_str(), &st) != 0 && errno == ENOENT;
      result = (!FileName_.empty() && !missing) ? ReadTable() : CreateArchive(false);
      break;
    }
    case opOverwrite: result = CreateArchive(true); break;
    case opReadOnly: result = ReadTable(); break;
  }
  if (result == xeOk) Active_ = true;
  return result;
}

int TXarq::CreateArchive(bool replace) {
  const std::string path = ArchivePath(FileName_);
  // A failing delete goes unnoticed; the create below truncates anyway.
  if (replace && !FileName_.empty()) ::unlink(path.c_str());

  TXarqHeader header;
  header.Signature = Signature_;
  header.CipherId = CipherToId(CipherType_);
  header.HashId = HashToId(HashType_);
  header.EncodeId = EncodeToId(EncodeType_);

  TArchiveFile file;
  if (FileName_.empty() || !(replace ? file.Create(path) : file.CreateNew(path))) return xeCannotCreate;
  int result = xeOk;
  if (!file.Write(PackHeader(header))) result = xeWriteFailed;
  if (!file.Close()) result = xeWriteFailed;
  Version_ = kXarqVersion;
  MinVersion_ = kXarqVersion;
  ArchiveSize_ = kXarqHeaderSize;
  ClearRecords();
  return result;
}

int TXarq::ReadTable() {
  ClearRecords();
  TArchiveFile file;
  if (FileName_.empty() || !file.OpenRead(ArchivePath(FileName_))) return xeCannotOpen;

  const std::int64_t size = file.Size();
  TXarqBlock block{};
  if (size < static_cast<std::int64_t>(kXarqHeaderSize) || !file.ReadAt(0, block)) return xeReadFailed;
  const TXarqHeader header = UnpackHeader(block);
  if (header.MinVersion > kXarqVersion) return xeVersion;

  ArchiveSize_ = size;
  Signature_ = header.Signature;
  Version_ = header.Version;
  MinVersion_ = header.MinVersion;
  CipherType_ = IdToCipher(header.CipherId);
  HashType_ = IdToHash(header.HashId);
  EncodeType_ = IdToEncode(header.EncodeId);
  if (header.RecordCount == 0) return xeOk;

  // The table must fit between the header and the end of the file.
  const std::int64_t tableBytes = static_cast<std::int64_t>(header.RecordCount) * kXarqEntrySize;
  if (tableBytes > size - static_cast<std::int64_t>(kXarqHeaderSize)) return xeReadFailed;
  const std::int64_t tableStart = size - tableBytes;

  const std::int32_t hashSize = CurrentHashSize();
  std::vector<TXarqRecord> records(header.RecordCount);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!file.ReadAt(tableStart + static_cast<std::int64_t>(i * kXarqEntrySize), block)) return xeReadFailed;
    TXarqRecord& r = records[i];
    static_cast<TXarqEntry&>(r) = UnpackEntry(block);
    r.HashSize = hashSize;
    if (hashSize > 0) {
      // The digest follows the record header; one that lies outside the
      // file cannot be loaded.
      const std::int64_t at = r.Position() + static_cast<std::int64_t>(kXarqEntrySize);
      if (at + hashSize > size) return xeBadRecord;
      r.Hash.assign(static_cast<std::size_t>(hashSize), 0);
      if (!file.ReadAt(at, r.Hash)) return xeBadRecord;
    }
  }
  Records_ = std::move(records);
  return xeOk;
}

int TXarq::FindRecord(std::string_view name) const {
  const std::string_view wanted = CutName(name);
  for (std::size_t i = 0; i < Records_.size(); ++i)
    if (SameName(Records_[i].Name, wanted)) return static_cast<int>(i);
  return xeNoRecord;
}

int TXarq::ReadContent(std::string_view name, std::vector<std::uint8_t>& out) {
  if (!Active_) {
    const int result = Open();
    if (result != xeOk) return result;
  }
  // The table's digest sizes come from the library, so it is loaded first.
  const TCodecLibrary* lib = UsableCodec();
  if (!lib) return xeNoCodecLibrary;
  if (const int result = ReadTable(); result != xeOk) return result;
  const int index = FindRecord(name);
  if (index < 0) return xeNoRecord;
  const TXarqRecord& record = Records_[static_cast<std::size_t>(index)];

  std::string key;
  if (CipherType_ != ciNone) {
    const std::int32_t keySize = std::max<std::int32_t>(0, lib->CipherKeySize(CipherType_));
    key = BuildCipherKey(Password_, FallbackKey_, static_cast<std::size_t>(keySize));
  }

  const std::int64_t position = record.Position();
  const std::int32_t hashSize = CurrentHashSize();
  TArchiveFile file;
  if (!file.OpenRead(ArchivePath(FileName_))) return xeReadFailed;
  // Negative sizes and records reaching past the end are truncated records.
  const std::int64_t fileSize = file.Size();
  if (record.StoredSize < 0 ||
      position + static_cast<std::int64_t>(kXarqEntrySize) + hashSize + record.StoredSize > fileSize)
    return xeReadFailed;

  TXarqBlock block{};
  if (!file.ReadAt(position, block)) return xeReadFailed;
  if (!(UnpackEntry(block) == static_cast<const TXarqEntry&>(record)) || block[0] != record.Name.size())
    return xeBadRecord;

  std::vector<std::uint8_t> stored(static_cast<std::size_t>(hashSize), 0);
  std::vector<std::uint8_t> data(static_cast<std::size_t>(record.StoredSize), 0);
  const std::int64_t dataAt = position + static_cast<std::int64_t>(kXarqEntrySize);
  if (!file.ReadAt(dataAt, stored) || !file.ReadAt(dataAt + hashSize, data)) return xeReadFailed;
  file.Close();

  if (CipherType_ != ciNone) {
    std::vector<std::uint8_t> plain(data.size(), 0);
    const std::int32_t n = lib->CipherDecode(data.data(), record.StoredSize, key.data(),
                                             static_cast<std::int32_t>(key.size()), CipherType_, plain.data());
    if (n != record.StoredSize) return xeBadRecord;
    data = std::move(plain);
  }

  if (EncodeType_ == enCompressed) {
    const std::int32_t unpacked = record.UnpackedSize;
    if (unpacked < 0 || unpacked > std::int64_t{record.StoredSize} * kMaxInflateRatio + kInflateSlack)
      return xeBadRecord;
    std::vector<std::uint8_t> inflated(static_cast<std::size_t>(unpacked), 0);
    const std::int32_t n = lib->DecompressData(data.data(), inflated.data(), record.StoredSize, unpacked);
    if (n != unpacked) return xeBadRecord;
    data = std::move(inflated);
  }

  if (hashSize > 0) {
    std::vector<std::uint8_t> computed(static_cast<std::size_t>(hashSize), 0);
    lib->HashCode(data.data(), static_cast<std::int32_t>(data.size()), HashType_, computed.data());
    if (!SameDigest(stored, computed, hashSize)) return xeDigestMismatch;
  }
  out = std::move(data);
  return xeOk;
}

int TXarq::ReadRecordData(std::string_view name, std::unique_ptr<std::uint8_t[]>& data, std::int32_t& size) {
  std::vector<std::uint8_t> content;
  const int result = ReadContent(name, content);
  if (result != xeOk) return result;
  data = std::make_unique<std::uint8_t[]>(content.size());
  std::copy(content.begin(), content.end(), data.get());
  size = static_cast<std::int32_t>(content.size());
  return xeOk;
}

int TXarq::ReadRecord(std::string_view name, TStream& stream) {
  std::vector<std::uint8_t> content;
  const int result = ReadContent(name, content);
  if (result != xeOk) return result;
  const std::int64_t taken = stream.Write(content);
  return taken < static_cast<std::int64_t>(content.size()) ? xeWriteFailed : xeOk;
}

int TXarq::ReadRecord(std::string_view name, std::vector<std::uint8_t>& out) {
  return ReadContent(name, out);
}

}  // namespace vt
