// What the sound check of a name knows: the words a name must not sound like, indexed by their syllables without
// tones, the commonest surnames, the ordinary words and the characters read in more than one common way.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmora::knowledge {

// A syllable without its tone, as a number: the same number for the same letters (ü written v). 0 for none.
using SyllableId = std::uint16_t;

enum class WordSeverity { Caution, Unsuitable }; // 注意, 不宜

// One word of the list: GBK views into the built-in table.
struct SoundWord {
    GbkView word;
    GbkView pinyin;                      // tone numbers per syllable, blank-separated ("liu2 fang4")
    std::array<std::uint8_t, 4> tones{}; // 1-4, 5 neutral, per syllable
    std::uint8_t length = 0;             // syllables, 2 to 4
    WordSeverity severity = WordSeverity::Caution;
    bool pun = false; // a well-known pun: heard with its tones like any word, its famous names whatever the tones
    GbkView category;
    GbkView meaning; // in Chinese: our short gloss, or the word's topic (与死亡有关的词)
    GbkView names;   // the famous names the pun is told with, surname included, comma-separated; may be empty

    // True when characters (a run of a name, surname included) are one of the famous names told with this pun.
    bool toldAs(GbkView characters) const noexcept;
};

class SoundWords {
public:
    // words: word, pinyin, severity, pun, category, meaning, names; ordinary: word; surnames: surname, rank;
    // readings: char, readings (tone numbers, comma-separated). The tables' cells must outlive this object.
    // Throws BrokenTableError for a row whose reading does not fit its word, an unknown severity or a key
    // listed twice (a word is listed once, with the one reading the list hears it in).
    SoundWords(const EmbeddedTable& words, const EmbeddedTable& ordinary, const EmbeddedTable& surnames,
               const EmbeddedTable& readings);

    // The number of a syllable written in ASCII letters without tone (ü as v); 0 when no word of the list and
    // no common reading uses it, which no word can then match.
    SyllableId syllable(std::string_view letters) const noexcept;

    // The words whose syllables, tones ignored, are exactly these (2 to 4 of them); empty when none.
    std::span<const std::uint32_t> wordsSounding(std::span<const SyllableId> syllables) const noexcept;
    const SoundWord& word(std::uint32_t index) const noexcept { return m_words[index]; }
    std::size_t wordCount() const noexcept { return m_words.size(); }

    // True when text (2 or 3 characters) is an ordinary word of the dictionary.
    bool isOrdinaryWord(GbkView text) const noexcept;
    // The rank (1 = commonest) of a one-character surname among the commonest 100; none when not among them.
    std::optional<int> commonSurnameRank(GbkView character) const noexcept;
    // The common readings of a character (tone numbers, most used first) when it has two or more; else empty.
    std::span<const std::string_view> commonReadings(GbkView character) const noexcept;

private:
    SyllableId intern(std::string_view letters);
    static std::uint64_t key(std::span<const SyllableId> syllables) noexcept;

    std::vector<SoundWord> m_words;
    std::unordered_set<std::string_view> m_listed;                // each word once, whatever its reading
    std::unordered_map<std::string_view, SyllableId> m_syllables; // views into the tables' cells
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_bySound;
    std::unordered_set<std::string_view> m_ordinary;
    std::unordered_map<std::string_view, int> m_surnames;
    std::unordered_map<std::string_view, std::vector<std::string_view>> m_readings;
};

} // namespace velmora::knowledge
