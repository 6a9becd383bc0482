#include "facilities/GbkText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace velmora {

namespace {

constexpr std::string_view kFullWidthBlank = "\xA1\xA1";

} // namespace

bool IsBlankCharacter(GbkView character) noexcept {
    return character.bytes() == " " || character.bytes() == kFullWidthBlank;
}

std::vector<GbkText> SplitCharacters(GbkView text) {
    std::vector<GbkText> characters;
    const std::string_view bytes = text.bytes();
    if (bytes.find_first_not_of(' ') == std::string_view::npos) {
        return characters;
    }
    characters.reserve(bytes.size() / 2 + 1);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = CharacterSizeAt(text, pos);
        characters.emplace_back(GbkView{bytes.substr(pos, length)});
        pos += length;
    }
    return characters;
}

GbkText TrimBlanks(GbkView text) {
    const std::string_view bytes = text.bytes();
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last character that is no blank
    bool seenContent = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = CharacterSizeAt(text, pos);
        if (!IsBlankCharacter(GbkView{bytes.substr(pos, length)})) {
            if (!seenContent) {
                begin = pos;
                seenContent = true;
            }
            end = pos + length;
        }
        pos += length;
    }
    return seenContent ? GbkText{GbkView{bytes.substr(begin, end - begin)}} : GbkText{};
}

int ToInteger(GbkView text) noexcept {
    std::string_view bytes = text.bytes();
    const std::size_t first = bytes.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0;
    }
    bytes.remove_prefix(first);
    bool negative = false;
    if (bytes.front() == '+' || bytes.front() == '-') {
        negative = bytes.front() == '-';
        bytes.remove_prefix(1);
    }
    long long value = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (const char byte : bytes) {
        if (byte < '0' || byte > '9') {
            break;
        }
        value = std::min(value * 10 + (byte - '0'), kLimit);
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

GbkText FromInteger(long long value) {
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return GbkText{std::string(buffer, result.ptr)};
}

} // namespace velmora
