#include "facilities/NameCharacters.h"

#include "facilities/MessageFormat.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"

#include <cstdio>

namespace velmora {

GbkView FirstNonChineseCharacter(GbkView text) noexcept {
    for (std::size_t pos = 0; pos < text.size();) {
        const GbkView pair = text.substr(pos, 2);
        if (IsTwoByteCharacter(pair)) {
            pos += 2;
            continue;
        }
        return text.substr(pos, 1);
    }
    return {};
}

std::string NonChineseCharacterLabel(GbkView character) {
    if (character.size() == 1) {
        const auto byte = static_cast<unsigned char>(character.bytes()[0]);
        if (byte >= 0x21 && byte <= 0x7E) {
            return std::string(character.bytes());
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return hex;
    }
    return GbkToUtf8(character);
}

Result<NameCharacters> NameCharacters::from(GbkView text) {
    const GbkView odd = FirstNonChineseCharacter(text);
    if (!odd.empty()) {
        return Error{FillMessage(message::kNameNotChinese, {NonChineseCharacterLabel(odd)}), ErrorKind::Text};
    }
    return NameCharacters{GbkText{text}};
}

std::vector<GbkText> NameCharacters::parts() const {
    std::vector<GbkText> parts;
    parts.reserve(size());
    for (const GbkView character : *this) {
        parts.emplace_back(character);
    }
    return parts;
}

namespace {

Result<NameCharacters> ParseTyped(GbkView typed, std::size_t most, std::string_view enter, std::string_view wrong) {
    const GbkText trimmed = TrimBlanks(typed);
    if (trimmed.empty()) {
        return Error{std::string(enter), ErrorKind::Input};
    }
    auto name = NameCharacters::from(trimmed);
    if (!name || name->size() > most) {
        return Error{std::string(wrong), ErrorKind::Input};
    }
    return name;
}

} // namespace

Result<NameCharacters> ParseSurname(GbkView typed) {
    return ParseTyped(typed, 2, message::kEnterSurname, message::kSurnameCharacters);
}

Result<NameCharacters> ParseGivenName(GbkView typed) {
    return ParseTyped(typed, 3, message::kEnterGivenName, message::kGivenNameCharacters);
}

} // namespace velmora
