#include "analysis/SoundCheck.h"

#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/SoundTexts.h"
#include "knowledge/SoundWords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace velmora::analysis {

namespace st = sound_text;
using knowledge::SoundWord;
using knowledge::SyllableId;
using knowledge::WordSeverity;

namespace {

constexpr std::size_t kMaxCharacters = 6;  // characters said; a longer name is checked as far as this
constexpr std::size_t kMaxReadings = 4;    // common readings kept per character
constexpr std::size_t kMaxWordsPerRun = 3; // homophones reported per run of syllables

// A reading taken apart: its letters without tone (ü as v), its tone and the syllable's number in the word list.
struct Syllable {
    std::array<char, 8> letters{};
    std::uint8_t size = 0;
    std::uint8_t tone = 5;
    SyllableId id = 0;
    GbkView marked; // the reading with tone marks

    std::string_view view() const noexcept { return {letters.data(), size}; }
};

// The tone-marked vowels of GBK's pinyin row (A8A1 ā … A8BF ǹ): the plain letter and the tone (0: none).
constexpr std::array<std::pair<char, std::uint8_t>, 31> kMarkedVowels{{
    {'a', 1}, {'a', 2}, {'a', 3}, {'a', 4}, {'e', 1}, {'e', 2}, {'e', 3}, {'e', 4}, {'i', 1}, {'i', 2}, {'i', 3},
    {'i', 4}, {'o', 1}, {'o', 2}, {'o', 3}, {'o', 4}, {'u', 1}, {'u', 2}, {'u', 3}, {'u', 4}, {'v', 1}, {'v', 2},
    {'v', 3}, {'v', 4}, {'v', 0}, {'e', 0}, {'a', 0}, {'m', 2}, {'n', 2}, {'n', 3}, {'n', 4},
}};

// Takes a tone-marked reading apart; false for anything that is not a pinyin syllable.
bool ParseReading(GbkView reading, Syllable& out) {
    out = Syllable{};
    out.marked = reading;
    const std::string_view bytes = reading.bytes();
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        char letter = bytes[pos];
        if (static_cast<unsigned char>(letter) == 0xA8 && pos + 1 < bytes.size()) {
            const int index = static_cast<unsigned char>(bytes[pos + 1]) - 0xA1;
            if (index < 0 || index >= static_cast<int>(kMarkedVowels.size())) {
                return false;
            }
            letter = kMarkedVowels[static_cast<std::size_t>(index)].first;
            if (kMarkedVowels[static_cast<std::size_t>(index)].second != 0) {
                out.tone = kMarkedVowels[static_cast<std::size_t>(index)].second;
            }
            ++pos;
        } else if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        } else if (letter < 'a' || letter > 'z') {
            return false;
        }
        if (out.size == out.letters.size()) {
            return false;
        }
        out.letters[out.size++] = letter;
    }
    return out.size > 0;
}

// "liu" and 2 as "liu2", for comparing with the word list's readings.
bool SameNumbered(const Syllable& syllable, std::string_view numbered) noexcept {
    return numbered.size() == syllable.size + 1u && numbered.substr(0, syllable.size) == syllable.view() &&
           numbered.back() == static_cast<char>('0' + syllable.tone);
}

// One character of the name with the readings it may be said with, the one the name uses first.
struct SaidCharacter {
    GbkView character;
    std::vector<GbkText> readings; // owns the texts the syllables view
    std::array<Syllable, kMaxReadings> syllables{};
    std::size_t count = 0; // syllables that parsed
};

// The readings a name uses for one character: the one it is said with first, then its other common readings.
// A surname is said with its reading as a surname (单 shàn), given here as surnameReading when the surname table
// has one; a given-name character with the reading names use (长 cháng, 晟 shèng). Other readings count as common when
// the dictionary's words use them often; a character without such a list has its first reading only.
std::vector<GbkText> NameReadings(const knowledge::KnowledgeTables& tables, GbkView character, bool inSurname,
                                  GbkView surnameReading) {
    std::vector<GbkText> readings = tables.pinyin().readings(character);
    const GbkText first = inSurname ? GbkText{surnameReading} : tables.facts().nameReading(character);
    if (!first.empty()) {
        const auto own = std::find(readings.begin(), readings.end(), first);
        if (own != readings.end()) {
            readings.erase(own);
        }
        readings.insert(readings.begin(), first);
    }
    const auto common = tables.soundWords().commonReadings(character);
    std::size_t kept = std::min<std::size_t>(readings.size(), 1);
    for (std::size_t i = 1; i < readings.size() && !common.empty(); ++i) {
        Syllable syllable;
        const bool isCommon = ParseReading(readings[i], syllable) &&
                              std::any_of(common.begin(), common.end(),
                                          [&](std::string_view numbered) { return SameNumbered(syllable, numbered); });
        if (isCommon && kept != i) {
            readings[kept] = std::move(readings[i]);
        }
        kept += isCommon ? 1 : 0;
    }
    readings.resize(kept);
    return readings;
}

// The surname's reading per character: 单 shàn; 尉迟 yùchí as yù, chí. Empty texts where the table has none.
std::array<GbkText, 2> SurnameReadingParts(const knowledge::KnowledgeTables& tables, const NameCharacters& surname) {
    const GbkView whole = tables.surnameReadings().reading(surname.text());
    if (whole.empty()) {
        return {};
    }
    if (surname.size() == 1) {
        return {GbkText{whole}, GbkText{}};
    }
    if (surname.size() == 2) {
        for (const GbkText& first : tables.pinyin().readings(surname[0])) {
            if (whole.bytes().starts_with(first.bytes()) && whole.size() > first.size()) {
                return {first, GbkText{whole.substr(first.size())}};
            }
        }
    }
    return {};
}

// What every rule reads: the name's characters as they are said, surname first, and the word list.
struct SaidName {
    const knowledge::SoundWords& words;
    const SoundCheckOptions& options;
    std::array<SaidCharacter, kMaxCharacters> characters;
    std::size_t count = 0;        // characters said
    std::size_t surnameCount = 0; // of them the surname's
    GbkText whole;                // surname and given name

    SaidName(const knowledge::KnowledgeTables& tables, const NameCharacters& surname, const NameCharacters& given,
             const SoundCheckOptions& checkOptions)
        : words(tables.soundWords()), options(checkOptions), whole(surname.text() + given.text()) {
        const std::array<GbkText, 2> surnameParts = SurnameReadingParts(tables, surname);
        for (std::size_t i = 0; i < surname.size(); ++i) {
            add(tables, surname[i], true, i < surnameParts.size() ? GbkView{surnameParts[i]} : GbkView{});
        }
        for (const GbkView character : given) {
            add(tables, character, false, GbkView{});
        }
    }

    std::size_t givenCount() const noexcept { return count - surnameCount; }
    const SaidCharacter& operator[](std::size_t i) const noexcept { return characters[i]; }
    // The reading the name says character i with; none when the character has no reading.
    const Syllable* used(std::size_t i) const noexcept {
        return characters[i].count > 0 ? &characters[i].syllables[0] : nullptr;
    }
    // The syllables of characters [from, to) as said, blank-separated.
    GbkText usedSyllables(std::size_t from, std::size_t to) const {
        GbkText text;
        for (std::size_t k = from; k < to; ++k) {
            text += k > from ? GbkView{" "} : GbkView{};
            text += used(k) ? used(k)->marked : GbkView{};
        }
        return text;
    }
    // Characters [from, to) as one text.
    GbkText characterRun(std::size_t from, std::size_t to) const {
        GbkText text;
        for (std::size_t k = from; k < to; ++k) {
            text += characters[k].character;
        }
        return text;
    }

private:
    void add(const knowledge::KnowledgeTables& tables, GbkView character, bool surname, GbkView surnameReading) {
        if (count == kMaxCharacters) {
            return;
        }
        SaidCharacter& one = characters[count];
        one.character = character;
        one.readings = NameReadings(tables, character, surname, surnameReading);
        one.count = 0;
        for (const GbkText& reading : one.readings) {
            if (one.count < kMaxReadings && ParseReading(reading, one.syllables[one.count])) {
                one.syllables[one.count].id = words.syllable(one.syllables[one.count].view());
                ++one.count;
            }
        }
        ++count;
        surnameCount += surname ? 1 : 0;
    }
};

// The rules below report each finding to a sink: sink.wants(severity) tells whether a finding of that severity still
// matters, sink.add(kind, severity, makeTexts) records one (makeTexts fills syllables, word and meaning only when the
// sink keeps texts).

// ---- Homophones: a run of two to four syllables sounds like a word of the list.

// A name is heard with the readings it is said with: a given-name character by its name reading only (乐 in a name
// is heard lè or yuè as the name says it, never both), so a word that only another reading of a character would
// give is not heard at all.

// The tone a syllable is said with before the next one: a third tone before another third tone is said as a second
// (两 liǎng, 两桶 liáng tǒng).
std::uint8_t SpokenTone(std::uint8_t tone, std::uint8_t next) noexcept {
    return tone == 3 && next == 3 ? std::uint8_t{2} : tone;
}

// True when a syllable said with tone (before next) agrees with the word's syllable wordTone (before wordNext): the
// same tone, or the same once two third tones in a row are said as second and third. A character without a tone
// agrees with any; a neutral tone of the word agrees only with a second tone of the name, which is said light and
// rising after most syllables (关才 guān cái is 棺材 guān cai). A first tone keeps its level pitch and a third or
// fourth is stressed, so the name says a word of its own (枫姿 fēng zī is 风姿, not 疯子 fēng zi).
bool ToneAgrees(std::uint8_t tone, std::uint8_t next, std::uint8_t wordTone, std::uint8_t wordNext) noexcept {
    if (tone == 5 || tone == wordTone) {
        return true;
    }
    if (wordTone == 5) {
        return tone == 2;
    }
    return SpokenTone(tone, next) == SpokenTone(wordTone, wordNext);
}

// How many syllables of the run [start, start + word.length) of the name have a tone that does not agree with the
// word's.
std::size_t TonesApart(const SaidName& name, std::size_t start, const SoundWord& word) noexcept {
    std::size_t apart = 0;
    for (std::size_t k = 0; k < word.length; ++k) {
        const std::size_t i = start + k;
        const std::uint8_t tone = name.used(i)->tone;
        const std::uint8_t next = i + 1 < name.count && name.used(i + 1) ? name.used(i + 1)->tone : std::uint8_t{5};
        const std::uint8_t wordNext = k + 1 < word.length ? word.tones[k + 1] : std::uint8_t{5};
        apart += ToneAgrees(tone, next, word.tones[k], wordNext) ? 0u : 1u;
    }
    return apart;
}

// How severe it is that the run of the name sounds like word; none when the tones keep them apart. A word, a
// well-known pun too, is heard only when the name is said with its tones (范桐 fàn tóng is not 饭桶 fàn tǒng); the
// famous names a pun is told with are heard whatever the tones (沈京兵 is 神经病).
std::optional<SoundSeverity> HeardSeverity(const SoundWord& word, std::size_t tonesApart, bool famousName) noexcept {
    if (famousName) {
        return SoundSeverity::Unsuitable;
    }
    if (tonesApart == 0) {
        return word.severity == WordSeverity::Unsuitable ? SoundSeverity::Unsuitable : SoundSeverity::Caution;
    }
    return std::nullopt;
}

// The words a run sounds like, the most severe first, at most kMaxWordsPerRun of them; only those the sink wants.
template <typename Sink>
std::vector<std::pair<SoundSeverity, const SoundWord*>> WordsHeard(const SaidName& name, std::size_t start,
                                                                   std::size_t length, const Sink& sink) {
    std::vector<std::pair<SoundSeverity, const SoundWord*>> heard;
    std::array<SyllableId, 4> ids{};
    for (std::size_t k = 0; k < length; ++k) {
        if (!name.used(start + k)) {
            return heard;
        }
        ids[k] = name.used(start + k)->id;
    }
    const GbkText characters = name.characterRun(start, start + length);
    for (const std::uint32_t index : name.words.wordsSounding(std::span<const SyllableId>(ids.data(), length))) {
        const SoundWord& word = name.words.word(index);
        std::optional<SoundSeverity> severity =
            HeardSeverity(word, TonesApart(name, start, word), word.pun && word.toldAs(characters));
        // A word of death, disease, filth, sex or abuse that is the whole name, surname and all (江诗 as 僵尸, 施明 as
        // 失明), is what everyone hears.
        if (severity == SoundSeverity::Caution && start == 0 && start + length == name.count &&
            !word.category.empty() &&
            GbkView{st::kWholeNameTopics}.bytes().find(word.category.bytes()) != std::string_view::npos) {
            severity = SoundSeverity::Unsuitable;
        }
        if (!severity || !sink.wants(*severity)) {
            continue;
        }
        if (heard.size() < kMaxWordsPerRun) {
            heard.emplace_back(*severity, &word);
            continue;
        }
        const auto weakest = std::min_element(heard.begin(), heard.end(),
                                              [](const auto& a, const auto& b) { return a.first < b.first; });
        if (weakest->first < *severity) {
            *weakest = {*severity, &word};
        }
    }
    std::stable_sort(heard.begin(), heard.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return heard;
}

// Every run of two to four syllables that reaches into the given name.
template <typename Sink> void CheckHomophones(const SaidName& name, Sink& sink) {
    for (std::size_t start = 0; start + 1 < name.count; ++start) {
        for (std::size_t length = 2; length <= 4 && start + length <= name.count; ++length) {
            if (start + length <= name.surnameCount) {
                continue; // a compound surname alone is no finding
            }
            for (const auto& heard : WordsHeard(name, start, length, sink)) {
                const SoundWord* word = heard.second;
                sink.add(SoundReasonKind::Homophone, heard.first, [&](SoundReason& reason) {
                    reason.syllables = name.usedSyllables(start, start + length);
                    reason.word = word->word;
                    reason.meaning = word->meaning;
                });
            }
        }
    }
}

// ---- The surname inside the given name.

// The surname's own character again in the given name is 不宜; another common surname as the first of two or more
// given characters reads as a second surname (陈李静) and is a caution, unless the character is common in given
// names of the child's sex (文 林 华).
template <typename Sink> void CheckSurnameInside(const SaidName& name, Sink& sink) {
    const auto isSurnameCharacter = [&](GbkView character) {
        for (std::size_t j = 0; j < name.surnameCount; ++j) {
            if (name[j].character == character) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = name.surnameCount; i < name.count; ++i) {
        if (isSurnameCharacter(name[i].character)) {
            sink.add(SoundReasonKind::SurnameInside, SoundSeverity::Unsuitable, [&](SoundReason& reason) {
                reason.syllables = name.usedSyllables(i, i + 1);
                reason.word = name[i].character;
                reason.meaning = st::kSurnameInside + name[i].character + st::kSurnameInsideEnd;
            });
        }
    }
    if (name.givenCount() < 2 || !sink.wants(SoundSeverity::Caution)) {
        return;
    }
    const std::size_t first = name.surnameCount;
    const GbkView character = name[first].character;
    const SoundCheckOptions& options = name.options;
    const bool exempt = options.commonInGivenNames && options.commonInGivenNames(character, options.sex);
    if (!isSurnameCharacter(character) && !exempt && name.words.commonSurnameRank(character)) {
        sink.add(SoundReasonKind::SurnameInside, SoundSeverity::Caution, [&](SoundReason& reason) {
            reason.syllables = name.usedSyllables(first, first + 1);
            reason.word = character;
            reason.meaning = st::kOtherSurnameInside + character + st::kOtherSurnameInsideEnd;
        });
    }
}

// ---- Tones: three or more third tones in a row are hard to say.
template <typename Sink> void CheckTones(const SaidName& name, Sink& sink) {
    const auto third = [&](std::size_t i) { return name.used(i) && name.used(i)->tone == 3; };
    for (std::size_t start = 0; start < name.count;) {
        std::size_t end = start;
        while (end < name.count && third(end)) {
            ++end;
        }
        if (end - start >= 3) {
            sink.add(SoundReasonKind::Tones, SoundSeverity::Caution, [&](SoundReason& reason) {
                reason.syllables = name.usedSyllables(start, end);
                reason.word = name.characterRun(start, end);
                reason.meaning = st::kThreeThirdTones;
            });
        }
        start = std::max(end, start + 1);
    }
}

// True when characters i and j are said with the same syllable, tones aside.
bool SameSyllable(const SaidName& name, std::size_t i, std::size_t j) noexcept {
    return name.used(i) && name.used(j) && name.used(i)->view() == name.used(j)->view();
}

// ---- The same syllable twice on different characters (王霄晓, 陈德晨).
template <typename Sink> void CheckSameSyllable(const SaidName& name, Sink& sink) {
    for (std::size_t i = 0; i < name.count; ++i) {
        for (std::size_t j = i + 1; j < name.count; ++j) {
            if (!SameSyllable(name, i, j) || name[i].character == name[j].character) {
                continue; // the same character twice is a doubled character or the surname again
            }
            sink.add(SoundReasonKind::SameSyllable, SoundSeverity::Caution, [&](SoundReason& reason) {
                reason.syllables = name.used(i)->marked + GbkView{" "} + name.used(j)->marked;
                reason.word = name[i].character + name[j].character;
                reason.meaning = st::kSameSyllable;
            });
        }
    }
}

// ---- A doubled character in the given name (叠字, 河河): a note.
template <typename Sink> void CheckDoubled(const SaidName& name, Sink& sink) {
    for (std::size_t i = name.surnameCount; i + 1 < name.count; ++i) {
        if (name[i].character != name[i + 1].character || !SameSyllable(name, i, i + 1)) {
            continue;
        }
        sink.add(SoundReasonKind::Doubled, SoundSeverity::Note, [&](SoundReason& reason) {
            reason.syllables = name.usedSyllables(i, i + 2);
            reason.word = name.characterRun(i, i + 2);
            reason.meaning = st::kDoubled;
        });
    }
}

// ---- The same initial, or the same final, on every syllable (林丽玲): a note.
template <typename Sink> void CheckAlliteration(const SaidName& name, Sink& sink) {
    if (name.count < 2) {
        return;
    }
    for (std::size_t i = 0; i < name.count; ++i) {
        if (!name.used(i)) {
            return;
        }
    }
    const std::string_view initial = PinyinInitial(name.used(0)->view());
    const std::string_view rhyme = name.used(0)->view().substr(initial.size());
    bool sameInitial = !initial.empty();
    bool sameFinal = true;
    for (std::size_t i = 1; i < name.count; ++i) {
        const std::string_view other = PinyinInitial(name.used(i)->view());
        sameInitial = sameInitial && other == initial;
        sameFinal = sameFinal && name.used(i)->view().substr(other.size()) == rhyme;
    }
    for (const bool final_ : {false, true}) {
        if (final_ ? sameFinal : sameInitial) {
            sink.add(SoundReasonKind::Alliteration, SoundSeverity::Note, [&](SoundReason& reason) {
                reason.syllables = name.usedSyllables(0, name.count);
                reason.word = name.characterRun(0, name.count);
                reason.meaning = GbkText{final_ ? st::kAlliterationFinal : st::kAlliterationInitial} +
                                 GbkView{final_ ? rhyme : initial};
            });
        }
    }
}

// ---- A given-name character with two or more common readings: a note, once per character.
template <typename Sink> void CheckPolyphones(const SaidName& name, Sink& sink) {
    for (std::size_t i = name.surnameCount; i < name.count; ++i) {
        bool again = false;
        for (std::size_t j = name.surnameCount; j < i; ++j) {
            again = again || name[j].character == name[i].character;
        }
        if (name[i].readings.size() < 2 || again) {
            continue;
        }
        sink.add(SoundReasonKind::Polyphone, SoundSeverity::Note, [&](SoundReason& reason) {
            for (std::size_t k = 0; k < name[i].readings.size(); ++k) {
                reason.syllables += k > 0 ? GbkView{" "} : GbkView{};
                reason.syllables += name[i].readings[k];
            }
            reason.word = name[i].character;
            reason.meaning = GbkText{st::kPolyphone} + name[i].character;
        });
    }
}

// ---- The given name of two or more characters, or the whole name, is an ordinary word (骄傲): a note.
template <typename Sink> void CheckOrdinaryWord(const SaidName& name, Sink& sink) {
    const auto ordinary = [&](GbkView text, GbkView label, std::size_t from) {
        if (name.words.isOrdinaryWord(text)) {
            sink.add(SoundReasonKind::OrdinaryWord, SoundSeverity::Note, [&](SoundReason& reason) {
                reason.syllables = name.usedSyllables(from, name.count);
                reason.word = text;
                reason.meaning = label + text;
            });
        }
    };
    if (name.givenCount() >= 2) {
        ordinary(name.characterRun(name.surnameCount, name.count), st::kOrdinaryGiven, name.surnameCount);
    }
    ordinary(name.whole, st::kOrdinaryWhole, 0);
}

// Every rule in turn; the notes only when the sink wants them.
template <typename Sink> void Examine(const SaidName& name, Sink& sink) {
    CheckHomophones(name, sink);
    CheckSurnameInside(name, sink);
    CheckTones(name, sink);
    CheckSameSyllable(name, sink);
    if (!sink.wants(SoundSeverity::Note)) {
        return;
    }
    CheckDoubled(name, sink);
    CheckAlliteration(name, sink);
    CheckPolyphones(name, sink);
    CheckOrdinaryWord(name, sink);
}

// Keeps only the most severe finding; stops caring once a name is 不宜.
struct VerdictSink {
    SoundSeverity worst = SoundSeverity::Note;
    bool wants(SoundSeverity severity) const noexcept {
        return severity > SoundSeverity::Note && worst != SoundSeverity::Unsuitable && severity > worst;
    }
    template <typename Make> void add(SoundReasonKind, SoundSeverity severity, Make&&) noexcept {
        worst = std::max(worst, severity);
    }
};

struct ReasonSink {
    std::vector<SoundReason> reasons;
    bool wants(SoundSeverity) const noexcept { return true; }
    template <typename Make> void add(SoundReasonKind kind, SoundSeverity severity, Make&& make) {
        SoundReason reason;
        reason.kind = kind;
        reason.severity = severity;
        make(reason);
        reasons.push_back(std::move(reason));
    }
};

SoundVerdict VerdictOf(SoundSeverity worst) noexcept {
    switch (worst) {
    case SoundSeverity::Unsuitable:
        return SoundVerdict::Unsuitable;
    case SoundSeverity::Caution:
        return SoundVerdict::Caution;
    case SoundSeverity::Note:
        break;
    }
    return SoundVerdict::Good;
}

} // namespace

std::string_view PinyinInitial(std::string_view letters) noexcept {
    for (const std::string_view initial : {"zh", "ch", "sh"}) {
        if (letters.starts_with(initial)) {
            return initial;
        }
    }
    if (!letters.empty() && std::string_view{"bpmfdtnlgkhjqxrzcsyw"}.find(letters.front()) != std::string_view::npos &&
        letters.size() > 1) {
        return letters.substr(0, 1);
    }
    return {};
}

SoundCheckOptions NameSoundOptions(const knowledge::KnowledgeTables& tables, std::optional<Sex> sex) {
    SoundCheckOptions options;
    options.sex = sex;
    options.commonInGivenNames = [&tables](GbkView character, std::optional<Sex> of) {
        const knowledge::CharacterFacts& facts = tables.facts();
        const bool male = facts.maleShare(character) >= kCommonGivenNameShare;
        const bool female = facts.femaleShare(character) >= kCommonGivenNameShare;
        return of ? (*of == Sex::Male ? male : female) : male || female;
    };
    return options;
}

SoundCheck CheckSound(const knowledge::KnowledgeTables& tables, const NameCharacters& surname,
                      const NameCharacters& given, const SoundCheckOptions& options) {
    SaidName name(tables, surname, given, options);
    ReasonSink sink;
    Examine(name, sink);

    SoundCheck check;
    SoundSeverity worst = SoundSeverity::Note;
    for (const SoundReason& reason : sink.reasons) {
        worst = std::max(worst, reason.severity);
    }
    check.verdict = VerdictOf(worst);
    check.reasons = std::move(sink.reasons);
    std::stable_sort(check.reasons.begin(), check.reasons.end(),
                     [](const SoundReason& a, const SoundReason& b) { return a.severity > b.severity; });
    check.characters.reserve(name.count);
    for (std::size_t i = 0; i < name.count; ++i) {
        SaidCharacter& said = name.characters[i];
        CharacterSound one;
        one.character = said.character;
        if (said.count > 0) {
            one.reading = said.syllables[0].marked;
            one.tone = said.syllables[0].tone;
        } else if (!said.readings.empty()) {
            one.reading = said.readings.front();
        }
        one.readings = std::move(said.readings);
        check.characters.push_back(std::move(one));
    }
    return check;
}

SoundCheck CheckSound(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                      const SoundCheckOptions& options) {
    const auto surnameCharacters = NameCharacters::from(surname);
    const auto givenCharacters = NameCharacters::from(given);
    if (!surnameCharacters || !givenCharacters) {
        return {};
    }
    return CheckSound(tables, *surnameCharacters, *givenCharacters, options);
}

SoundVerdict SoundVerdictOf(const knowledge::KnowledgeTables& tables, const NameCharacters& surname,
                            const NameCharacters& given, const SoundCheckOptions& options) {
    const SaidName name(tables, surname, given, options);
    VerdictSink sink;
    Examine(name, sink);
    return VerdictOf(sink.worst);
}

SoundVerdict SoundVerdictOf(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                            const SoundCheckOptions& options) {
    const auto surnameCharacters = NameCharacters::from(surname);
    const auto givenCharacters = NameCharacters::from(given);
    if (!surnameCharacters || !givenCharacters) {
        return SoundVerdict::Good;
    }
    return SoundVerdictOf(tables, *surnameCharacters, *givenCharacters, options);
}

std::string_view SoundReasonKindName(SoundReasonKind kind) noexcept {
    switch (kind) {
    case SoundReasonKind::Homophone:
        return "homophone";
    case SoundReasonKind::SurnameInside:
        return "surname-inside";
    case SoundReasonKind::Tones:
        return "tones";
    case SoundReasonKind::SameSyllable:
        return "same-syllable";
    case SoundReasonKind::Alliteration:
        return "alliteration";
    case SoundReasonKind::Doubled:
        return "doubled";
    case SoundReasonKind::Polyphone:
        return "polyphone";
    case SoundReasonKind::OrdinaryWord:
        break;
    }
    return "ordinary-word";
}

GbkView SoundSeverityText(SoundSeverity severity) noexcept {
    switch (severity) {
    case SoundSeverity::Unsuitable:
        return st::kUnsuitable;
    case SoundSeverity::Caution:
        return st::kCaution;
    case SoundSeverity::Note:
        break;
    }
    return GbkView{"note"};
}

GbkView SoundVerdictText(SoundVerdict verdict) noexcept {
    switch (verdict) {
    case SoundVerdict::Unsuitable:
        return st::kUnsuitable;
    case SoundVerdict::Caution:
        return st::kCaution;
    case SoundVerdict::Good:
        break;
    }
    return st::kGood;
}

} // namespace velmora::analysis
