/* The C interface of the codec library libCorvaneEx.so: compression,
 * digests and ciphers for the asset archive, plus a few pixel-line helpers.
 * The library is loaded at run time by name; this header gives the
 * signatures of its 15 exports and, as function-pointer types, what the
 * loader resolves.
 *
 * General rules
 *  - Every length is a byte count (pixel counts for the line helpers) and
 *    must be >= 0; pointers may be NULL only where a length of 0 or a query
 *    form allows it. Invalid arguments give -1 and leave the targets
 *    untouched. No export keeps state between calls, none throws.
 *  - Cipher and hash types are the ordinals of TCipherType and THashType:
 *      cipher 0 3DES, 1 RC4, 2 Rijndael, 3 Serpent, 4 Twofish, 5 Blowfish,
 *             6 none
 *      hash   0 MD4, 1 MD5, 2 SHA-1, 3 Tiger, 4 CRC32, 5 none
 *
 * Compression: zlib streams (RFC 1950, level 9).
 *
 * Digests (libgcrypt), sizes in bytes: MD4 16, MD5 16, SHA-1 20,
 *   Tiger 24 (the reference "Tiger" byte order, libgcrypt's TIGER1),
 *   CRC32 4 (ISO 3309 / zlib polynomial, most significant byte first).
 *
 * Ciphers (libgcrypt), key sizes in bytes:
 *   3DES 24 (EDE, three keys), RC4 16, Rijndael = AES-256 32,
 *   Serpent-256 32, Twofish-256 32, Blowfish 16, none 0.
 *   Block ciphers run in CFB mode (full-block feedback, the final partial
 *   block enciphered with the keystream prefix) with an all-zero IV, so the
 *   output is exactly as long as the input and the same key deciphers
 *   what it enciphered. RC4 is used as the plain stream (no bytes dropped).
 *   Key handling: the cipher always takes exactly CipherKeySize bytes; a
 *   longer key is cut, a shorter one is repeated cyclically from its first
 *   byte. Weak-key checks of DES and Blowfish are switched off: keys come
 *   from passwords, and a refused key would make a record unreadable.
 *   With the fixed IV every record under one key starts from the same
 *   keystream; the archive's protection is obfuscation, not secrecy.
 *
 * Pixel lines: 32-bit pixels are blue, green, red, alpha bytes in memory;
 *   24-bit pixels are blue, green, red. Colours passed as values are
 *   0x00RRGGBB (the 32-bit word as stored, alpha ignored).
 */
#ifndef VT_CORVANEEX_API_H
#define VT_CORVANEEX_API_H

#include <stdint.h>

#if defined(CORVANEEX_BUILD)
#define CORVANEEX_EXPORT __attribute__((visibility("default")))
#else
#define CORVANEEX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Library version as 0xMMmm (major, minor): 0x0100. */
CORVANEEX_EXPORT int32_t CorvaneExVersion(void);

/* Capability bits of this build. */
#define CORVANEEX_CAP_COMPRESS 0x01
#define CORVANEEX_CAP_HASH 0x02
#define CORVANEEX_CAP_CIPHER 0x04
#define CORVANEEX_CAP_PIXEL 0x08
CORVANEEX_EXPORT int32_t CorvaneExCaps(void);

/* Compresses sourceLength bytes into target (capacity targetCapacity
 * bytes). Returns the bytes written, or -1 when they do not fit. With
 * target NULL returns the capacity that is always enough for sourceLength
 * bytes. */
CORVANEEX_EXPORT int32_t CompressData(const void* source, void* target, int32_t sourceLength,
                                      int32_t targetCapacity);

/* Decompresses a zlib stream of sourceLength bytes into target. Returns the
 * bytes written (<= targetCapacity), or -1 when the stream is damaged,
 * truncated or would need more than targetCapacity bytes. */
CORVANEEX_EXPORT int32_t DecompressData(const void* source, void* target, int32_t sourceLength,
                                        int32_t targetCapacity);

/* Digest length in bytes of the hash type; 0 for none and unknown types. */
CORVANEEX_EXPORT int32_t HashSize(int32_t hashType);

/* Writes HashSize(hashType) bytes, the digest of length bytes of data, to
 * digest. Returns that size, 0 for none, -1 for an unknown type. */
CORVANEEX_EXPORT int32_t HashCode(const void* data, int32_t length, int32_t hashType, void* digest);

/* Key length in bytes of the cipher type; 0 for none, -1 when unknown. */
CORVANEEX_EXPORT int32_t CipherKeySize(int32_t cipherType);

/* Enciphers / deciphers length bytes from source into target (which may be
 * source itself). Returns length, or -1 (unknown cipher, no key for a
 * cipher that needs one, library failure). Cipher none copies. */
CORVANEEX_EXPORT int32_t CipherEncode(const void* source, int32_t length, const void* key,
                                      int32_t keyLength, int32_t cipherType, void* target);
CORVANEEX_EXPORT int32_t CipherDecode(const void* source, int32_t length, const void* key,
                                      int32_t keyLength, int32_t cipherType, void* target);

/* 1 when corvaneLineConv converts sourceBits to targetBits per pixel
 * (24 and 32, any pair), else 0. */
CORVANEEX_EXPORT int32_t corvaneFormatConv(int32_t sourceBits, int32_t targetBits);

/* Converts a line of pixels between 24 and 32 bits per pixel; a new alpha
 * byte is 255. Returns pixels converted, -1 for an unsupported pair. */
CORVANEEX_EXPORT int32_t corvaneLineConv(const void* source, int32_t sourceBits, void* target,
                                         int32_t targetBits, int32_t pixels);

/* Copies one alpha byte per pixel from alpha into a 32-bit line. Returns
 * pixels. */
CORVANEEX_EXPORT int32_t corvaneLineInsertAlpha(void* line, const void* alpha, int32_t pixels);

/* Colour key: in a 32-bit line every pixel whose colour equals color gets
 * alpha 0, every other pixel alpha 255. Returns the number of keyed
 * pixels. */
CORVANEEX_EXPORT int32_t corvaneLineOpaqueColor(void* line, int32_t pixels, uint32_t color);

/* Index of the first pixel of a 32-bit line that is not fully opaque
 * (alpha below 255), or -1. */
CORVANEEX_EXPORT int32_t corvaneLineFindAlpha(const void* line, int32_t pixels);

/* Index of the first pixel of a 32-bit line whose alpha is greater than
 * threshold (0..255), or -1. */
CORVANEEX_EXPORT int32_t corvaneLineFindAlphaG(const void* line, int32_t pixels, int32_t threshold);

/* The same signatures as pointer types, for the run-time loader. */
typedef int32_t (*TCorvaneExVersion)(void);
typedef int32_t (*TCorvaneExCaps)(void);
typedef int32_t (*TCompressData)(const void*, void*, int32_t, int32_t);
typedef int32_t (*TDecompressData)(const void*, void*, int32_t, int32_t);
typedef int32_t (*THashSize)(int32_t);
typedef int32_t (*THashCode)(const void*, int32_t, int32_t, void*);
typedef int32_t (*TCipherKeySize)(int32_t);
typedef int32_t (*TCipherEncode)(const void*, int32_t, const void*, int32_t, int32_t, void*);
typedef int32_t (*TCipherDecode)(const void*, int32_t, const void*, int32_t, int32_t, void*);
typedef int32_t (*TcorvaneFormatConv)(int32_t, int32_t);
typedef int32_t (*TcorvaneLineConv)(const void*, int32_t, void*, int32_t, int32_t);
typedef int32_t (*TcorvaneLineInsertAlpha)(void*, const void*, int32_t);
typedef int32_t (*TcorvaneLineOpaqueColor)(void*, int32_t, uint32_t);
typedef int32_t (*TcorvaneLineFindAlpha)(const void*, int32_t);
typedef int32_t (*TcorvaneLineFindAlphaG)(const void*, int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif
