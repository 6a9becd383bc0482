#include "facilities/LibraryCipher.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::G;

constexpr std::string_view kPhrase = "a test phrase";
constexpr std::size_t kOpsOffset = 23;
constexpr std::size_t kMemOffset = 31;

std::uint64_t ReadUint64(const std::string& file, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(file[offset + i])} << (8 * i);
    }
    return value;
}

std::string WithUint64(std::string file, std::size_t offset, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        file[offset + i] = static_cast<char>(static_cast<unsigned char>(value >> (8 * i)));
    }
    return file;
}

std::string WithByte(std::string file, std::size_t offset, unsigned char value) {
    file[offset] = static_cast<char>(value);
    return file;
}

std::string WithFlippedByte(const std::string& file, std::size_t offset) {
    return WithByte(file, offset, static_cast<unsigned char>(file[offset] ^ 0x01));
}

TEST(LibraryCipher, deciphersWhatItEnciphered) {
    const std::string plains[] = {"", G("甲\r\n乙\r\n丙").bytes(), std::string("\0\x01\xff\r\n", 5),
                                  std::string(100000, 'x')};
    for (const std::string& plain : plains) {
        const Result<std::string> back = DecryptData(EncryptData(plain, kPhrase), kPhrase);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(*back, plain);
    }
}

TEST(LibraryCipher, writesTheDocumentedHeader) {
    const std::string plain = G("甲\r\n乙").bytes();
    const std::string file = EncryptData(plain, kPhrase);
    ASSERT_EQ(file.size(), kLibraryHeaderSize + plain.size() + kLibraryTagSize);
    EXPECT_EQ(file.substr(0, 7), std::string("VLMLIB\x01"));
    EXPECT_EQ(ReadUint64(file, kOpsOffset), kLibraryOpsLimit);
    EXPECT_EQ(ReadUint64(file, kMemOffset), kLibraryMemLimit);
    EXPECT_EQ(file.find(plain), std::string::npos) << "the plain text shows through";
}

TEST(LibraryCipher, everyEnciphermentTakesAFreshSaltAndNonce) {
    const std::string first = EncryptData("same", kPhrase);
    const std::string second = EncryptData("same", kPhrase);
    EXPECT_NE(first.substr(7, 16), second.substr(7, 16)) << "salt";
    EXPECT_NE(first.substr(39, 24), second.substr(39, 24)) << "nonce";
}

TEST(LibraryCipher, refusesFilesItCannotTrust) {
    const std::string good = EncryptData(G("甲\r\n乙").bytes(), kPhrase);
    const std::string notALibrary = "不是字库文件";
    const std::string badVersion = "字库文件的格式版本不受支持";
    const std::string badLimits = "字库文件的密钥参数超出允许范围";
    const std::string damaged = "字库文件已损坏或密码不符";
    const struct {
        const char* name;
        std::string file;
        std::string_view phrase;
        const std::string& message;
    } cases[] = {
        {"wrong pass phrase", good, "another phrase", damaged},
        {"pass phrase with one byte more", good, "a test phrase ", damaged},
        {"zero-length file", "", kPhrase, notALibrary},
        {"wrong magic", "VLMLIX" + good.substr(6), kPhrase, notALibrary},
        {"plain text", G("甲\r\n乙").bytes(), kPhrase, notALibrary},
        {"version 2", WithByte(good, 6, 2), kPhrase, badVersion},
        {"magic alone", "VLMLIB", kPhrase, damaged},
        {"cut inside the header", good.substr(0, 40), kPhrase, damaged},
        {"header and tag only", good.substr(0, kLibraryHeaderSize + kLibraryTagSize - 1), kPhrase, damaged},
        {"last byte cut off", good.substr(0, good.size() - 1), kPhrase, damaged},
        {"byte appended", good + 'x', kPhrase, damaged},
        {"flipped byte in the ciphertext", WithFlippedByte(good, kLibraryHeaderSize), kPhrase, damaged},
        {"flipped byte in the tag", WithFlippedByte(good, good.size() - 1), kPhrase, damaged},
        {"flipped byte in the salt", WithFlippedByte(good, 7), kPhrase, damaged},
        {"flipped byte in the nonce", WithFlippedByte(good, 39), kPhrase, damaged},
        {"operations limit raised by one", WithUint64(good, kOpsOffset, kLibraryOpsLimit + 1), kPhrase, damaged},
        {"memory limit of 1 TiB", WithUint64(good, kMemOffset, std::uint64_t{1} << 40), kPhrase, badLimits},
        {"memory limit just above 256 MiB", WithUint64(good, kMemOffset, kMaxLibraryMemLimit + 1), kPhrase, badLimits},
        {"memory limit below Argon2's least", WithUint64(good, kMemOffset, 1024), kPhrase, badLimits},
        {"operations limit 0", WithUint64(good, kOpsOffset, 0), kPhrase, badLimits},
        {"operations limit of 2^63", WithUint64(good, kOpsOffset, std::uint64_t{1} << 63), kPhrase, badLimits},
    };
    for (const auto& c : cases) {
        const Result<std::string> result = DecryptData(c.file, c.phrase);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().message, c.message) << c.name;
    }
}

} // namespace
} // namespace velmora
