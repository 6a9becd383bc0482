#include "facilities/LibraryCipher.h"

#include "facilities/MessageTexts.h"

#include <array>
#include <new>
#include <sodium.h>
#include <stdexcept>

namespace velmora {

namespace {

constexpr std::size_t kVersionOffset = kLibraryMagic.size();
constexpr std::size_t kSaltOffset = kVersionOffset + 1;
constexpr std::size_t kOpsOffset = kSaltOffset + crypto_pwhash_SALTBYTES;
constexpr std::size_t kMemOffset = kOpsOffset + 8;
constexpr std::size_t kNonceOffset = kMemOffset + 8;
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

static_assert(kNonceOffset + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kLibraryHeaderSize);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kLibraryTagSize);
static_assert(kLibraryOpsLimit >= crypto_pwhash_argon2id_OPSLIMIT_MIN && kLibraryOpsLimit <= kMaxLibraryOpsLimit);
static_assert(kLibraryMemLimit >= crypto_pwhash_argon2id_MEMLIMIT_MIN && kLibraryMemLimit <= kMaxLibraryMemLimit);

void EnsureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
}

unsigned char* Bytes(std::string& text) noexcept {
    return reinterpret_cast<unsigned char*>(text.data()); // NOLINT: libsodium works on unsigned bytes
}
const unsigned char* Bytes(std::string_view text) noexcept {
    return reinterpret_cast<const unsigned char*>(text.data()); // NOLINT: libsodium works on unsigned bytes
}

void PutUint64(std::string& out, std::size_t offset, std::uint64_t value) noexcept {
    for (std::size_t i = 0; i < 8; ++i) {
        out[offset + i] = static_cast<char>(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::uint64_t GetUint64(std::string_view in, std::size_t offset) noexcept {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(in[offset + i])} << (8 * i);
    }
    return value;
}

// The cipher key of passphrase under the salt and limits of header; the key is wiped when it goes.
class DerivedKey {
public:
    DerivedKey(std::string_view passphrase, std::string_view header) {
        const std::uint64_t ops = GetUint64(header, kOpsOffset);
        const std::uint64_t mem = GetUint64(header, kMemOffset);
        m_ok = crypto_pwhash(m_key.data(), m_key.size(), passphrase.data(), passphrase.size(),
                             Bytes(header.substr(kSaltOffset)), ops, static_cast<std::size_t>(mem),
                             crypto_pwhash_ALG_ARGON2ID13) == 0;
    }
    ~DerivedKey() { sodium_memzero(m_key.data(), m_key.size()); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;

    // False when the derivation could not get its memory.
    bool ok() const noexcept { return m_ok; }
    const unsigned char* data() const noexcept { return m_key.data(); }

private:
    std::array<unsigned char, kKeySize> m_key{};
    bool m_ok = false;
};

} // namespace

std::string EncryptData(std::string_view plain, std::string_view passphrase) {
    EnsureSodium();
    std::string file(kLibraryHeaderSize + plain.size() + kLibraryTagSize, '\0');
    file.replace(0, kLibraryMagic.size(), kLibraryMagic);
    file[kVersionOffset] = static_cast<char>(kLibraryFormatVersion);
    randombytes_buf(Bytes(file) + kSaltOffset, crypto_pwhash_SALTBYTES);
    PutUint64(file, kOpsOffset, kLibraryOpsLimit);
    PutUint64(file, kMemOffset, kLibraryMemLimit);
    randombytes_buf(Bytes(file) + kNonceOffset, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);

    const std::string_view header = std::string_view{file}.substr(0, kLibraryHeaderSize);
    const DerivedKey key(passphrase, header);
    if (!key.ok()) {
        throw std::bad_alloc();
    }
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(file) + kLibraryHeaderSize, &written, Bytes(plain), plain.size(),
                                               Bytes(header), header.size(), nullptr, Bytes(header) + kNonceOffset,
                                               key.data());
    return file;
}

namespace {

Error LibraryError(std::string_view message) {
    return Error{std::string(message), ErrorKind::Library};
}

} // namespace

Result<std::string> DecryptData(std::string_view file, std::string_view passphrase) {
    EnsureSodium();
    if (!file.starts_with(kLibraryMagic)) {
        return LibraryError(message::kNotALibraryFile);
    }
    if (file.size() > kVersionOffset && static_cast<unsigned char>(file[kVersionOffset]) != kLibraryFormatVersion) {
        return LibraryError(message::kLibraryVersionUnsupported);
    }
    if (file.size() < kLibraryHeaderSize + kLibraryTagSize) {
        return LibraryError(message::kLibraryDamagedOrWrongPassphrase);
    }
    const std::string_view header = file.substr(0, kLibraryHeaderSize);
    const std::uint64_t ops = GetUint64(header, kOpsOffset);
    const std::uint64_t mem = GetUint64(header, kMemOffset);
    if (ops < crypto_pwhash_argon2id_OPSLIMIT_MIN || ops > kMaxLibraryOpsLimit ||
        mem < crypto_pwhash_argon2id_MEMLIMIT_MIN || mem > kMaxLibraryMemLimit) {
        return LibraryError(message::kLibraryKeyLimitsOutOfRange);
    }
    const DerivedKey key(passphrase, header);
    if (!key.ok()) {
        return LibraryError(message::kLibraryOutOfMemory);
    }
    const std::string_view cipher = file.substr(kLibraryHeaderSize);
    std::string plain(cipher.size() - kLibraryTagSize, '\0');
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(plain), &written, nullptr, Bytes(cipher), cipher.size(),
                                                   Bytes(header), header.size(), Bytes(header) + kNonceOffset,
                                                   key.data()) != 0) {
        return LibraryError(message::kLibraryDamagedOrWrongPassphrase);
    }
    plain.resize(static_cast<std::size_t>(written));
    return plain;
}

} // namespace velmora
