// The sound check of a full name: the readings it is said with, and what a listener may hear in them (a word of
// ill meaning, the surname again, hard tones, a repeated syllable), each finding with its severity.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {
class NameCharacters;
}

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

using velmora::Sex;

// Ordered: a more severe value compares greater. Note leaves a name good.
enum class SoundSeverity : std::uint8_t { Note, Caution, Unsuitable }; // 提示, 注意, 不宜
enum class SoundVerdict : std::uint8_t { Good, Caution, Unsuitable };  // 好, 注意, 不宜

enum class SoundReasonKind : std::uint8_t {
    Homophone,     // a run of syllables sounds like a word of the list
    SurnameInside, // the surname, or another common surname, inside the given name
    Tones,         // three or more third tones in a row
    SameSyllable,  // one syllable twice (tones ignored) on different characters
    Alliteration,  // the same initial, or the same final, on every syllable
    Doubled,       // a doubled character (叠字)
    Polyphone,     // a given-name character with more than one common reading
    OrdinaryWord,  // the given name or the whole name is an ordinary word
};

struct SoundReason {
    SoundReasonKind kind = SoundReasonKind::Homophone;
    SoundSeverity severity = SoundSeverity::Note;
    GbkText syllables; // the syllables concerned, tone marks, blank-separated ("liú fàng")
    GbkText word;      // what they sound like or what is repeated: the word, the surname, the characters
    GbkText meaning;   // the word's meaning, or what the finding means for the name
};

// One character of the name as it is said.
struct CharacterSound {
    GbkText character;
    std::vector<GbkText> readings; // its common readings, the one a name uses first; tone marks
    GbkText reading;               // the reading the name uses (a surname's reading as a surname)
    int tone = 5;                  // 1-4, 5 for a neutral tone or no reading
};

struct SoundCheck {
    SoundVerdict verdict = SoundVerdict::Good;
    std::vector<CharacterSound> characters; // surname first, then the given name
    std::vector<SoundReason> reasons;       // the most severe first, then in the order of the rules
};

struct SoundCheckOptions {
    std::optional<Sex> sex; // the child's sex, for the exemption below; none: the sex is not known
    // True when a character is common in given names of that sex, or of either sex when it is not known
    // (文 林 华 …): another surname in the given name is then no finding. Empty: no character is exempt.
    std::function<bool(GbkView character, std::optional<Sex> sex)> commonInGivenNames;
};

// A character counts as common in given names of a sex from this share of that sex's given-name characters on
// (twice the average share of a name character; 文 林 华 龙 reach it, 李 陈 张 do not).
inline constexpr double kCommonGivenNameShare = 0.001;

// The options the program checks names with: another surname in the given name is exempt where the character
// facts show it common in given names of sex (of either sex when sex is none). The options refer to tables.
SoundCheckOptions NameSoundOptions(const knowledge::KnowledgeTables& tables, std::optional<Sex> sex);

// Checks a full name: surname (one or two characters) and given name (one to three).
SoundCheck CheckSound(const knowledge::KnowledgeTables& tables, const NameCharacters& surname,
                      const NameCharacters& given, const SoundCheckOptions& options = {});
// The same for a name as text; a name that NameCharacters refuses (a letter, a digit, half a character) is not
// analysed: no characters, no reasons, verdict 好.
SoundCheck CheckSound(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                      const SoundCheckOptions& options = {});

// The verdict alone, without building the reasons' texts: for filtering the names of a run or a search. 好 for a
// name that NameCharacters refuses.
SoundVerdict SoundVerdictOf(const knowledge::KnowledgeTables& tables, const NameCharacters& surname,
                            const NameCharacters& given, const SoundCheckOptions& options = {});
SoundVerdict SoundVerdictOf(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                            const SoundCheckOptions& options = {});

// True unless the name is judged 不宜.
inline bool SoundAcceptable(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                            const SoundCheckOptions& options = {}) {
    return SoundVerdictOf(tables, surname, given, options) != SoundVerdict::Unsuitable;
}

// The initial of a toneless syllable in ASCII letters: "zh" of "zhou", "y" of "yu", empty for "an".
std::string_view PinyinInitial(std::string_view letters) noexcept;

// The ASCII names used on the command line and in JSON: "homophone" …, "note"/"注意"/"不宜" (GBK), "好"/"注意"/"不宜".
std::string_view SoundReasonKindName(SoundReasonKind kind) noexcept;
GbkView SoundSeverityText(SoundSeverity severity) noexcept;
GbkView SoundVerdictText(SoundVerdict verdict) noexcept;

} // namespace velmora::analysis
