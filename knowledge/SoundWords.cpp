#include "knowledge/SoundWords.h"

#include "knowledge/SoundTexts.h"

namespace velmora::knowledge {

namespace {

// Splits "liu2 fang4" into its syllables; false when a syllable is not letters and one tone digit 1-5.
template <typename Each> bool ForEachSyllable(std::string_view pinyin, char separator, Each each) {
    while (!pinyin.empty()) {
        const std::size_t gap = pinyin.find(separator);
        const std::string_view one = pinyin.substr(0, gap);
        if (one.size() < 2 || one.back() < '1' || one.back() > '5') {
            return false;
        }
        for (const char letter : one.substr(0, one.size() - 1)) {
            if (letter < 'a' || letter > 'z') {
                return false;
            }
        }
        each(one.substr(0, one.size() - 1), static_cast<std::uint8_t>(one.back() - '0'));
        pinyin = gap == std::string_view::npos ? std::string_view{} : pinyin.substr(gap + 1);
    }
    return true;
}

std::size_t CharacterCount(std::string_view gbk) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < gbk.size(); ++count) {
        pos += IsLeadByte(gbk[pos]) ? 2u : 1u;
    }
    return count;
}

} // namespace

SoundWords::SoundWords(const EmbeddedTable& words, const EmbeddedTable& ordinary, const EmbeddedTable& surnames,
                       const EmbeddedTable& readings) {
    m_words.reserve(words.rowCount());
    for (std::size_t row = 0; row < words.rowCount(); ++row) {
        SoundWord word;
        word.word = GbkView{words.cell(row, 0)};
        word.pinyin = GbkView{words.cell(row, 1)};
        std::array<SyllableId, 4> syllables{};
        const bool parsed = ForEachSyllable(words.cell(row, 1), ' ', [&](std::string_view letters, std::uint8_t tone) {
            if (word.length < 4) {
                syllables[word.length] = intern(letters);
                word.tones[word.length] = tone;
            }
            ++word.length;
        });
        if (!parsed || word.length < 2 || word.length > 4 || word.length != CharacterCount(words.cell(row, 0))) {
            throw BrokenTableError(words, row, "the reading does not fit the word");
        }
        const GbkView severity{words.cell(row, 2)};
        if (severity != sound_text::kUnsuitable && severity != sound_text::kCaution) {
            throw BrokenTableError(words, row, "severity is neither 不宜 nor 注意");
        }
        word.severity = severity == sound_text::kUnsuitable ? WordSeverity::Unsuitable : WordSeverity::Caution;
        const GbkView pun{words.cell(row, 3)};
        if (pun != sound_text::kYes && pun != sound_text::kNo) {
            throw BrokenTableError(words, row, "pun is neither yes nor no");
        }
        word.pun = pun == sound_text::kYes;
        if (!m_listed.insert(word.word.bytes()).second) {
            throw BrokenTableError(words, row, "word listed twice");
        }
        word.category = GbkView{words.cell(row, 4)};
        word.meaning = GbkView{words.cell(row, 5)};
        word.names = GbkView{words.cell(row, 6)};
        if (!word.names.empty() && !word.pun) {
            throw BrokenTableError(words, row, "famous names given for a word that is no pun");
        }
        m_bySound[key(std::span<const SyllableId>(syllables.data(), word.length))].push_back(
            static_cast<std::uint32_t>(m_words.size()));
        m_words.push_back(word);
    }
    for (std::size_t row = 0; row < ordinary.rowCount(); ++row) {
        if (!m_ordinary.insert(ordinary.cell(row, 0)).second) {
            throw BrokenTableError(ordinary, row, "word listed twice");
        }
    }
    for (std::size_t row = 0; row < surnames.rowCount(); ++row) {
        const int rank = ToInteger(GbkView{surnames.cell(row, 1)});
        if (CharacterCount(surnames.cell(row, 0)) != 1 || !m_surnames.emplace(surnames.cell(row, 0), rank).second) {
            throw BrokenTableError(surnames, row, "not one character, or listed twice");
        }
    }
    for (std::size_t row = 0; row < readings.rowCount(); ++row) {
        std::vector<std::string_view> list;
        const bool parsed = ForEachSyllable(readings.cell(row, 1), ',',
                                            [&](std::string_view letters, std::uint8_t) { intern(letters); });
        std::string_view rest = readings.cell(row, 1);
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            list.push_back(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        if (!parsed || list.size() < 2 || !m_readings.emplace(readings.cell(row, 0), std::move(list)).second) {
            throw BrokenTableError(readings, row, "not two or more readings, or listed twice");
        }
    }
}

bool SoundWord::toldAs(GbkView characters) const noexcept {
    std::string_view rest = names.bytes();
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (rest.substr(0, comma) == characters.bytes()) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return false;
}

SyllableId SoundWords::intern(std::string_view letters) {
    return m_syllables.emplace(letters, static_cast<SyllableId>(m_syllables.size() + 1)).first->second;
}

SyllableId SoundWords::syllable(std::string_view letters) const noexcept {
    const auto found = m_syllables.find(letters);
    return found == m_syllables.end() ? SyllableId{0} : found->second;
}

std::uint64_t SoundWords::key(std::span<const SyllableId> syllables) noexcept {
    std::uint64_t packed = 0;
    for (const SyllableId id : syllables) {
        packed = packed << 16 | id;
    }
    return packed;
}

std::span<const std::uint32_t> SoundWords::wordsSounding(std::span<const SyllableId> syllables) const noexcept {
    if (syllables.size() < 2 || syllables.size() > 4) {
        return {};
    }
    for (const SyllableId id : syllables) {
        if (id == 0) {
            return {};
        }
    }
    const auto found = m_bySound.find(key(syllables));
    return found == m_bySound.end() ? std::span<const std::uint32_t>{} : std::span<const std::uint32_t>(found->second);
}

bool SoundWords::isOrdinaryWord(GbkView text) const noexcept {
    return m_ordinary.contains(text.bytes());
}

std::optional<int> SoundWords::commonSurnameRank(GbkView character) const noexcept {
    const auto found = m_surnames.find(character.bytes());
    return found == m_surnames.end() ? std::nullopt : std::optional<int>{found->second};
}

std::span<const std::string_view> SoundWords::commonReadings(GbkView character) const noexcept {
    const auto found = m_readings.find(character.bytes());
    return found == m_readings.end() ? std::span<const std::string_view>{}
                                     : std::span<const std::string_view>(found->second);
}

} // namespace velmora::knowledge
