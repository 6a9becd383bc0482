/*
 * Turns message texts of the built-in table, stored as GBK, into UTF-8 with their "%N"
 * placeholders filled, and wraps such a message into an Error. DecodeUtf8 splits UTF-8 strictly
 * into code points, each keeping a view of its own bytes, and IsHanzi classifies a code point by
 * fixed Unicode ranges.
 */
#include "userdata/Texts.h"

#include "facilities/TextCodec.h"

namespace velmora::userdata {

std::string FormatMessage(GbkView text, std::initializer_list<std::string_view> args) {
    const std::string pattern = GbkToUtf8(text);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        const char next = pos + 1 < pattern.size() ? pattern[pos + 1] : '\0';
        // Only one digit is read, so "%12" gives the first argument followed by "2". A "%" before
        // a non-digit, "%0" or a number beyond args.size() is copied as it stands: "%3" with two
        // args stays "%3". The index may wrap for a non-digit, but it is only used after the digit
        // test.
        const auto index = static_cast<std::size_t>(next - '1');
        if (pattern[pos] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            out.append(*(args.begin() + index));
            ++pos;
        } else {
            out.push_back(pattern[pos]);
        }
    }
    return out;
}

Error MakeError(ErrorKind kind, GbkView text, std::initializer_list<std::string_view> args) {
    return Error{FormatMessage(text, args), kind};
}

std::optional<std::vector<CodePoint>> DecodeUtf8(std::string_view utf8) {
    std::vector<CodePoint> points;
    points.reserve(utf8.size() / 3 + 1);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
        const unsigned char lead = byte(0);
        std::size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return std::nullopt;
        }
        if (pos + length > utf8.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0u) != 0x80u) {
                return std::nullopt;
            }
            value = value << 6 | (byte(i) & 0x3Fu);
        }
        // Indexed by length: E0 80 80 decodes to 0, which is below 0x800, so it is refused as
        // overlong.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            return std::nullopt;
        }
        // bytes views utf8, so the caller's text must outlive the result.
        points.push_back(CodePoint{value, utf8.substr(pos, length)});
        pos += length;
    }
    return points;
}

bool IsHanzi(char32_t value) noexcept {
    return value == 0x3007 || (value >= 0x3400 && value <= 0x4DBF) || (value >= 0x4E00 && value <= 0x9FFF) ||
           (value >= 0xF900 && value <= 0xFAFF) || (value >= 0x20000 && value <= 0x323AF);
}

} // namespace velmora::userdata
