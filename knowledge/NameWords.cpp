#include "knowledge/NameWords.h"

#include "knowledge/NameWordTexts.h"

namespace velmora::knowledge {

namespace {

std::size_t CharacterCount(std::string_view gbk) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < gbk.size(); ++count) {
        pos += IsLeadByte(gbk[pos]) ? 2u : 1u;
    }
    return count;
}

// True when text is nothing but two-byte characters: a name never holds ASCII.
bool AllWide(std::string_view gbk) {
    for (std::size_t pos = 0; pos < gbk.size(); pos += 2) {
        if (!IsLeadByte(gbk[pos]) || pos + 1 >= gbk.size()) {
            return false;
        }
    }
    return true;
}

std::optional<NameWordGrade> GradeOf(GbkView text) {
    if (text == name_word_text::kGradeFine) {
        return NameWordGrade::Fine;
    }
    if (text == name_word_text::kGradeEveryday) {
        return NameWordGrade::Everyday;
    }
    if (text == name_word_text::kGradeDated) {
        return NameWordGrade::Dated;
    }
    if (text == name_word_text::kGradeAwkward) {
        return NameWordGrade::Awkward;
    }
    return std::nullopt;
}

std::optional<FamousKind> KindOf(GbkView text) {
    if (text == name_word_text::kKindPerson) {
        return FamousKind::Person;
    }
    if (text == name_word_text::kKindCharacter) {
        return FamousKind::Character;
    }
    if (text == name_word_text::kKindNear) {
        return FamousKind::Near;
    }
    return std::nullopt;
}

} // namespace

NameWords::NameWords(const EmbeddedTable& words, const EmbeddedTable& famous) {
    m_words.reserve(words.rowCount());
    for (std::size_t row = 0; row < words.rowCount(); ++row) {
        const std::string_view word = words.cell(row, 0);
        const std::optional<NameWordGrade> grade = GradeOf(GbkView{words.cell(row, 1)});
        if (!grade) {
            throw BrokenTableError(words, row, "the grade is none of 佳 常 旧 忌");
        }
        const std::size_t length = AllWide(word) ? CharacterCount(word) : 0;
        if (length != 2 && !((length == 1 || length == 3) && *grade == NameWordGrade::Fine)) {
            throw BrokenTableError(words, row,
                                   "a name word has two characters, a reviewed given name of one or three 佳");
        }
        // A 佳 word names the sex it suits (男, 女, or 通 for either); another grade names none.
        const GbkView sexText{words.cell(row, 2)};
        std::optional<Sex> sex;
        if (sexText == name_word_text::kSexMale) {
            sex = Sex::Male;
        } else if (sexText == name_word_text::kSexFemale) {
            sex = Sex::Female;
        }
        const bool sexNamed = sex || sexText == name_word_text::kSexEither;
        if (*grade == NameWordGrade::Fine ? !sexNamed : !sexText.empty()) {
            throw BrokenTableError(words, row, "a 佳 word suits 男 女 or 通, another names no sex");
        }
        const GbkView note{words.cell(row, 3)};
        if ((*grade == NameWordGrade::Dated || *grade == NameWordGrade::Awkward) && note.empty()) {
            throw BrokenTableError(words, row, "a 旧 or 忌 word says why");
        }
        if (!m_words.emplace(word, NameWord{*grade, sex, note}).second) {
            throw BrokenTableError(words, row, "the word is listed twice");
        }
    }
    m_famous.reserve(famous.rowCount());
    for (std::size_t row = 0; row < famous.rowCount(); ++row) {
        const std::string_view name = famous.cell(row, 0);
        const std::size_t length = CharacterCount(name);
        if (!AllWide(name) || length < 2 || length > 4) {
            throw BrokenTableError(famous, row, "a full name has two to four characters");
        }
        const std::optional<FamousKind> kind = KindOf(GbkView{famous.cell(row, 1)});
        if (!kind) {
            throw BrokenTableError(famous, row, "the kind is none of 人物 角色 近似");
        }
        const GbkView who{famous.cell(row, 2)};
        if (*kind != FamousKind::Person && who.empty()) {
            throw BrokenTableError(famous, row, "a character or a near name says whom it means");
        }
        if (!m_famous.emplace(name, FamousName{*kind, who}).second) {
            throw BrokenTableError(famous, row, "the name is listed twice");
        }
    }
}

std::optional<NameWord> NameWords::word(GbkView text) const noexcept {
    const auto found = m_words.find(text.bytes());
    if (found == m_words.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<FamousName> NameWords::famous(GbkView fullName) const noexcept {
    const auto found = m_famous.find(fullName.bytes());
    if (found == m_famous.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace velmora::knowledge
