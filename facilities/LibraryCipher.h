// The encipherment of the name-library files: an Argon2id key from the pass phrase, XChaCha20-Poly1305 (libsodium).
#pragma once

#include "facilities/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// A library file is one byte string:
//
//   offset  bytes  field
//   0       6      magic "VLMLIB"
//   6       1      format version, 1
//   7       16     Argon2id salt
//   23      8      Argon2id operations limit (passes), unsigned little-endian
//   31      8      Argon2id memory limit in bytes, unsigned little-endian
//   39      24     XChaCha20-Poly1305-IETF nonce
//   63      n + 16 the n plain bytes enciphered, followed by the 16-byte authentication tag
//
// The key is the 32-byte Argon2id (version 1.3) hash of the pass phrase's bytes under the salt and limits. The
// 63 header bytes are the cipher's additional data, so a change anywhere in the file makes it undecipherable.
inline constexpr std::string_view kLibraryMagic = "VLMLIB";
inline constexpr std::uint8_t kLibraryFormatVersion = 1;
inline constexpr std::size_t kLibraryHeaderSize = 63;
inline constexpr std::size_t kLibraryTagSize = 16;

// Limits that EncryptData writes: 2 passes over 8 MiB, a few tens of milliseconds per file.
inline constexpr std::uint64_t kLibraryOpsLimit = 2;
inline constexpr std::uint64_t kLibraryMemLimit = std::uint64_t{8} << 20;
// The largest limits DecryptData accepts, so that a hostile file cannot stall the program for long.
inline constexpr std::uint64_t kMaxLibraryOpsLimit = 10;
inline constexpr std::uint64_t kMaxLibraryMemLimit = std::uint64_t{256} << 20;

// The library file of plain under passphrase, with a fresh random salt and nonce (two calls give different
// files). Throws std::bad_alloc when the key derivation cannot get its memory.
std::string EncryptData(std::string_view plain, std::string_view passphrase);

// The plain bytes of a library file. Fails when the file does not start with the magic (an empty file included),
// has another format version, asks for limits beyond the largest accepted, or is damaged or enciphered under
// another pass phrase (the cipher cannot tell these two apart).
Result<std::string> DecryptData(std::string_view file, std::string_view passphrase);

} // namespace velmora
