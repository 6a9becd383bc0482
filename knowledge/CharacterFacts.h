// What a parent wants to know about a name character: its meaning, how it reads in a name, its level in the
// 2013 table of general standard characters, the reading names use, how often each sex's names carry it and its
// Kangxi radical.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::knowledge {

class PinyinTable;

// How a character reads in a given name.
enum class Sentiment { Positive, Neutral, Negative };

// Which sex's names a character leans to, from its shares of each sex's given-name character occurrences.
enum class SexLean { Male, Female, Neutral };

// The sex lean of a character with these shares: Male where the male share is above 0 and at least twice the
// female share, Female the other way round, else Neutral. A share above 0 against a share of 0 leans (a
// character seen only in boys' names is Male, however rare); two shares of 0 are Neutral.
SexLean LeanOf(double maleShare, double femaleShare) noexcept;

// The character facts and levels tables, looked up by one two-byte GBK character. A character without a facts
// row has empty texts, Neutral sentiment and shares of 0; its level still comes from the level table and its
// name reading from the reading table; its radical is 0. Text that is not one GBK character has level 0 and no
// reading either.
class CharacterFacts {
public:
    // facts: `char meaning sentiment english name_reading male_share female_share radical`; levels: `char level`.
    // Throws BrokenTableError for a key that is not one character or is listed twice, an unknown sentiment, an
    // empty meaning or name reading, a share that is no number from 0 to 1, a radical that is no number from 0
    // to 214, or a level other than 1, 2 or 3.
    // The tables' cells and pinyin must outlive this object.
    CharacterFacts(const EmbeddedTable& facts, const EmbeddedTable& levels, const PinyinTable& pinyin);

    bool hasFacts(GbkView character) const noexcept { return find(character) != nullptr; }
    GbkView meaning(GbkView character) const noexcept;
    Sentiment sentiment(GbkView character) const noexcept;
    GbkView english(GbkView character) const noexcept;
    // 1, 2 or 3 for a character of the table of general standard characters, 0 for one outside it.
    int level(GbkView character) const noexcept;
    // The reading a given name uses (长 cháng, 拓 tuò); the first reading of the reading table for a character
    // without a facts row; empty when neither knows the character.
    GbkText nameReading(GbkView character) const;
    double maleShare(GbkView character) const noexcept;
    double femaleShare(GbkView character) const noexcept;
    // The smallest share above 0 that the table gives a character of boys' / girls' names (0 when it gives none).
    double smallestMaleShare() const noexcept { return m_smallestMaleShare; }
    double smallestFemaleShare() const noexcept { return m_smallestFemaleShare; }
    SexLean sexLean(GbkView character) const noexcept { return LeanOf(maleShare(character), femaleShare(character)); }
    // The number of the character's Kangxi radical, 1 to 214 (浩 and 涵 85; a simplified radical counts as its
    // full form, 说 149); 0 when unknown.
    int radical(GbkView character) const noexcept;

private:
    struct Row {
        std::string_view meaning;
        std::string_view english;
        std::string_view nameReading;
        Sentiment sentiment = Sentiment::Neutral;
        double maleShare = 0.0;
        double femaleShare = 0.0;
        int radical = 0;
    };
    const Row* find(GbkView character) const noexcept;

    std::unordered_map<std::uint16_t, Row> m_rows;
    std::vector<std::uint8_t> m_levels; // by character code; 0 outside the table
    const PinyinTable& m_pinyin;
    double m_smallestMaleShare = 0.0;
    double m_smallestFemaleShare = 0.0;
};

} // namespace velmora::knowledge
