// What a name reads as: the two-character words a given name (or a surname and one given character) can make,
// graded as a name, and the full names of well-known people and figures.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace velmora::knowledge {

enum class NameWordGrade {
    Fine,     // 佳: reads as one good idea as a given name (安然, 浩然)
    Everyday, // 常: an everyday word a listener hears as vocabulary (文明, 天文; as a full name 高明)
    Dated,    // 旧: a name of an earlier era or a slogan (建国, 卫东)
    Awkward,  // 忌: funny or unfortunate as a name (东西, 月经)
};

struct NameWord {
    NameWordGrade grade = NameWordGrade::Everyday;
    // The sex a 佳 word suits as a given name (云舒 a girl, 致远 a boy); none: either, and every other grade.
    std::optional<Sex> sex;
    GbkView note; // why, in Chinese; always given for 旧 and 忌, may be empty otherwise

    // Whether the word suits a child of that sex as a name; every word suits a child whose sex is not known.
    bool suits(std::optional<Sex> child) const noexcept { return !child || !sex || *sex == *child; }
};

enum class FamousKind {
    Person,    // 人物: a real person
    Character, // 角色: a figure of fiction or legend
    Near,      // 近似: a name a listener hears at once as a famous one
};

struct FamousName {
    FamousKind kind = FamousKind::Person;
    GbkView who; // who it is or whom it evokes, in Chinese; empty for the dictionary's names
};

class NameWords {
public:
    // words: word, grade, sex, note; famous: name, kind, who. The tables' cells must outlive this object. Throws
    // BrokenTableError for an unknown grade, sex or kind, a word that is not two characters (one or three for a
    // reviewed one- or three-character given name, always 佳), a 佳 word without its sex or another with one, a name
    // that is not two to four, a 旧 or 忌 word or a reviewed name without its note, or a key listed twice.
    NameWords(const EmbeddedTable& words, const EmbeddedTable& famous);

    // The grade of a two-character word: a given name of two characters, or a surname of one character followed by
    // a given name of one; or of a one- or three-character given name the review lists. None for a word the table does
    // not list (the most names).
    std::optional<NameWord> word(GbkView text) const noexcept;
    // A full name (surname and given name, two to four characters) that is a well-known person's or figure's, or
    // evokes one. None for every other name.
    std::optional<FamousName> famous(GbkView fullName) const noexcept;

    // Calls visit for every word of the table (in no particular order).
    template <class Visit> void forEachWord(Visit visit) const {
        for (const auto& [word, graded] : m_words) {
            visit(GbkView{word}, graded);
        }
    }

    std::size_t wordCount() const noexcept { return m_words.size(); }
    std::size_t famousCount() const noexcept { return m_famous.size(); }

private:
    std::unordered_map<std::string_view, NameWord> m_words;    // views into the tables' cells
    std::unordered_map<std::string_view, FamousName> m_famous; // views into the tables' cells
};

} // namespace velmora::knowledge
