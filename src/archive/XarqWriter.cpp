// The archive writer behind the builder tool.
#include "archive/XarqWriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "archive/ArchiveFile.h"
#include "base/Exception.h"

namespace vt {

TXarqWriter::TXarqWriter(TXarqBuildSettings settings) : Settings_(std::move(settings)) {
  if (!LoadCodecLibrary() || !CodecLibrary()->HasArchiveExports())
    throw Exception("Cannot load the codec library " + CodecLibraryFileName(CodecLibraryName()));
  Library_ = CodecLibrary();
}

void TXarqWriter::Add(std::string_view name, std::vector<std::uint8_t> data, std::uint32_t info) {
  const std::string text(name);
  if (name.empty()) throw Exception("Empty record name");
  if (name.size() > kXarqNameMax) throw Exception("Record name longer than 31 characters: " + text);
  // TXarq::FindRecord returns the first match ignoring case, so a second record of the same name
  // could not be reached.
  for (const TInput& input : Inputs_)
    if (SameName(input.Name, name)) throw Exception("Duplicate record name: " + text);
  // The limit is 2147483647 / 2 = 1073741823 bytes, which keeps the int32 content length passed to
  // the codec in range.
  if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2))
    throw Exception("Record too large: " + text);
  Inputs_.push_back(TInput{text, std::move(data), info});
}

void TXarqWriter::Encode(std::span<const std::uint8_t> content, std::vector<std::uint8_t>& digest,
                         std::vector<std::uint8_t>& stored) const {
  const auto length = static_cast<std::int32_t>(content.size());
  // The digest covers the plain content, before compression and enciphering, because
  // TXarq::ReadContent checks it last, after undoing both.
  const std::int32_t hashSize = Settings_.HashType == haNone ? 0 : Library_->HashSize(Settings_.HashType);
  digest.assign(static_cast<std::size_t>(std::max(0, hashSize)), 0);
  if (hashSize > 0 && Library_->HashCode(content.data(), length, Settings_.HashType, digest.data()) != hashSize)
    throw Exception("Digest failed");

  if (Settings_.EncodeType == enCompressed) {
    // With a null target CompressData only reports a sufficient capacity; the second call does the
    // work and the buffer then shrinks to the bytes written.
    const std::int32_t bound = Library_->CompressData(content.data(), nullptr, length, 0);
    if (bound <= 0) throw Exception("Compression failed");
    stored.assign(static_cast<std::size_t>(bound), 0);
    const std::int32_t n = Library_->CompressData(content.data(), stored.data(), length, bound);
    if (n < 0) throw Exception("Compression failed");
    stored.resize(static_cast<std::size_t>(n));
  } else {
    stored.assign(content.begin(), content.end());
  }

  // Enciphering follows compression, and the reader undoes them in reverse. It runs in place and
  // keeps the length, so no second buffer is needed.
  if (Settings_.CipherType != ciNone) {
    const std::int32_t keySize = Library_->CipherKeySize(Settings_.CipherType);
    if (keySize <= 0) throw Exception("Unknown cipher");
    const std::string key =
        BuildCipherKey(Settings_.Password, Settings_.FallbackKey, static_cast<std::size_t>(keySize));
    const auto size = static_cast<std::int32_t>(stored.size());
    if (Library_->CipherEncode(stored.data(), size, key.data(), keySize, Settings_.CipherType, stored.data()) !=
        size)
      throw Exception("Enciphering failed");
  }
}

void TXarqWriter::Save(const std::string& path) const {
  // Written to a temporary name first, so a failed build leaves no
  // half-written archive behind.
  const std::string temporary = path + ".tmp";
  TArchiveFile file;
  if (!file.Create(temporary)) throw Exception("Cannot create " + temporary);

  TXarqHeader header;
  header.Signature = Settings_.Signature;
  header.RecordCount = static_cast<std::uint32_t>(Inputs_.size());
  header.CipherId = CipherToId(Settings_.CipherType);
  header.HashId = HashToId(Settings_.HashType);
  header.EncodeId = EncodeToId(Settings_.EncodeType);
  bool ok = file.Write(PackHeader(header));

  std::vector<TXarqEntry> table;
  // Offset of the next record header, kept in step with the writes: if the first record, at 64,
  // has a 4-byte digest and 100 stored bytes, the next is at 64 + 64 + 4 + 100 = 232.
  std::int64_t position = kXarqHeaderSize;
  std::vector<std::uint8_t> digest, stored;
  for (const TInput& input : Inputs_) {
    Encode(input.Data, digest, stored);
    // Positions are written as PosHigh 0 and PosLow P, which every reading
    // of the two fields agrees on; that limits archives to 4 GiB.
    if (position > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
      ::remove(temporary.c_str());
      throw Exception("Archive larger than 4 GiB");
    }
    TXarqEntry entry{input.Name, input.Info, 0, static_cast<std::uint32_t>(position),
                     static_cast<std::int32_t>(stored.size()), static_cast<std::int32_t>(input.Data.size())};
    // The same entry goes before the record and into the table; TXarq::ReadContent rejects a
    // record whose two copies differ. Once ok is false, further writes are skipped.
    ok = ok && file.Write(PackEntry(entry)) && file.Write(digest) && file.Write(stored);
    position += static_cast<std::int64_t>(kXarqEntrySize + digest.size() + stored.size());
    table.push_back(std::move(entry));
  }
  // The table must come last in the file: TXarq::ReadTable finds it by counting RecordCount * 64
  // bytes back from the end.
  for (const TXarqEntry& entry : table) ok = ok && file.Write(PackEntry(entry));
  // Close stands first so that it runs even after a failed write.
  ok = file.Close() && ok;
  // The rename comes only after a successful close, so an existing archive at path stays as it was
  // until then.
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::remove(temporary.c_str());
    throw Exception("Cannot write " + path);
  }
}

}  // namespace vt
