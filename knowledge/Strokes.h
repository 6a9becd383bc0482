// Stroke counts: the numerology count, the count shown in a report, and the ordinary count.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/NameCharacters.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::knowledge {

class KnowledgeTables;

// The code of a text that is exactly one two-byte GBK character (IsTwoByteCharacter); none otherwise.
inline std::optional<std::uint16_t> CharacterCode(GbkView text) noexcept {
    if (!IsTwoByteCharacter(text)) {
        return std::nullopt;
    }
    const std::string_view bytes = text.bytes();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
}

// The three stroke tables, indexed by character code; built once from the built-in data.
class StrokeIndex {
public:
    // Throws BrokenTableError when the built-in stroke tables break their rules.
    StrokeIndex();

    // Numerology count of one character, −1 when the table lacks it.
    int numerology(GbkView character) const noexcept {
        const auto code = CharacterCode(character);
        return code ? m_numerology[*code] : -1;
    }
    // Largest count of the display groups holding one character, 0 when no group holds it.
    int display(GbkView character) const noexcept {
        const auto code = CharacterCode(character);
        return code ? m_display[*code] : 0;
    }
    // Ordinary count of a character, 0 when the table lacks it.
    int ordinary(GbkView character) const noexcept {
        const auto code = CharacterCode(character);
        return code ? m_ordinary[*code] : 0;
    }

private:
    std::vector<std::int8_t> m_numerology;
    std::vector<std::uint8_t> m_display;
    std::vector<std::uint8_t> m_ordinary;
};

// Numerology count of a text that is one character, as the five grids and every score use it; −1 when the
// table lacks the character, and for a text of two or more characters or without a Chinese character.
int LookupStroke(const KnowledgeTables& tables, GbkView text) noexcept;

// Count shown for one character in a report: the largest display group holding it, else the ordinary count of
// its traditional form, else 0. Letters, digits, blanks, CR and LF have 0.
int CharacterStrokes(const KnowledgeTables& tables, GbkView character);

// Ordinary count of the character that the first two bytes of text form; 0 when the first byte is below 127 or
// the table lacks the character.
int TraditionalStrokes(const KnowledgeTables& tables, GbkView character) noexcept;

// CharacterStrokes of each character of text in decimal, joined by "-"; empty for a text without characters.
GbkText NameStrokeText(const KnowledgeTables& tables, GbkView text);

} // namespace velmora::knowledge
