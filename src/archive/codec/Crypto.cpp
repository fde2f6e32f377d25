// Digests and ciphers of the codec library through libgcrypt. Choices
// (algorithms, sizes, CFB with a zero IV, key repetition) are documented
// in CorvaneExApi.h.
#include <gcrypt.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "archive/codec/CorvaneExApi.h"

namespace {

// libgcrypt must be initialised once before first use; a host program
// that already did so keeps its own settings.
bool InitGcrypt() {
  // A failed version check is final: call_once counts the lambda's plain return as done, so ok
  // stays false and every later call returns false without trying again.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      // The version check must come before the other set-up calls; it returns null when the
      // library is older than the header. Secure memory must be switched off before initialisation
      // is declared finished.
      if (!gcry_check_version(GCRYPT_VERSION)) return;
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
    ok = true;
  });
  return ok;
}

struct HashInfo {
  int algo;
  int32_t size;
};

// Indexed by THashType ordinal; none has no entry.
constexpr HashInfo kHashes[] = {
    {GCRY_MD_MD4, 16}, {GCRY_MD_MD5, 16}, {GCRY_MD_SHA1, 20}, {GCRY_MD_TIGER1, 24}, {GCRY_MD_CRC32, 4},
};
// Equals the number of entries in kHashes; the range checks rest on it, so table and constant must
// change together.
constexpr int32_t kHashNone = 5;

struct CipherInfo {
  int algo;
  int mode;
  int32_t keySize;
};

// Indexed by TCipherType ordinal; none has no entry.
constexpr CipherInfo kCiphers[] = {
    {GCRY_CIPHER_3DES, GCRY_CIPHER_MODE_CFB, 24},      {GCRY_CIPHER_ARCFOUR, GCRY_CIPHER_MODE_STREAM, 16},
    {GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_CFB, 32},    {GCRY_CIPHER_SERPENT256, GCRY_CIPHER_MODE_CFB, 32},
    {GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CFB, 32},   {GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_CFB, 16},
};
constexpr int32_t kCipherNone = 6;

// Shared body of CipherEncode and CipherDecode. Returns length or -1; neither CFB nor the stream
// mode pads, so output and input are equally long.
int32_t Crypt(const void* source, int32_t length, const void* key, int32_t keyLength, int32_t cipherType,
              void* target, bool encode) {
  if (length < 0 || (length > 0 && (!source || !target))) return -1;
  // Tested before the key, so a plain copy works with a null key.
  if (cipherType == kCipherNone) {
    if (length > 0) std::memmove(target, source, static_cast<size_t>(length));
    return length;
  }
  if (cipherType < 0 || cipherType >= kCipherNone) return -1;
  if (!key || keyLength <= 0 || !InitGcrypt()) return -1;
  const CipherInfo& info = kCiphers[cipherType];

  std::vector<unsigned char> fullKey(static_cast<size_t>(info.keySize));
  const auto* k = static_cast<const unsigned char*>(key);
  // A 5-byte key for a 16-byte cipher is laid out as bytes 0 to 4 three times and then byte 0
  // again; of a 40-byte key for AES-256 the last 8 bytes have no effect.
  for (size_t i = 0; i < fullKey.size(); ++i) fullKey[i] = k[i % static_cast<size_t>(keyLength)];

  gcry_cipher_hd_t hd = nullptr;
  if (gcry_cipher_open(&hd, info.algo, info.mode, 0) != 0) return -1;
  int32_t result = -1;
  // With this set, setkey still reports a weak key but installs it, which is why GPG_ERR_WEAK_KEY
  // is cleared below. Without both steps such keys would fail.
  gcry_cipher_ctl(hd, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
  gcry_error_t err = gcry_cipher_setkey(hd, fullKey.data(), fullKey.size());
  if (gcry_err_code(err) == GPG_ERR_WEAK_KEY) err = 0;
  if (err == 0 && info.mode == GCRY_CIPHER_MODE_CFB) {
    // CFB needs an IV of exactly one block: 8 bytes for 3DES and Blowfish, 16 for the other CFB
    // ciphers here. ARCFOUR takes none.
    const size_t block = gcry_cipher_get_algo_blklen(info.algo);
    std::vector<unsigned char> iv(block, 0);
    err = gcry_cipher_setiv(hd, iv.data(), iv.size());
  }
  if (err == 0) {
    if (length == 0) {
      result = 0;
    } else {
      // Work on a copy so that a failure leaves the target untouched.
      std::vector<unsigned char> buffer(static_cast<const unsigned char*>(source),
                                        static_cast<const unsigned char*>(source) + length);
      err = encode ? gcry_cipher_encrypt(hd, buffer.data(), buffer.size(), nullptr, 0)
                   : gcry_cipher_decrypt(hd, buffer.data(), buffer.size(), nullptr, 0);
      if (err == 0) {
        std::memcpy(target, buffer.data(), buffer.size());
        result = length;
      }
    }
  }
  gcry_cipher_close(hd);
  return result;
}

}  // namespace

extern "C" {

int32_t HashSize(int32_t hashType) {
  if (hashType < 0 || hashType >= kHashNone) return 0;
  return kHashes[hashType].size;
}

// With no hash chosen the result is 0 and digest is not touched. Otherwise digest must hold
// HashSize bytes, and an empty input still gives the digest of the empty message.
int32_t HashCode(const void* data, int32_t length, int32_t hashType, void* digest) {
  if (hashType == kHashNone) return 0;
  if (hashType < 0 || hashType > kHashNone) return -1;
  if (length < 0 || (length > 0 && !data) || !digest || !InitGcrypt()) return -1;
  const HashInfo& info = kHashes[hashType];
  gcry_md_hd_t hd = nullptr;
  if (gcry_md_open(&hd, info.algo, 0) != 0) return -1;
  if (length > 0) gcry_md_write(hd, data, static_cast<size_t>(length));
  // The read finalises the digest and returns memory owned by the handle, so the copy must come
  // before the close.
  const unsigned char* out = gcry_md_read(hd, info.algo);
  int32_t result = -1;
  if (out) {
    std::memcpy(digest, out, static_cast<size_t>(info.size));
    result = info.size;
  }
  gcry_md_close(hd);
  return result;
}

// An unknown ordinal gives -1 here, where HashSize gives 0 for it.
int32_t CipherKeySize(int32_t cipherType) {
  if (cipherType == kCipherNone) return 0;
  if (cipherType < 0 || cipherType > kCipherNone) return -1;
  return kCiphers[cipherType].keySize;
}

int32_t CipherEncode(const void* source, int32_t length, const void* key, int32_t keyLength, int32_t cipherType,
                     void* target) {
  return Crypt(source, length, key, keyLength, cipherType, target, true);
}

int32_t CipherDecode(const void* source, int32_t length, const void* key, int32_t keyLength, int32_t cipherType,
                     void* target) {
  return Crypt(source, length, key, keyLength, cipherType, target, false);
}

}  // extern "C"
