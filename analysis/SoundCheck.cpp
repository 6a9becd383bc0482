#include "analysis/SoundCheck.h"

#include "knowledge/KnowledgeTables.h"
#include "knowledge/SoundTexts.h"
#include "knowledge/SoundWords.h"

#include <algorithm>
#include <array>

namespace velmora::analysis {

namespace st = sound_text;
using knowledge::SoundWord;
using knowledge::SyllableId;
using knowledge::WordSeverity;

namespace {

constexpr std::size_t kMaxCharacters = 6;      // a compound surname and a three-character given name
constexpr std::size_t kMaxReadings = 4;        // common readings kept per character
constexpr std::size_t kMaxWordsPerRun = 3;     // homophones reported per run of syllables
constexpr std::size_t kMaxReadingChoices = 16; // reading combinations of the given name that are checked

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

std::string_view Initial(std::string_view letters) noexcept {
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

// One character of the name with the readings it may be said with, the one the name uses first.
struct NameCharacter {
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

// The surname's reading split per character: 单 shàn; 尉迟 yùchí as yù, chí. Empty views where the table has none.
std::array<GbkView, 2> SurnameReadingParts(const knowledge::KnowledgeTables& tables, GbkView surname,
                                           std::vector<GbkText>& keep) {
    const GbkView whole = tables.surnameReadings().reading(surname);
    if (whole.empty()) {
        return {};
    }
    if (surname.size() == 2) {
        return {whole, GbkView{}};
    }
    if (surname.size() == 4) {
        for (const GbkText& first : tables.pinyin().readings(surname.substr(0, 2))) {
            if (whole.bytes().starts_with(first.bytes()) && whole.size() > first.size()) {
                keep.emplace_back(first);
                keep.emplace_back(whole.substr(first.size()));
                return {keep[keep.size() - 2], keep.back()};
            }
        }
    }
    return {};
}

// The tone a syllable is said with before the next one: a third tone before another third tone is said as a second
// (两 liǎng, 两桶 liáng tǒng).
std::uint8_t SpokenTone(std::uint8_t tone, std::uint8_t next) noexcept {
    return tone == 3 && next == 3 ? std::uint8_t{2} : tone;
}

// The severity of a name heard as word, none when the tones keep it apart: a well-known pun is 不宜 whatever its
// tones; any other word only when the name is said with its tones.
std::optional<SoundSeverity> MatchSeverity(const SoundWord& word, bool sameTones) noexcept {
    if (sameTones) {
        return word.severity == WordSeverity::Unsuitable ? SoundSeverity::Unsuitable : SoundSeverity::Caution;
    }
    if (word.pun) {
        return SoundSeverity::Unsuitable;
    }
    return std::nullopt;
}

// The check itself, reporting each finding to sink: sink.wants(severity) tells whether a finding of that severity
// still matters, sink.add(kind, severity, makeTexts) records one (makeTexts builds syllables, word and meaning only
// when the sink keeps texts).
template <typename Sink>
void Examine(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given, const SoundCheckOptions& options,
             std::array<NameCharacter, kMaxCharacters>& name, std::size_t& count, std::size_t& surnameCount,
             Sink& sink) {
    const knowledge::SoundWords& words = tables.soundWords();
    std::vector<GbkText> keep; // a compound surname's reading, split
    const std::array<GbkView, 2> surnameParts = SurnameReadingParts(tables, surname, keep);
    count = 0;
    surnameCount = 0;
    const auto addCharacters = [&](GbkView text, bool inSurname) {
        for (std::size_t pos = 0; pos + 1 < text.size() && count < kMaxCharacters; pos += 2) {
            NameCharacter& one = name[count];
            one.character = text.substr(pos, 2);
            const GbkView surnameReading = inSurname && pos / 2 < 2 ? surnameParts[pos / 2] : GbkView{};
            one.readings = NameReadings(tables, one.character, inSurname, surnameReading);
            one.count = 0;
            for (const GbkText& reading : one.readings) {
                if (one.count < kMaxReadings && ParseReading(reading, one.syllables[one.count])) {
                    one.syllables[one.count].id = words.syllable(one.syllables[one.count].view());
                    ++one.count;
                }
            }
            ++count;
            surnameCount += inSurname ? 1 : 0;
        }
    };
    addCharacters(surname, true);
    addCharacters(given, false);
    const std::size_t n = count;
    const std::size_t s = surnameCount;

    // Homophones, under each combination of the given name's common readings (the surname keeps its own).
    std::array<std::size_t, kMaxCharacters> choice{};
    std::size_t combinations = 1;
    for (std::size_t i = s; i < n; ++i) {
        combinations *= std::max<std::size_t>(name[i].count, 1);
    }
    combinations = std::min(combinations, kMaxReadingChoices);
    struct Seen {
        const SoundWord* word;
        std::size_t start;
    };
    std::array<Seen, 32> seen{};
    std::size_t seenCount = 0;
    for (std::size_t combination = 0; combination < combinations; ++combination) {
        std::size_t rest = combination;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t options_ = i < s ? 1 : std::max<std::size_t>(name[i].count, 1);
            choice[i] = rest % options_;
            rest /= options_;
        }
        for (std::size_t start = 0; start + 1 < n; ++start) {
            for (std::size_t length = 2; length <= 4 && start + length <= n; ++length) {
                if (start + length <= s) {
                    continue; // a compound surname alone is no finding
                }
                std::array<SyllableId, 4> ids{};
                bool complete = true;
                for (std::size_t k = 0; k < length; ++k) {
                    const NameCharacter& one = name[start + k];
                    complete = complete && one.count > 0;
                    ids[k] = complete ? one.syllables[choice[start + k]].id : SyllableId{0};
                }
                if (!complete) {
                    continue;
                }
                const auto found = words.wordsSounding(std::span<const SyllableId>(ids.data(), length));
                if (found.empty()) {
                    continue;
                }
                // Heard only under a reading other than the one the name is said with: a caution at most.
                bool otherReading = false;
                for (std::size_t k = 0; k < length; ++k) {
                    otherReading = otherReading || choice[start + k] != 0;
                }
                // The most severe words of this run first; at most kMaxWordsPerRun of them.
                std::array<std::pair<SoundSeverity, const SoundWord*>, kMaxWordsPerRun> best{};
                std::size_t bestCount = 0;
                for (const std::uint32_t index : found) {
                    const SoundWord& word = words.word(index);
                    bool sameTones = true;
                    for (std::size_t k = 0; k < length; ++k) {
                        const std::size_t i = start + k;
                        const std::uint8_t tone = name[i].syllables[choice[i]].tone;
                        const std::uint8_t next = i + 1 < n && name[i + 1].count > 0
                                                      ? name[i + 1].syllables[choice[i + 1]].tone
                                                      : std::uint8_t{5};
                        const std::uint8_t wordNext = k + 1 < length ? word.tones[k + 1] : std::uint8_t{5};
                        sameTones = sameTones && (tone == 5 || word.tones[k] == 5 || tone == word.tones[k] ||
                                                  SpokenTone(tone, next) == SpokenTone(word.tones[k], wordNext));
                    }
                    const std::optional<SoundSeverity> heard = MatchSeverity(word, sameTones);
                    if (!heard) {
                        continue;
                    }
                    const SoundSeverity severity = otherReading ? std::min(*heard, SoundSeverity::Caution) : *heard;
                    if (!sink.wants(severity)) {
                        continue;
                    }
                    if (bestCount < kMaxWordsPerRun) {
                        best[bestCount++] = {severity, &word};
                    } else {
                        auto weakest = std::min_element(best.begin(), best.end(),
                                                        [](const auto& a, const auto& b) { return a.first < b.first; });
                        if (weakest->first < severity) {
                            *weakest = {severity, &word};
                        }
                    }
                }
                std::stable_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(bestCount),
                                 [](const auto& a, const auto& b) { return a.first > b.first; });
                for (std::size_t b = 0; b < bestCount; ++b) {
                    const SoundWord* word = best[b].second;
                    const bool again = std::any_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(seenCount),
                                                   [&](const Seen& x) { return x.word == word && x.start == start; });
                    if (again) {
                        continue;
                    }
                    if (seenCount < seen.size()) {
                        seen[seenCount++] = {word, start};
                    }
                    sink.add(SoundReasonKind::Homophone, best[b].first, [&](SoundReason& reason) {
                        for (std::size_t k = 0; k < length; ++k) {
                            if (k > 0) {
                                reason.syllables += GbkView{" "};
                            }
                            reason.syllables += name[start + k].syllables[choice[start + k]].marked;
                        }
                        reason.word = word->word;
                        reason.meaning = word->meaning;
                    });
                }
            }
        }
    }

    const auto used = [&](std::size_t i) -> const Syllable* {
        return name[i].count > 0 ? &name[i].syllables[0] : nullptr;
    };

    // The surname's own character, or another common surname, inside the given name.
    for (std::size_t i = s; i < n; ++i) {
        for (std::size_t j = 0; j < s; ++j) {
            if (name[i].character == name[j].character) {
                sink.add(SoundReasonKind::SurnameInside, SoundSeverity::Unsuitable, [&](SoundReason& reason) {
                    reason.syllables = used(i) ? GbkText{used(i)->marked} : GbkText{};
                    reason.word = name[i].character;
                    reason.meaning = st::kSurnameInside + name[i].character + st::kSurnameInsideEnd;
                });
                break;
            }
        }
    }
    // Another common surname as the first of two or more given characters reads as a second surname (陈李静).
    if (n - s >= 2 && sink.wants(SoundSeverity::Caution)) {
        const NameCharacter& first = name[s];
        const bool isOwnSurname = std::any_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(s),
                                              [&](const NameCharacter& x) { return x.character == first.character; });
        const bool exempt = options.commonInGivenNames && options.commonInGivenNames(first.character, options.sex);
        if (!isOwnSurname && !exempt && words.commonSurnameRank(first.character)) {
            sink.add(SoundReasonKind::SurnameInside, SoundSeverity::Caution, [&](SoundReason& reason) {
                reason.syllables = used(s) ? GbkText{used(s)->marked} : GbkText{};
                reason.word = first.character;
                reason.meaning = st::kOtherSurnameInside + first.character + st::kOtherSurnameInsideEnd;
            });
        }
    }

    // Three or more third tones in a row.
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        while (end < n && used(end) && used(end)->tone == 3) {
            ++end;
        }
        if (end - start >= 3) {
            sink.add(SoundReasonKind::Tones, SoundSeverity::Caution, [&](SoundReason& reason) {
                for (std::size_t k = start; k < end; ++k) {
                    reason.syllables += k > start ? GbkView{" "} : GbkView{};
                    reason.syllables += used(k)->marked;
                    reason.word += name[k].character;
                }
                reason.meaning = st::kThreeThirdTones;
            });
        }
        start = std::max(end, start + 1);
    }

    // The same syllable twice on different characters; a doubled character.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!used(i) || !used(j) || used(i)->view() != used(j)->view()) {
                continue;
            }
            const bool doubled = name[i].character == name[j].character;
            if (doubled && (j != i + 1 || i < s)) {
                continue; // the surname again is its own finding above
            }
            sink.add(doubled ? SoundReasonKind::Doubled : SoundReasonKind::SameSyllable,
                     doubled ? SoundSeverity::Note : SoundSeverity::Caution, [&](SoundReason& reason) {
                         reason.syllables = used(i)->marked + GbkView{" "} + used(j)->marked;
                         reason.word = name[i].character + name[j].character;
                         reason.meaning = doubled ? GbkText{st::kDoubled} : GbkText{st::kSameSyllable};
                     });
        }
    }

    if (!sink.wants(SoundSeverity::Note)) {
        return;
    }
    // The same initial, or the same final, on every syllable.
    bool allRead = n >= 2;
    for (std::size_t i = 0; i < n; ++i) {
        allRead = allRead && used(i);
    }
    if (allRead) {
        const std::string_view initial = Initial(used(0)->view());
        const std::string_view rhyme = used(0)->view().substr(initial.size());
        bool sameInitial = !initial.empty();
        bool sameFinal = true;
        for (std::size_t i = 1; i < n; ++i) {
            const std::string_view other = Initial(used(i)->view());
            sameInitial = sameInitial && other == initial;
            sameFinal = sameFinal && used(i)->view().substr(other.size()) == rhyme;
        }
        for (const bool final_ : {false, true}) {
            if (final_ ? sameFinal : sameInitial) {
                sink.add(SoundReasonKind::Alliteration, SoundSeverity::Note, [&](SoundReason& reason) {
                    for (std::size_t k = 0; k < n; ++k) {
                        reason.syllables += k > 0 ? GbkView{" "} : GbkView{};
                        reason.syllables += used(k)->marked;
                        reason.word += name[k].character;
                    }
                    reason.meaning = GbkText{final_ ? st::kAlliterationFinal : st::kAlliterationInitial} +
                                     GbkView{final_ ? rhyme : initial};
                });
            }
        }
    }
    // Polyphones of the given name.
    for (std::size_t i = s; i < n; ++i) {
        const bool again =
            std::any_of(name.begin() + static_cast<std::ptrdiff_t>(s), name.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const NameCharacter& x) { return x.character == name[i].character; });
        if (name[i].readings.size() >= 2 && !again) {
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
    // The given name, or the whole name, an ordinary word.
    const auto ordinary = [&](GbkView text, GbkView label, std::size_t from) {
        if (words.isOrdinaryWord(text)) {
            sink.add(SoundReasonKind::OrdinaryWord, SoundSeverity::Note, [&](SoundReason& reason) {
                for (std::size_t k = from; k < n; ++k) {
                    reason.syllables += k > from ? GbkView{" "} : GbkView{};
                    reason.syllables += used(k) ? used(k)->marked : GbkView{};
                }
                reason.word = text;
                reason.meaning = label + text;
            });
        }
    };
    if (n - s >= 2) {
        ordinary(given, st::kOrdinaryGiven, s);
    }
    const GbkText whole = surname + given;
    ordinary(whole, st::kOrdinaryWhole, 0);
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

SoundCheck CheckSound(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                      const SoundCheckOptions& options) {
    std::array<NameCharacter, kMaxCharacters> name;
    std::size_t count = 0;
    std::size_t surnameCount = 0;
    ReasonSink sink;
    Examine(tables, surname, given, options, name, count, surnameCount, sink);

    SoundCheck check;
    SoundSeverity worst = SoundSeverity::Note;
    for (const SoundReason& reason : sink.reasons) {
        worst = std::max(worst, reason.severity);
    }
    check.verdict = VerdictOf(worst);
    check.reasons = std::move(sink.reasons);
    std::stable_sort(check.reasons.begin(), check.reasons.end(),
                     [](const SoundReason& a, const SoundReason& b) { return a.severity > b.severity; });
    check.characters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        CharacterSound one;
        one.character = name[i].character;
        if (name[i].count > 0) {
            one.reading = name[i].syllables[0].marked;
            one.tone = name[i].syllables[0].tone;
        } else if (!name[i].readings.empty()) {
            one.reading = name[i].readings.front();
        }
        one.readings = std::move(name[i].readings);
        check.characters.push_back(std::move(one));
    }
    return check;
}

SoundVerdict SoundVerdictOf(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                            const SoundCheckOptions& options) {
    std::array<NameCharacter, kMaxCharacters> name;
    std::size_t count = 0;
    std::size_t surnameCount = 0;
    VerdictSink sink;
    Examine(tables, surname, given, options, name, count, surnameCount, sink);
    return VerdictOf(sink.worst);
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
