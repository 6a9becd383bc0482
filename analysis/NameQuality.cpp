/*
 * Scores a candidate given name on eight aspects and, on request, explains each score.
 * QualityModel is built once per surname and QualityContext and sets aside the character sets of
 * listed fine phrases. partsOf fills a Parts record block by block, each block adding points and,
 * when explained, pros, cons and a reason, and it may set an exclusion. evaluate packs those parts
 * into a NameQuality whose value is their sum, and valueBeforeSound scores the same name with 音韵
 * left at its maximum. QualityBlockLines and QualitySummary turn a result into report lines or a
 * single summary line.
 */
#include "analysis/NameQuality.h"

#include "analysis/BirthChart.h"
#include "analysis/QualityTexts.h"
#include "analysis/ScoreParts.h"
#include "facilities/MessageFormat.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/CharacterTaste.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/NameWords.h"
#include "knowledge/Strokes.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace velmora::analysis {

namespace {

namespace qt = quality_text;
using knowledge::TasteTier;

// Units a character can give each part (see QualityModel::CharacterUnits).
constexpr int kElementUnits = 4;
// These are per-character unit caps. ScaledPoints multiplies the name's summed units by 3 and
// divides by its length, so a part never exceeds three times its cap (meaning: 3 · 8 = 24).
constexpr int kMeaningUnits = 8;
constexpr int kCommonnessUnits = 2;
constexpr int kWritingUnits = 2;

// 搭配: what every name of two or three characters starts from, and what a phrase adds; a one-character name has no
// pair to judge and stands between the two.
// Characters that each mean well but form no idea together are the commonest fault of a generated name, so a phrase
// weighs most.
constexpr int kPairingBase = 0;
// A one-character name starts 搭配 at 22. It keeps that only as a fitting listed name; an elegant
// character loses kSinglePlainPenalty instead of everything.
constexpr int kPairingSingle = 22;
constexpr int kSinglePlainPenalty = 12;
constexpr int kPhraseBonus = 22;
// A good word that suits the other sex (云舒 for a boy): it still reads as one idea, but not as this child's name.
constexpr int kOtherSexPhraseBonus = 6;
// Three characters read as one idea as a listed whole (怀瑾瑜), or at best as one character before a good word that it
// colours (蕙素心, 秋林霏); two good words chained (思远航) or a word with a character bolted on after it (冰清韵) read
// as stacked, which readers do not keep.
constexpr int kThreeNameBonus = 22;
constexpr int kThreeTailPhraseBonus = 10;
constexpr int kThreeChainBonus = 6;
constexpr int kThreeHeadPhraseBonus = 2;
constexpr int kDoubledPenalty = 2;
constexpr int kRadicalPenalty = 3;
constexpr int kSynonymPenalty = 4;
constexpr int kSurnameShapePenalty = 2;
// 字义: a character used far more for the other sex (its share of that sex's given-name characters at least this many
// times its share for the child's, and not rare there) reads as the other sex's name.
constexpr double kOtherSexRatio = 2.0;
// Example for a boy: a female share of 0.001 against a male share of 0.0004 clears the floor, and
// 0.001 ≥ 2 × 0.0004, so the character leans female. A female share below 0.0002 never counts,
// however small the male share.
constexpr double kOtherSexShareFloor = 0.0002;
constexpr int kOtherSexPenalty = 3;

// 音韵 deductions.
constexpr int kCautionPenalty = 6;
constexpr int kThirdTonesPenalty = 4;
constexpr int kFlatPenalty = 4;
constexpr int kSurnameSoundPenalty = 6;
constexpr int kSurnameInitialPenalty = 3;
// Charged when the whole name's last syllable has neither the first nor the second tone.
constexpr int kOblique = 2; // a falling or dipping tone last

// 联想 deductions.
constexpr int kEverydayPenalty = 4;
constexpr int kLeadingWordPenalty = 2; // the surname and the first of two or three characters form an everyday word
constexpr int kDatedWordPenalty = 5;
constexpr int kAwkwardPenalty = 6;
constexpr int kFamousPenalty = 6;
constexpr int kNearPenalty = 4;

// 书写: a character of more strokes than this is slow to write; characters this far apart look uneven.
constexpr int kManyStrokes = 20;
// Unevenness is judged over surname and given characters together. Example: a 3-stroke surname
// beside a 19-stroke character differs by 16 ≥ 15.
constexpr int kUnevenStrokes = 15;

// Indexes kQualityMaxima by the enum's numeric value, so that table has to follow QualityAspect's
// order.
int Maximum(QualityAspect aspect) {
    return kQualityMaxima[static_cast<std::size_t>(aspect)];
}

// Units of the characters, scaled to a part's points: 3 / length per unit, rounded down.
int ScaledPoints(int units, std::size_t length) {
    // Example: element units 4 + 3 over two characters give 3 · 7 / 2 = 10 points. An empty name
    // gives 0 instead of dividing by zero.
    return length == 0 ? 0 : 3 * units / static_cast<int>(length);
}

bool Contains(const ElementList& list, Element element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

// The element names are joined with the same separator the tone list uses.
GbkText ElementNames(const ElementList& list) {
    GbkText names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            names += qt::kToneSeparator;
        }
        names += ElementName(list[i]);
    }
    return names;
}

GbkView ToneName(int tone) {
    const GbkView names = qt::kToneNames; // 一二三四轻
    // Tones 1 to 4 pick the first four two-byte names. Any other tone, 0 and 5 alike, picks the
    // fifth.
    const std::size_t index = tone >= 1 && tone <= 4 ? static_cast<std::size_t>(tone - 1) : 4;
    return names.substr(2 * index, 2);
}

// Only tones 1 and 2 count as level. Tones 3, 4 and every other value count as oblique in the
// sound checks.
bool IsLevelTone(int tone) {
    return tone == 1 || tone == 2;
}

// A reading without its tone, for comparing syllables: the ASCII letters of a tone-marked reading, each marked vowel
// as its plain letter.
std::string PlainSyllable(GbkView reading) {
    // The marked vowels of GBK's pinyin row, A8A1 ā … A8BA ü, in order.
    static constexpr std::string_view kPlain = "aaaaeeeeiiiioooouuuuvvvvvea";
    std::string plain;
    const std::string_view bytes = reading.bytes();
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        // A lead byte 0xA8 with a following byte is read as one marked vowel. A second byte below
        // 0xA1 wraps the unsigned index past the table, as does one past its end, and either gives
        // '?'. A lone trailing 0xA8 and every other byte pass through, with only ASCII capitals
        // lowered.
        if (byte == 0xA8 && pos + 1 < bytes.size()) {
            const std::size_t index = static_cast<unsigned char>(bytes[pos + 1]) - 0xA1u;
            plain.push_back(index < kPlain.size() ? kPlain[index] : '?');
            ++pos;
        } else {
            plain.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte));
        }
    }
    return plain;
}

// Empty input gives empty text, and the separator goes only between items.
GbkText JoinTexts(const std::vector<GbkText>& texts, GbkView separator) {
    GbkText joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += texts[i];
    }
    return joined;
}

} // namespace

// A value outside the enumerators gives empty text.
GbkView QualityAspectName(QualityAspect aspect) noexcept {
    switch (aspect) {
    case QualityAspect::Numerology:
        return qt::kNumerology;
    case QualityAspect::Elements:
        return qt::kElements;
    case QualityAspect::Meaning:
        return qt::kMeaning;
    case QualityAspect::Pairing:
        return qt::kPairing;
    case QualityAspect::Sound:
        return qt::kSound;
    case QualityAspect::Association:
        return qt::kAssociation;
    case QualityAspect::Commonness:
        return qt::kCommonness;
    case QualityAspect::Writing:
        return qt::kWriting;
    }
    return {};
}

// User-named elements replace the chart's only when the list is non-empty. firstMissing is always
// taken from the chart, whatever the user named.
QualityContext ChartQualityContext(const knowledge::KnowledgeTables& tables, const BirthMoment& moment,
                                   std::optional<Sex> sex, const std::optional<ElementList>& userNamed) {
    QualityContext context;
    context.sex = sex;
    FavourableElements elements = ComputeFavourableElements(tables, moment);
    if (userNamed && !userNamed->empty()) {
        elements = WithUserFavourable(std::move(elements), *userNamed);
    }
    context.favourable = elements.favourable;
    context.unfavourable = elements.unfavourable;
    context.userFavourable = elements.userSpecified;
    context.firstMissing = ElementOfName(FirstMissingElement(ComputeBirthChart(tables, moment)));
    return context;
}

// Everything evaluate works out of a name, with the texts only when explained.
struct QualityModel::Parts {
    // Indexed by QualityAspect like kQualityMaxima. The reasons stay empty unless the name is
    // explained.
    std::array<int, kQualityAspectCount> points{};
    std::array<GbkText, kQualityAspectCount> reasons{};
    std::vector<GbkText> pros;
    std::vector<GbkText> cons;
    // Set by the doubled-character check in 搭配 and by the 音韵 check. The sound block runs later, so
    // when both apply its value stands.
    QualityExclusion exclusion = QualityExclusion::None;
    // The numerology grid base (weighted grid points divided by 10), kept beside the capped 数理
    // points.
    int gridPoints = 0;

    int& at(QualityAspect aspect) { return points[static_cast<std::size_t>(aspect)]; }
    GbkText& reason(QualityAspect aspect) { return reasons[static_cast<std::size_t>(aspect)]; }
};

QualityModel::QualityModel(const knowledge::KnowledgeTables& tables, QualityContext context,
                           const NameCharacters& surname)
    : m_tables(tables), m_context(std::move(context)), m_surname(surname),
      m_favoured(m_context.favoured.begin(), m_context.favoured.end()),
      m_soundOptions(NameSoundOptions(tables, m_context.sex)) {
    // With no favourable elements, the first missing element becomes the only favourable one.
    // partsOf recognises this exact case and explains the name by the missing element.
    if (m_context.favourable.empty() && m_context.firstMissing) {
        m_context.favourable = {*m_context.firstMissing};
    }
    // Only fine-graded words feed pairingBonusShare. A two-character word puts its first and
    // second characters into separate sets, and a longer word puts each character into the set for
    // its place. One-character words and words that do not split are skipped.
    tables.nameWords().forEachWord([&](GbkView word, const knowledge::NameWord& graded) {
        if (graded.grade != knowledge::NameWordGrade::Fine) {
            return;
        }
        // A listed one-character name bears on one-character names alone, which have no phrase to bound.
        const auto split = NameCharacters::from(word);
        if (!split || split->size() < 2) {
            return;
        }
        if (split->size() == 2) {
            m_phraseFirst.insert(*knowledge::CharacterCode((*split)[0]));
            m_phraseSecond.insert(*knowledge::CharacterCode((*split)[1]));
        } else {
            for (std::size_t place = 0; place < m_threeNameCharacters.size(); ++place) {
                m_threeNameCharacters[place].insert(*knowledge::CharacterCode((*split)[place]));
            }
        }
    });
}

// Grades one character for the four per-character parts. 五行 gives 4 for the first favourable
// element, 3 for another favourable one, 2 for an element in neither list, 0 for an unfavourable
// one, and 1 when the character has no element.
QualityModel::CharacterUnits QualityModel::unitsOf(GbkView character, std::size_t place) const {
    CharacterUnits units;
    const std::optional<Element> element = ElementOfName(knowledge::CharacterElement(m_tables, character));
    if (!element) {
        units.elements = 1;
    } else if (!m_context.favourable.empty() && m_context.favourable.front() == *element) {
        units.elements = kElementUnits;
    } else if (Contains(m_context.favourable, *element)) {
        units.elements = 3;
    } else if (Contains(m_context.unfavourable, *element)) {
        units.elements = 0;
    } else {
        units.elements = 2;
    }

    const knowledge::CharacterFacts& facts = m_tables.facts();
    const knowledge::CharacterTaste& taste = m_tables.taste();
    if (m_favoured.contains(GbkText{character})) {
        units.meaning = kMeaningUnits;
    } else if (m_context.fixedPlace == place) {
        units.meaning = 4;
    } else {
        // A favoured character is the best a character can be, two units above the elegant ones.
        int meaning = 0;
        // Example: an elegant neutral character with no recorded meaning gets 6 − 1 − 2 = 3. A
        // negative character drops to 0 before the later deductions, and the clamp holds it at 0.
        switch (taste.tier(character)) {
        case TasteTier::Elegant:
            meaning = kMeaningUnits - 2;
            break;
        case TasteTier::Plain:
            meaning = 4;
            break;
        case TasteTier::Dated:
            meaning = 1;
            break;
        case TasteTier::Poor:
            meaning = 0;
            break;
        }
        if (facts.sentiment(character) == knowledge::Sentiment::Negative) {
            meaning = 0;
        } else if (facts.sentiment(character) == knowledge::Sentiment::Neutral) {
            meaning -= 1;
        }
        if (facts.meaning(character).empty()) {
            meaning -= 2;
        }
        if (leansToOtherSex(character)) {
            meaning -= kOtherSexPenalty;
        }
        units.meaning = static_cast<std::uint8_t>(std::clamp(meaning, 0, kMeaningUnits));
    }

    // heldCommon already exempts the fixed place and favoured characters, so those always keep
    // both units.
    units.commonness = heldCommon(character, place) ? 0 : kCommonnessUnits;

    const int level = facts.level(character);
    // Example: a level-2 character of 22 strokes gets 2 − 1 = 1. A character outside the table
    // gets 0 whatever its strokes.
    int writing = level == 1 || level == 2 ? 2 : level == 3 ? 1 : 0;
    if (knowledge::TraditionalStrokes(m_tables, character) > kManyStrokes) {
        writing -= 1;
    }
    units.writing = static_cast<std::uint8_t>(std::clamp(writing, 0, kWritingUnits));
    return units;
}

// Without a known sex no character leans either way, so neither the meaning deduction nor its con
// applies.
bool QualityModel::leansToOtherSex(GbkView character) const {
    if (!m_context.sex) {
        return false;
    }
    const knowledge::CharacterFacts& facts = m_tables.facts();
    const double own = *m_context.sex == Sex::Male ? facts.maleShare(character) : facts.femaleShare(character);
    const double other = *m_context.sex == Sex::Male ? facts.femaleShare(character) : facts.maleShare(character);
    return other >= kOtherSexShareFloor && other >= kOtherSexRatio * own;
}

bool QualityModel::heldCommon(GbkView character, std::size_t place) const {
    return m_tables.taste().hot(character) && m_context.fixedPlace != place && !m_favoured.contains(GbkText{character});
}

// Returns one character's share of the best phrase bonus it could belong to. Starting a phrase
// needs a later place and ending one needs an earlier place. In a two-character name a phrase
// character claims 11. In three characters the phrase share is the largest of 5, 2 and 1, which is
// 5, raised to 22 / 3 for a character listed at its place in a three-character name.
double QualityModel::pairingBonusShare(GbkView character, std::size_t place, std::size_t length) const {
    const auto code = knowledge::CharacterCode(character);
    if (length < 2 || !code) {
        return 0.0;
    }
    const bool starts = place + 1 < length && m_phraseFirst.contains(*code);
    const bool ends = place > 0 && m_phraseSecond.contains(*code);
    const bool phrase = starts || ends;
    if (length == 2) {
        // Both characters of a phrase claim half its bonus.
        return phrase ? kPhraseBonus / 2.0 : 0.0;
    }
    // Of three characters, a listed name holds all three, a chain of two phrases all three, one phrase two.
    double share =
        phrase ? std::max({kThreeTailPhraseBonus / 2.0, kThreeChainBonus / 3.0, kThreeHeadPhraseBonus / 2.0}) : 0.0;
    if (place < m_threeNameCharacters.size() && m_threeNameCharacters[place].contains(*code)) {
        share = std::max(share, kThreeNameBonus / 3.0);
    }
    return share;
}

// Adds the sound and association maxima to 搭配's starting value for the length: 0 for two or more
// characters, 22 for one.
int QualityModel::wholeNameBound(std::size_t length) const noexcept {
    return Maximum(QualityAspect::Sound) + Maximum(QualityAspect::Association) +
           (length >= 2 ? kPairingBase : kPairingSingle);
}

int QualityModel::numerologyPoints(const FiveGrids& grids, int* gridPoints) const {
    // Only gridBase is read, so the fixed birth date has no effect on the result.
    const NameScoreTerms terms = ExplainNameScore(m_tables, grids, 2000, 6, 15);
    const int base = static_cast<int>(terms.gridBase);
    if (gridPoints != nullptr) {
        *gridPoints = base;
    }
    // The weighted grid points run from 59 (every grid 凶) to 100 (every grid 吉). The numerology screens rather than
    // decides: a 凶 grid costs a name its place, but a perfect one does not lift a name that reads poorly.
    int points = std::clamp((base - 59) * 6 / 41, 0, 6);
    // Example: gridBase 80 gives (80 − 59) · 6 / 41 = 3, and 吉 in 人格, 地格 and 总格 adds 6 more, for 9
    // before the cap. gridBase 100 with all three 吉 gives 12. 外格's verdict never adds.
    for (const GridScorePart& grid : terms.grids) {
        if (grid.grid != Grid::Outer && grid.verdict == velmora::text::kVerdictGood) {
            points += 2;
        }
    }
    return std::min(points, Maximum(QualityAspect::Numerology));
}

// Works out all eight aspects of one given name against m_surname. explained adds pros, cons and
// reasons but changes no points. A passed sound check is reused instead of running CheckSound
// again, and withSound false leaves 音韵 at its maximum.
QualityModel::Parts QualityModel::partsOf(const NameCharacters& given, bool explained, const SoundCheck* sound,
                                          bool withSound) const {
    Parts parts;
    const std::size_t length = given.size();
    const knowledge::CharacterFacts& facts = m_tables.facts();
    const knowledge::CharacterTaste& taste = m_tables.taste();
    const knowledge::NameWords& words = m_tables.nameWords();
    const std::vector<GbkText> characters = given.parts();

    // The strong points a parent reads first: the phrase the name forms; 数理's, shared by most names of a list, last.
    std::vector<GbkText> pairingPros;
    // Set only when explained, so the all-吉 pro appears only in explained results.
    bool numerologyAllGood = false;

    // 数理
    const FiveGrids grids = ComputeCandidateGrids(m_tables, m_surname.text(), characters);
    // Uses the candidate grid rules, not the report's ComputeFiveGrids, so a one-character name
    // here has 外格 2.
    parts.at(QualityAspect::Numerology) = numerologyPoints(grids, &parts.gridPoints);
    if (explained) {
        // Recomputed only for its verdict texts; the points above came from the same grids.
        const NameScoreTerms terms = ExplainNameScore(m_tables, grids, 2000, 6, 15);
        const auto verdictOf = [&](Grid which) {
            for (const GridScorePart& grid : terms.grids) {
                if (grid.grid == which) {
                    return grid;
                }
            }
            return GridScorePart{};
        };
        const GridScorePart person = verdictOf(Grid::Person);
        const GridScorePart earth = verdictOf(Grid::Earth);
        const GridScorePart total = verdictOf(Grid::Total);
        parts.reason(QualityAspect::Numerology) =
            FillText(qt::kNumerologyReason,
                     {FromInteger(person.number), person.verdict, FromInteger(earth.number), earth.verdict,
                      FromInteger(total.number), total.verdict, FromInteger(parts.gridPoints)});
        bool allGood = true;
        // Only 人格, 地格 and 总格 are judged here. 外格 earns no pro or con, just as numerologyPoints
        // leaves it out of the 吉 bonus.
        for (const GridScorePart& grid : {person, earth, total}) {
            allGood = allGood && grid.verdict == velmora::text::kVerdictGood;
            if (grid.verdict == velmora::text::kVerdictBad) {
                parts.cons.push_back(FillText(qt::kNumerologyBad, {GridName(grid.grid), FromInteger(grid.number)}));
            }
        }
        numerologyAllGood = allGood;
    }

    // The parts each character gives on its own: 五行, 字义, 重名, 书写.
    int elementUnits = 0;
    int meaningUnits = 0;
    int commonnessUnits = 0;
    int writingUnits = 0;
    std::vector<GbkText> elementNames;
    std::vector<GbkText> meaningWords;
    for (std::size_t place = 0; place < length; ++place) {
        const GbkView character = given[place];
        const CharacterUnits units = unitsOf(character, place);
        // A repeated character adds its units every time it appears, but its texts are written
        // only once, at its first place.
        const bool seenBefore = std::any_of(given.begin(), std::next(given.begin(), static_cast<std::ptrdiff_t>(place)),
                                            [&](GbkView earlier) { return earlier == character; });
        elementUnits += units.elements;
        meaningUnits += units.meaning;
        commonnessUnits += units.commonness;
        writingUnits += units.writing;
        if (!explained || seenBefore) {
            continue;
        }
        const bool generation = m_context.fixedPlace == place;
        const std::optional<Element> element = ElementOfName(knowledge::CharacterElement(m_tables, character));
        elementNames.push_back(element ? FillText(qt::kElementOf, {character, ElementName(*element)})
                                       : FillText(qt::kElementUnknown, {character}));
        // The generation character still has its element named, but it gets no element pro or con.
        if (element && !generation) {
            if (Contains(m_context.favourable, *element)) {
                parts.pros.push_back(FillText(qt::kElementsPro, {character, ElementName(*element)}));
            } else if (Contains(m_context.unfavourable, *element)) {
                parts.cons.push_back(FillText(qt::kElementsCon, {character, ElementName(*element)}));
            }
        }
        const GbkView meaning = facts.meaning(character);
        GbkView word = qt::kMeaningPlain;
        // A favoured character, and failing that the generation character, skips every taste, sex,
        // sentiment, commonness and level con that other characters can collect.
        if (m_favoured.contains(GbkText{character})) {
            word = qt::kMeaningFavoured;
            parts.pros.push_back(FillText(qt::kMeaningFavouredPro, {character}));
        } else if (generation) {
            word = qt::kMeaningGeneration;
        } else {
            switch (taste.tier(character)) {
            case TasteTier::Elegant:
                word = qt::kMeaningElegant;
                parts.pros.push_back(FillText(qt::kMeaningElegantPro, {character, meaning}));
                break;
            case TasteTier::Plain:
                break;
            case TasteTier::Dated:
                word = qt::kMeaningDated;
                parts.cons.push_back(FillText(qt::kMeaningDatedCon, {character, taste.reason(character)}));
                break;
            case TasteTier::Poor:
                word = qt::kMeaningPoor;
                parts.cons.push_back(FillText(qt::kMeaningPoorCon, {character, taste.reason(character)}));
                break;
            }
            if (leansToOtherSex(character)) {
                parts.cons.push_back(
                    FillText(*m_context.sex == Sex::Male ? qt::kMeaningFemaleCon : qt::kMeaningMaleCon, {character}));
            }
            if (facts.sentiment(character) == knowledge::Sentiment::Negative) {
                parts.cons.push_back(FillText(qt::kMeaningNegativeCon, {character, meaning}));
            } else if (meaning.empty()) {
                parts.cons.push_back(FillText(qt::kMeaningUnknownCon, {character}));
            }
            if (heldCommon(character, place)) {
                parts.cons.push_back(FillText(qt::kCommonnessHotCon, {character}));
            }
            const int level = facts.level(character);
            if (level == 0) {
                parts.cons.push_back(FillText(qt::kWritingOutsideCon, {character}));
            } else if (level == 3) {
                parts.cons.push_back(FillText(qt::kWritingLevel3Con, {character}));
            }
        }
        meaningWords.push_back(FillText(qt::kMeaningCharacter, {character, word}));
    }
    // Scaled by the name's length, so these four parts do not grow with the number of characters.
    parts.at(QualityAspect::Elements) = ScaledPoints(elementUnits, length);
    parts.at(QualityAspect::Meaning) = ScaledPoints(meaningUnits, length);
    parts.at(QualityAspect::Commonness) = ScaledPoints(commonnessUnits, length);
    parts.at(QualityAspect::Writing) = ScaledPoints(writingUnits, length);
    if (explained) {
        GbkText reason =
            FillText(qt::kElementsNames,
                     {elementNames.empty() ? GbkText{qt::kElementsNone} : JoinTexts(elementNames, qt::kToneSeparator)});
        // The reason is chosen in this order: user-named elements, then chart-favoured ones, then
        // the first missing element, then no direction. The middle test rejects a favourable list
        // that holds only the first missing element with nothing unfavourable, which is what the
        // constructor sets when the chart gives none, so that case is explained as missing.
        if (m_context.userFavourable) {
            reason += FillText(qt::kElementsUser, {ElementNames(m_context.favourable)});
        } else if (!m_context.favourable.empty() &&
                   !(m_context.firstMissing && m_context.favourable.size() == 1 &&
                     m_context.favourable.front() == *m_context.firstMissing && m_context.unfavourable.empty())) {
            reason += FillText(qt::kElementsFavourable, {ElementNames(m_context.favourable)});
        } else if (m_context.firstMissing) {
            reason += FillText(qt::kElementsMissing, {ElementName(*m_context.firstMissing)});
        } else {
            reason += qt::kElementsNoDirection;
        }
        parts.reason(QualityAspect::Elements) = std::move(reason);
        parts.reason(QualityAspect::Meaning) = JoinTexts(meaningWords, qt::kMeaningSeparator);
    }

    // 重名: a recent year's top-ten name is the commonest a name can be.
    for (const knowledge::TopName& top : taste.topNames()) {
        if (top.name == given.text()) {
            parts.at(QualityAspect::Commonness) = 0;
            if (explained) {
                parts.cons.push_back(FillText(qt::kCommonnessTopName, {given.text(), FromInteger(top.year)}));
                parts.reason(QualityAspect::Commonness) =
                    FillText(qt::kCommonnessTopNameReason, {FromInteger(top.year)});
            }
            break;
        }
    }
    // Runs only when no top-name reason was set, and lists each character that heldCommon marks at
    // its place.
    if (explained && parts.reason(QualityAspect::Commonness).empty()) {
        std::vector<GbkText> hot;
        for (std::size_t place = 0; place < length; ++place) {
            if (heldCommon(given[place], place)) {
                hot.emplace_back(given[place]);
            }
        }
        parts.reason(QualityAspect::Commonness) =
            hot.empty() ? GbkText{qt::kCommonnessClear}
                        : FillText(qt::kCommonnessHotReason, {JoinTexts(hot, qt::kToneSeparator)});
    }

    // 书写: strokes in balance across the whole name.
    {
        std::vector<int> strokes;
        // The surname's strokes enter the stroke list first, so they count toward unevenness but
        // not toward the given-name stroke text or the heaviest character.
        for (const GbkView character : m_surname) {
            strokes.push_back(knowledge::TraditionalStrokes(m_tables, character));
        }
        std::vector<GbkText> givenStrokes;
        int most = 0;
        GbkView mostCharacter;
        for (const GbkView character : given) {
            const int count = knowledge::TraditionalStrokes(m_tables, character);
            strokes.push_back(count);
            givenStrokes.push_back(FromInteger(count));
            // The strict comparison keeps the first of equally heavy characters. When no character
            // has more than 0 strokes, most stays 0 and mostCharacter stays empty.
            if (count > most) {
                most = count;
                mostCharacter = character;
            }
        }
        // The list holds at least the given characters here. An uneven name loses one 书写 point,
        // never going below 0.
        const auto [fewest, largest] = std::minmax_element(strokes.begin(), strokes.end());
        const bool uneven = !strokes.empty() && *largest - *fewest >= kUnevenStrokes;
        if (uneven) {
            parts.at(QualityAspect::Writing) = std::max(0, parts.at(QualityAspect::Writing) - 1);
        }
        if (explained) {
            // The level notes follow the stroke counts. The level text is added only when every
            // given character is at level 1 or 2.
            GbkText reason = FillText(qt::kWritingReason, {JoinTexts(givenStrokes, qt::kWritingStrokeSeparator)});
            bool allListed = true;
            for (const GbkView character : given) {
                const int level = facts.level(character);
                if (level == 0) {
                    reason += FillText(qt::kWritingOutside, {character});
                    allListed = false;
                } else if (level == 3) {
                    reason += FillText(qt::kWritingLevel3, {character});
                    allListed = false;
                }
            }
            if (allListed) {
                reason += qt::kWritingLevels;
            }
            parts.reason(QualityAspect::Writing) = std::move(reason);
            if (most > kManyStrokes) {
                parts.cons.push_back(FillText(qt::kWritingManyStrokesCon, {mostCharacter, FromInteger(most)}));
            }
            if (uneven) {
                parts.cons.push_back(FillText(qt::kWritingUnevenCon, {FromInteger(*largest), FromInteger(*fewest)}));
            }
            // The simple-writing pro needs full 书写 points after the unevenness check and no given
            // character above 16 strokes.
            if (parts.at(QualityAspect::Writing) == Maximum(QualityAspect::Writing) && most <= 16) {
                parts.pros.push_back(GbkText{qt::kWritingSimplePro});
            }
        }
    }

    // 搭配
    {
        int pairing = length >= 2 ? kPairingBase : kPairingSingle;
        // A one-character name carries the whole name alone: a character the review keeps as a one-character name
        // for the child's sex does so fully, another elegant one half as well, any other not at all.
        bool singlePlain = false;
        // Applies only to a lone character that is neither in the fixed place nor favoured. A fine
        // listed word that suits the child's sex keeps 22, an elegant character that does not lean
        // to the other sex keeps 22 − 12 = 10, and any other drops to 0 before the deductions
        // below.
        if (length == 1 && m_context.fixedPlace != 0 && !m_favoured.contains(GbkText{given[0]})) {
            const auto listed = words.word(given[0]);
            const bool fits = listed && listed->grade == knowledge::NameWordGrade::Fine && listed->suits(m_context.sex);
            const bool elegant = taste.tier(given[0]) == TasteTier::Elegant && !leansToOtherSex(given[0]);
            singlePlain = !fits;
            pairing -= fits ? 0 : elegant ? kSinglePlainPenalty : kPairingSingle;
        }
        std::vector<GbkText> notes;
        // A character twice in a row (依依, 子涵涵) reads as a pet name.
        GbkView doubledCharacter;
        // A character twice, side by side (叠字) or apart (欣然欣): the latter never reads as a name.
        for (std::size_t i = 0; i + 1 < length && doubledCharacter.empty(); ++i) {
            for (std::size_t j = i + 1; j < length && doubledCharacter.empty(); ++j) {
                if (given[i] == given[j]) {
                    doubledCharacter = given[i];
                }
            }
        }
        const bool doubled = !doubledCharacter.empty();
        // A good word the characters form, and whether it suits the child's sex (any, without a sex).
        enum class Phrase { None, OtherSex, Fits };
        const auto phraseOf = [&](GbkView text) {
            const auto word = words.word(text);
            // A listed word that is not fine counts as no phrase here; 联想 deducts for those words.
            if (!word || word->grade != knowledge::NameWordGrade::Fine) {
                return Phrase::None;
            }
            return word->suits(m_context.sex) ? Phrase::Fits : Phrase::OtherSex;
        };
        const auto notePhrase = [&](GbkView text, Phrase phrase) {
            if (!explained) {
                return;
            }
            notes.push_back(FillText(qt::kPairingWord, {text}));
            if (phrase == Phrase::Fits) {
                pairingPros.push_back(FillText(qt::kPairingWordPro, {text}));
            } else {
                parts.cons.push_back(
                    FillText(*m_context.sex == Sex::Male ? qt::kPairingGirlsWordCon : qt::kPairingBoysWordCon, {text}));
            }
        };
        if (length == 2) {
            if (const Phrase phrase = phraseOf(given.text()); phrase != Phrase::None) {
                // Two characters: a fitting phrase adds 22, and a phrase that suits the other sex
                // adds 6.
                pairing += phrase == Phrase::Fits ? kPhraseBonus : kOtherSexPhraseBonus;
                notePhrase(given.text(), phrase);
            }
        }
        if (doubled) {
            pairing -= kDoubledPenalty;
            if (explained) {
                parts.cons.push_back(GbkText{qt::kPairingDoubledCon});
            }
            // Doubling always costs 2 points. The name escapes exclusion only for a girl, with
            // allowDoubled set, a two-character name and a character the taste table accepts
            // doubled.
            const bool allowed = m_context.sex == Sex::Female && m_context.allowDoubled && length == 2 &&
                                 taste.doubled(doubledCharacter);
            if (!allowed) {
                parts.exclusion = QualityExclusion::Doubled;
            }
        }
        bool radicalSeen = false;
        bool synonymSeen = false;
        // Each of the two pair penalties is charged at most once per name, for the first pair
        // found. Identical characters are skipped because doubling is judged above.
        for (std::size_t i = 0; i < length; ++i) {
            for (std::size_t j = i + 1; j < length; ++j) {
                if (given[i] == given[j]) {
                    continue;
                }
                const int radical = facts.radical(given[i]);
                if (!radicalSeen && radical != 0 && radical == facts.radical(given[j])) {
                    radicalSeen = true;
                    pairing -= kRadicalPenalty;
                    if (explained) {
                        parts.cons.push_back(FillText(qt::kPairingRadicalCon, {given[i], given[j]}));
                    }
                }
                if (!synonymSeen && taste.sameGroup(given[i], given[j])) {
                    synonymSeen = true;
                    pairing -= kSynonymPenalty;
                    if (explained) {
                        parts.cons.push_back(FillText(qt::kPairingSynonymCon, {given[i], given[j]}));
                    }
                }
            }
        }
        bool shapeSeen = false;
        for (const GbkView surnameCharacter : m_surname) {
            const int radical = facts.radical(surnameCharacter);
            for (const GbkView character : given) {
                // A shared radical between a surname character and a given character costs 2, once
                // per name. A given character identical to the surname character does not count.
                if (!shapeSeen && radical != 0 && radical == facts.radical(character) &&
                    character != surnameCharacter) {
                    shapeSeen = true;
                    pairing -= kSurnameShapePenalty;
                    if (explained) {
                        parts.cons.push_back(FillText(qt::kPairingSurnameShapeCon, {character, surnameCharacter}));
                    }
                }
            }
        }
        if (length == 3) {
            // A listed three-character whole outranks its parts: 22 when it fits, 6 when it suits
            // the other sex.
            if (const Phrase whole = phraseOf(given.text()); whole != Phrase::None) {
                pairing += whole == Phrase::Fits ? kThreeNameBonus : kOtherSexPhraseBonus;
                notePhrase(given.text(), whole);
            } else {
                const GbkText head{given.slice(0, 2).text()}; // owned: a slice is a temporary
                const GbkText tail{given.slice(1, 2).text()};
                const Phrase headPhrase = phraseOf(head);
                const Phrase tailPhrase = phraseOf(tail);
                const bool chained = headPhrase != Phrase::None && tailPhrase != Phrase::None;
                // Example: head and tail both phrases give 6, tail only gives 10, head only gives
                // 2. The other-sex cap looks at the tail when it is a phrase and otherwise at the
                // head, so a tail-only 10 falls to 6 when that tail suits the other sex.
                int bonus = chained                      ? kThreeChainBonus
                            : tailPhrase != Phrase::None ? kThreeTailPhraseBonus
                            : headPhrase != Phrase::None ? kThreeHeadPhraseBonus
                                                         : 0;
                if ((tailPhrase != Phrase::None ? tailPhrase : headPhrase) == Phrase::OtherSex) {
                    bonus = std::min(bonus, kOtherSexPhraseBonus);
                }
                pairing += bonus;
                if (headPhrase != Phrase::None) {
                    notePhrase(head, headPhrase);
                }
                if (tailPhrase != Phrase::None) {
                    notePhrase(tail, tailPhrase);
                }
                // The loose-name con marks chained phrases and names with no tail phrase, names
                // with no phrase at all included. A tail phrase without a head phrase draws no
                // such con.
                if (explained && (chained || tailPhrase == Phrase::None)) {
                    parts.cons.push_back(GbkText{qt::kPairingLooseCon});
                }
            }
        }
        // Clamped to the range from 0 to the aspect's maximum only after every bonus and
        // deduction.
        parts.at(QualityAspect::Pairing) = std::clamp(pairing, 0, Maximum(QualityAspect::Pairing));
        if (explained) {
            if (notes.empty()) {
                // A name without a phrase note gets the default note for its length, and
                // singlePlain tells the two one-character notes apart.
                notes.push_back(GbkText{length >= 2   ? qt::kPairingNone
                                        : singlePlain ? qt::kPairingSinglePlain
                                                      : qt::kPairingSingle});
            }
            parts.reason(QualityAspect::Pairing) = JoinTexts(notes, qt::kMeaningSeparator);
        }
    }

    // 联想
    {
        int association = Maximum(QualityAspect::Association);
        const GbkText fullName = GbkText{m_surname.text()} + given.text();
        if (const auto famous = words.famous(fullName)) {
            const bool near = famous->kind == knowledge::FamousKind::Near;
            // A listed famous full name costs 6, or 4 when it is only near. The start check runs
            // only when the full name is not listed, and it ignores near entries.
            association -= near ? kNearPenalty : kFamousPenalty;
            if (explained) {
                parts.cons.push_back(near ? FillText(qt::kAssociationNear, {fullName, famous->who})
                                     : famous->who.empty()
                                         ? FillText(qt::kAssociationFamous, {fullName})
                                         : FillText(qt::kAssociationFamousWho, {fullName, famous->who}));
            }
        } else if (length >= 2) {
            // A name that starts with a well-known one (欧阳修诚, 李白云) is heard as that name first.
            const GbkText start = GbkText{m_surname.text()} + given.slice(0, length - 1).text();
            if (const auto started = words.famous(start); started && started->kind != knowledge::FamousKind::Near) {
                association -= kNearPenalty;
                if (explained) {
                    parts.cons.push_back(started->who.empty()
                                             ? FillText(qt::kAssociationFamousStart, {start})
                                             : FillText(qt::kAssociationFamousStartWho, {started->who, start}));
                }
            }
        }
        // leading: only the surname and the first given character form the word.
        const auto judgeWord = [&](GbkView text, bool leading) {
            // Unlisted and fine words cost nothing here. Everyday words cost 4, or 2 when only the
            // surname and the first character form them; dated words cost 5 and awkward ones 6,
            // each with the table's note.
            const auto word = words.word(text);
            if (!word || word->grade == knowledge::NameWordGrade::Fine) {
                return;
            }
            switch (word->grade) {
            case knowledge::NameWordGrade::Everyday:
                association -= leading ? kLeadingWordPenalty : kEverydayPenalty;
                if (explained) {
                    parts.cons.push_back(
                        FillText(leading ? qt::kAssociationLeadingWord : qt::kAssociationEveryday, {text}));
                }
                break;
            case knowledge::NameWordGrade::Dated:
                association -= kDatedWordPenalty;
                if (explained) {
                    parts.cons.push_back(FillText(qt::kAssociationNote, {text, word->note}));
                }
                break;
            case knowledge::NameWordGrade::Awkward:
                association -= kAwkwardPenalty;
                if (explained) {
                    parts.cons.push_back(FillText(qt::kAssociationNote, {text, word->note}));
                }
                break;
            case knowledge::NameWordGrade::Fine:
                break;
            }
        };
        if (length == 2) {
            judgeWord(given.text(), false);
        } else if (length == 3) {
            judgeWord(given.slice(0, 2).text(), false);
            judgeWord(given.slice(1, 2).text(), false);
        }
        // With a one-character given name, leading is false, so a whole-name everyday word takes
        // the full 4.
        if (m_surname.size() == 1 && length >= 1) {
            // The surname and the first given character heard as a word (周知言, 张扬帆): the whole name of one
            // character is that word; a longer name only starts with it.
            judgeWord(GbkText{m_surname.text()} + given[0], length > 1);
        }
        parts.at(QualityAspect::Association) = std::clamp(association, 0, Maximum(QualityAspect::Association));
        if (explained) {
            // Every deduction in this block pushes a con when explained, so a reduced score's
            // reason is the last con pushed.
            parts.reason(QualityAspect::Association) =
                association == Maximum(QualityAspect::Association) ? GbkText{qt::kAssociationClear} : parts.cons.back();
        }
    }

    // 音韵
    parts.at(QualityAspect::Sound) = Maximum(QualityAspect::Sound);
    if (withSound) {
        SoundCheck made;
        // made lives until the end of this block, which is as long as sound is read.
        if (sound == nullptr) {
            made = CheckSound(m_tables, m_surname.text(), given.text(), m_soundOptions);
            sound = &made;
        }
        int points = Maximum(QualityAspect::Sound);
        // Unsuitable zeroes the points and excludes the name, replacing any doubled exclusion. The
        // tone checks below still run, and the clamp keeps the result at 0.
        if (sound->verdict == SoundVerdict::Unsuitable) {
            parts.exclusion = QualityExclusion::SoundUnsuitable;
            points = 0;
        } else if (sound->verdict == SoundVerdict::Caution) {
            points -= kCautionPenalty;
            if (explained && !sound->reasons.empty()) {
                const SoundReason& first = sound->reasons.front();
                parts.cons.push_back(first.kind == SoundReasonKind::Homophone
                                         ? FillText(qt::kSoundHomophoneCon, {first.word, first.meaning})
                                         : FillText(qt::kSoundCautionCon, {first.meaning}));
            }
        }
        // said lists the surname's characters first, then the given name's, so the tone checks
        // span the join between them.
        const std::vector<CharacterSound>& said = sound->characters;
        std::vector<int> tones;
        for (const CharacterSound& character : said) {
            tones.push_back(character.tone);
        }
        // Only the first pair of adjacent third tones is charged.
        for (std::size_t i = 0; i + 1 < said.size(); ++i) {
            if (said[i].tone == 3 && said[i + 1].tone == 3) {
                points -= kThirdTonesPenalty;
                if (explained) {
                    parts.cons.push_back(FillText(qt::kSoundThirdTonesCon, {said[i].character, said[i + 1].character}));
                }
                break;
            }
        }
        // Two or more characters all of one tone cost 4, with the first tone as the reference.
        if (said.size() >= 2 && std::all_of(tones.begin(), tones.end(), [&](int tone) { return tone == tones[0]; })) {
            points -= kFlatPenalty;
            if (explained) {
                parts.cons.push_back(FillText(qt::kSoundFlatCon, {ToneName(tones[0])}));
            }
        }
        const std::size_t surnameCount = m_surname.size();
        bool echoed = false;
        // Compares each surname syllable with each given syllable, tones ignored, and charges 6 at
        // the first match only. An empty surname syllable never matches.
        for (std::size_t s = 0; s < surnameCount && s < said.size() && !echoed; ++s) {
            const std::string surnameSyllable = PlainSyllable(said[s].reading);
            for (std::size_t g = surnameCount; g < said.size() && !echoed; ++g) {
                if (!surnameSyllable.empty() && PlainSyllable(said[g].reading) == surnameSyllable) {
                    echoed = true;
                    points -= kSurnameSoundPenalty;
                    if (explained) {
                        parts.cons.push_back(FillText(qt::kSoundSurnameCon, {said[g].character, said[s].character}));
                    }
                }
            }
        }
        // The surname's last syllable and the given name's first begin alike (周臻, 李岚): a tongue twister.
        if (!echoed && surnameCount > 0 && surnameCount < said.size()) {
            const std::string surnameSyllable = PlainSyllable(said[surnameCount - 1].reading);
            const std::string_view initial = PinyinInitial(surnameSyllable);
            if (!initial.empty() && PinyinInitial(PlainSyllable(said[surnameCount].reading)) == initial) {
                points -= kSurnameInitialPenalty;
                if (explained) {
                    parts.cons.push_back(FillText(qt::kSoundSurnameInitialCon,
                                                  {said[surnameCount - 1].character, said[surnameCount].character}));
                }
            }
        }
        // Example: a third, fourth or neutral tone at the end costs 2. An empty sound list costs
        // nothing.
        if (!said.empty() && !IsLevelTone(said.back().tone)) {
            points -= kOblique;
        }
        parts.at(QualityAspect::Sound) = std::clamp(points, 0, Maximum(QualityAspect::Sound));
        if (explained) {
            GbkText toneList;
            for (std::size_t i = 0; i < tones.size(); ++i) {
                if (i > 0) {
                    toneList += qt::kToneSeparator;
                }
                toneList += ToneName(tones[i]);
            }
            toneList += qt::kToneEnd;
            parts.reason(QualityAspect::Sound) =
                FillText(qt::kSoundTones, {toneList}) + FillText(qt::kSoundVerdict, {SoundVerdictText(sound->verdict)});
            // The level-ending pro needs a level last tone and no sound deduction at all.
            if (!said.empty() && IsLevelTone(said.back().tone) && points == Maximum(QualityAspect::Sound)) {
                parts.pros.push_back(GbkText{qt::kSoundLevelEndPro});
            }
        }
    }
    // Pairing pros go first and the all-吉 numerology pro goes last. The element, meaning, writing
    // and sound pros stay between them in the order they were added.
    parts.pros.insert(parts.pros.begin(), pairingPros.begin(), pairingPros.end());
    if (numerologyAllGood) {
        parts.pros.push_back(GbkText{qt::kNumerologyAllGood});
    }
    return parts;
}

// Copies the parts in QualityAspect order; value is the plain sum of the eight points.
NameQuality QualityModel::evaluate(const NameCharacters& given, bool explained, const SoundCheck* sound) const {
    Parts parts = partsOf(given, explained, sound, true);
    NameQuality quality;
    for (std::size_t i = 0; i < kQualityAspectCount; ++i) {
        quality.parts[i].aspect = static_cast<QualityAspect>(i);
        quality.parts[i].points = parts.points[i];
        quality.parts[i].reason = std::move(parts.reasons[i]);
        quality.value += parts.points[i];
    }
    quality.pros = std::move(parts.pros);
    quality.cons = std::move(parts.cons);
    quality.exclusion = parts.exclusion;
    quality.gridPoints = parts.gridPoints;
    return quality;
}

// Gives the same points as evaluate except 音韵, which stays at its maximum, so the result is never
// below evaluate's value for the same name. No texts are built and the exclusion is dropped.
int QualityModel::valueBeforeSound(const NameCharacters& given) const {
    const Parts parts = partsOf(given, false, nullptr, false);
    int value = 0;
    for (const int points : parts.points) {
        value += points;
    }
    return value;
}

// Runs the full evaluation without texts and returns its value and exclusion.
int QualityModel::valueWithSound(const NameCharacters& given, int beforeSound, QualityExclusion& exclusion) const {
    const NameQuality quality = evaluate(given, false);
    (void)beforeSound;
    exclusion = quality.exclusion;
    return quality.value;
}

// Scores with no sex and no user-named elements, so no character leans to the other sex in this
// block.
std::vector<StyledLine> QualityBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName,
                                          const BirthMoment& moment) {
    std::vector<StyledLine> lines;
    lines.push_back({GbkText{qt::kHeading}, kReportMagenta});
    if (std::optional<StyledLine> refused = NotAnalysedLine(surname, givenName)) {
        lines.push_back(std::move(*refused));
        return lines;
    }
    const auto family = NameCharacters::from(surname);
    const auto given = NameCharacters::from(givenName);
    // Only surnames of one or two characters and given names of one to three are scored. Any other
    // shape leaves the block as the heading alone.
    if (family->empty() || family->size() > 2 || given->empty() || given->size() > 3) {
        return lines;
    }
    const QualityModel model(tables, ChartQualityContext(tables, moment, std::nullopt), *family);
    const NameQuality quality = model.evaluate(*given, true);
    lines.push_back({FillText(qt::kValueLine, {FromInteger(quality.value)}), kReportRed});
    lines.push_back({GbkText{qt::kNoSexNote}, kReportBlue});
    for (const QualityPart& part : quality.parts) {
        lines.push_back({FillText(qt::kPartLine, {QualityAspectName(part.aspect), FromInteger(part.points),
                                                  FromInteger(Maximum(part.aspect)), part.reason}),
                         kReportBlue});
    }
    lines.push_back({FillText(qt::kProsLine, {quality.pros.empty() ? GbkText{qt::kNone}
                                                                   : JoinTexts(quality.pros, qt::kListSeparator)}),
                     kReportBlue});
    lines.push_back({FillText(qt::kConsLine, {quality.cons.empty() ? GbkText{qt::kNone}
                                                                   : JoinTexts(quality.cons, qt::kListSeparator)}),
                     kReportRed});
    if (quality.exclusion == QualityExclusion::SoundUnsuitable) {
        lines.push_back({GbkText{qt::kNotRecommendedSound}, kReportRed});
    } else if (quality.exclusion == QualityExclusion::Doubled) {
        lines.push_back({GbkText{qt::kNotRecommendedDoubled}, kReportRed});
    }
    return lines;
}

// Starts with the value, then adds each aspect's name and points in aspect order, joined by the
// summary separator.
GbkText QualitySummary(const NameQuality& quality) {
    GbkText summary = FillText(qt::kSummary, {FromInteger(quality.value)});
    for (std::size_t i = 0; i < quality.parts.size(); ++i) {
        if (i > 0) {
            summary += qt::kSummarySeparator;
        }
        summary += FillText(qt::kSummaryPart,
                            {QualityAspectName(quality.parts[i].aspect), FromInteger(quality.parts[i].points)});
    }
    return summary;
}

} // namespace velmora::analysis
