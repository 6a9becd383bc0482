#include "facilities/TextCodec.h"

#include "facilities/MessageFormat.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <stdexcept>

namespace velmora {

namespace {

// An iconv conversion descriptor, closed on destruction.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) { // NOLINT: iconv's documented failure value
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Iconv() { iconv_close(m_handle); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts input whole; false when iconv stops at an invalid or unconvertible sequence.
    bool convert(std::string_view input, std::string& output) {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        output.clear();
        std::array<char, 64> buffer{};
        char* in = const_cast<char*>(input.data()); // NOLINT: iconv's signature is not const-correct
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* out = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer.data(), buffer.size() - outLeft);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_handle;
};

// Length of the UTF-8 sequence that starts with lead, or 0 when lead cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead) noexcept {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of a well-formed sequence, or -1 when it is malformed (overlong, surrogate, out of range).
long DecodeUtf8(std::string_view sequence) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    long codePoint = 0;
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        codePoint = byte(0) & 0x1F;
        break;
    case 3:
        codePoint = byte(0) & 0x0F;
        break;
    default:
        codePoint = byte(0) & 0x07;
        break;
    }
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return -1;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (sequence.size() == 3 && codePoint < 0x800) || (sequence.size() == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return -1;
    return codePoint;
}

std::string CodePointLabel(long codePoint) {
    char label[16];
    std::snprintf(label, sizeof label, "U+%04lX", static_cast<unsigned long>(codePoint));
    return label;
}

} // namespace

Result<GbkText> Utf8ToGbk(std::string_view utf8) {
    thread_local Iconv toGbk("GBK", "UTF-8"); // opened once per thread: opening costs more than a name
    thread_local Iconv fromGbk("UTF-8", "GBK");
    std::string gbk;
    gbk.reserve(utf8.size());
    std::string encoded;
    std::string decoded;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        if (length == 0 || pos + length > utf8.size() || DecodeUtf8(utf8.substr(pos, length)) < 0) {
            return Error{FillMessage(message::kInvalidUtf8, {std::to_string(pos + 1)}), ErrorKind::Text};
        }
        const std::string_view character = utf8.substr(pos, length);
        if (length == 1) {
            gbk.push_back(character.front());
        } else {
            // Each character must come back unchanged from GBK as exactly one two-byte code: iconv drops some
            // characters without an error and maps the euro sign to a lone byte.
            const bool held = toGbk.convert(character, encoded) && encoded.size() == 2 &&
                              fromGbk.convert(encoded, decoded) && decoded == character;
            if (!held) {
                return Error{FillMessage(message::kNotInGbk, {character, CodePointLabel(DecodeUtf8(character))}),
                             ErrorKind::Text};
            }
            gbk.append(encoded);
        }
        pos += length;
    }
    return GbkText{std::move(gbk)};
}

std::string GbkToUtf8(GbkView gbk) {
    thread_local Iconv fromGbk("UTF-8", "GBK");
    const std::string_view bytes = gbk.bytes();
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    std::string decoded;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            utf8.push_back(bytes[pos]);
            ++pos;
            continue;
        }
        if (pos + 1 < bytes.size() && fromGbk.convert(bytes.substr(pos, 2), decoded) && !decoded.empty()) {
            utf8.append(decoded);
            pos += 2;
        } else {
            utf8.append("\xEF\xBF\xBD");
            ++pos;
        }
    }
    return utf8;
}

} // namespace velmora
