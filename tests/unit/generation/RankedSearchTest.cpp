/*
 * Checks RankNames, CountPassingNames, RankShare, ScoreCandidate and RankClassicsNames against a
 * reference written out in the test. Inputs builds RankInputs over kLibrary, and BruteForce forms
 * every name from the library's distinct characters. ScoreAndSort scores each name with
 * ScoreCandidate and RankShare, then sorts by score, then share, then bytes. Passes applies the
 * filters of FilterCases one name at a time. The search must return the passing names in that
 * order with the same score, explained total and share, across lengths, missing elements,
 * generation characters and list sizes. Further tests pin the formable counts, tie order, the
 * smallest-share rule and ScoreCandidate's agreement with ExplainCandidateScore.
 */
#include "generation/RankedSearch.h"

#include "analysis/BirthChart.h"
#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "generation/Candidate.h"
#include "generation/RankFilter.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

// Name characters of many stroke counts and all five elements, common and rare in boys' names; 俍 and 勍 are
// not in the boys' corpus at all, and 霸 after 王 sounds like an insult. 明 is listed twice and "a" and 明华 are
// no single characters: all three are passed over.
const char* const kLibrary[] = {"明", "华", "伟", "芳", "静", "强", "磊", "洋", "杰", "涛", "秀", "德",
                                "安", "光", "智", "宇", "睿", "翔", "俍", "勍", "霸", "明", "a",  "明华"};

RankInputs Inputs(int length, const char* missing, std::optional<const char*> fixedChar = {},
                  const char* position = "1", Sex sex = Sex::Male) {
    // Every case shares surname 王, one birth year, month and day and RankOrder::Score. All
    // kLibrary entries are copied unfiltered, so the search itself has to skip the duplicate and
    // the entries that are not single characters.
    RankInputs inputs;
    inputs.surname = G("王");
    inputs.sex = sex;
    inputs.length = length;
    if (fixedChar) {
        inputs.fixedChar = G(*fixedChar);
    }
    inputs.position = G(position);
    inputs.birthYear = 2019;
    inputs.birthMonth = 3;
    inputs.birthDay = 10;
    inputs.missing = G(missing);
    inputs.order = RankOrder::Score;
    for (const char* entry : kLibrary) {
        inputs.library.push_back(G(entry));
    }
    return inputs;
}

// The distinct single characters of the library, as the search reads them.
std::vector<GbkText> Characters() {
    std::vector<GbkText> characters;
    for (const char* entry : kLibrary) {
        const GbkText character = G(entry);
        // Only 2-byte GBK entries are kept, each once: of the 24 entries, the second 明, the 1-byte
        // "a" and the 4-byte 明华 drop out, leaving 21 characters.
        if (character.size() == 2 && std::find(characters.begin(), characters.end(), character) == characters.end()) {
            characters.push_back(character);
        }
    }
    return characters;
}

// One reference name: its characters, their joined text, its ScoreCandidate score and the product
// of its characters' RankShare.
struct Scored {
    std::vector<GbkText> parts;
    GbkText given;
    int score = 0;
    double share = 0.0;
};

// Names scored one by one, as a run scores them with ScoreCandidate, each once, sorted by the documented order.
std::vector<Scored> ScoreAndSort(const RankInputs& inputs, const std::vector<std::vector<GbkText>>& formed) {
    // The run and settings copy what the search reads from RankInputs; fixedCharOption is true
    // exactly when the inputs carry a generation character.
    RunInputs run;
    run.surname = inputs.surname;
    run.fixedChar = inputs.fixedChar;
    run.missing = inputs.missing;
    CandidateSettings settings;
    settings.length = inputs.length;
    settings.position = inputs.position;
    settings.fixedCharOption = inputs.fixedChar.has_value();
    settings.birthYear = inputs.birthYear;
    settings.birthMonth = inputs.birthMonth;
    settings.birthDay = inputs.birthDay;
    std::vector<Scored> names;
    std::set<std::string> seen;
    for (const std::vector<GbkText>& parts : formed) {
        Candidate candidate;
        candidate.parts = parts;
        candidate.fullName = inputs.surname;
        Scored name;
        for (const GbkText& part : parts) {
            candidate.fullName += part;
            name.given += part;
        }
        // A text already scored is skipped. BruteForce forms each fixed-place name once for every
        // value of that place's unused counter digit, and only the first copy is kept.
        if (!seen.insert(name.given.bytes()).second) {
            continue;
        }
        name.parts = parts;
        name.score = ScoreCandidate(Tables(), candidate, run, settings);
        // The share is the product of the per-character shares. For two characters a·b equals b·a,
        // so a name and its reversal tie on share and fall to the byte order.
        name.share = RankShare(Tables(), inputs.sex, parts[0]);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            name.share *= RankShare(Tables(), inputs.sex, parts[i]);
        }
        names.push_back(std::move(name));
    }
    // Higher score first, then higher share, then the smaller byte string. Given texts are unique
    // after the skip above, so the last key makes the order total.
    std::sort(names.begin(), names.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        if (a.share != b.share) {
            return a.share > b.share;
        }
        return a.given.bytes() < b.given.bytes();
    });
    return names;
}

// Every name the library forms, one by one: the library's characters in every place but the generation
// character's.
std::vector<Scored> BruteForce(const RankInputs& inputs) {
    const std::vector<GbkText> characters = Characters();
    const auto place = inputs.fixedChar ? FixedCharPlace(inputs.length, inputs.position) : std::nullopt;
    std::vector<std::vector<GbkText>> formed;
    // index works as an odometer in base n = Characters().size(), one digit per place.
    std::vector<std::size_t> index(static_cast<std::size_t>(inputs.length), 0);
    for (;;) {
        std::vector<GbkText> parts;
        for (std::size_t i = 0; i < index.size(); ++i) {
            // place is empty without a generation character, and an empty optional never equals i,
            // so every place then takes a library character.
            parts.push_back(place == i ? *inputs.fixedChar : characters[index[i]]);
        }
        formed.push_back(std::move(parts));
        // Carry from the last digit. With n = 21 and length 2, [0, 20] becomes [1, 0] with i = 1.
        // From [20, 20] both digits wrap to 0 and i reaches 0, which ends the loop after n²
        // tuples.
        std::size_t i = index.size();
        while (i > 0 && ++index[i - 1] == characters.size()) {
            index[--i] = 0;
        }
        if (i == 0) {
            break;
        }
    }
    return ScoreAndSort(inputs, formed);
}

std::string Lower(std::string text) {
    // Only ASCII A–Z are folded; other bytes, including multibyte UTF-8, pass through unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool Contains(GbkView text, const std::string& word) {
    // The match is case-insensitive on substrings of the UTF-8 text, so "WISE" matches an English
    // gloss written in lower case.
    return Lower(U(text)).find(Lower(word)) != std::string::npos;
}

// The filters written out name by name, independently of the search.
bool Passes(const RankInputs& inputs, const RankFilters& filters, const Scored& name) {
    // The generation character counts toward strokes and the missing-element check, but the
    // favoured, level and meaning checks skip it.
    const auto place = inputs.fixedChar ? FixedCharPlace(inputs.length, inputs.position) : std::nullopt;
    const knowledge::CharacterFacts& facts = Tables().facts();
    if (filters.minScore && name.score < *filters.minScore) {
        return false;
    }
    int strokes = 0;
    // With no meaning words the meaning check passes at once; otherwise one word found in one
    // character's meaning or English gloss is enough.
    bool meaning = filters.meaningWords.empty();
    // With no missing element the supply check passes at once; otherwise only the first two bytes
    // of missing, its first element, are tested.
    bool supplies = inputs.missing.empty();
    bool favoured = !filters.favoured; // one drawn character of the list is enough
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        const GbkText& character = name.parts[i];
        strokes += knowledge::TraditionalStrokes(Tables(), character);
        supplies =
            supplies || analysis::SuppliesMissingElement(Tables(), character, inputs.missing.view().substr(0, 2));
        if (place == i) {
            continue;
        }
        favoured = favoured ||
                   std::find(filters.favoured->begin(), filters.favoured->end(), character) != filters.favoured->end();
        if (filters.levels12 && facts.level(character) != 1 && facts.level(character) != 2) {
            return false;
        }
        for (const GbkText& word : filters.meaningWords) {
            meaning =
                meaning || Contains(facts.meaning(character), U(word)) || Contains(facts.english(character), U(word));
        }
    }
    if (!meaning || !favoured || (filters.maxStrokes && strokes > *filters.maxStrokes) ||
        (filters.suppliesMissing && !supplies)) {
        return false;
    }
    if (filters.withSource && !analysis::HasSource(Tables(), name.given)) {
        return false;
    }
    // The verdict is taken on the whole given name after the surname, with the sound options for
    // the requested sex.
    const analysis::SoundVerdict verdict = analysis::SoundVerdictOf(Tables(), inputs.surname, name.given,
                                                                    analysis::NameSoundOptions(Tables(), inputs.sex));
    if (filters.sound == SoundFilter::NotUnsuitable && verdict == analysis::SoundVerdict::Unsuitable) {
        return false;
    }
    return filters.sound != SoundFilter::GoodOnly || verdict == analysis::SoundVerdict::Good;
}

struct NamedFilters {
    const char* label;
    RankFilters filters;
};

// Each case sets one filter alone after resetting f, except "sound good", which reuses "sound ok"
// with only the sound level changed, and "several", which combines five filters.
std::vector<NamedFilters> FilterCases() {
    std::vector<NamedFilters> cases;
    cases.push_back({"none", {}});
    RankFilters f;
    f.minScore = 95;
    cases.push_back({"min score", f});
    f = {};
    // 俍 is in the list although it lies outside the boys' corpus, so favouring works for a
    // character of the smallest share.
    f.favoured = std::vector<GbkText>{G("明"), G("华"), G("睿"), G("俍"), G("翔")};
    cases.push_back({"favoured", f});
    f = {};
    f.sound = SoundFilter::NotUnsuitable;
    cases.push_back({"sound ok", f});
    f.sound = SoundFilter::GoodOnly;
    cases.push_back({"sound good", f});
    f = {};
    f.withSource = true;
    cases.push_back({"source", f});
    f = {};
    f.levels12 = true;
    cases.push_back({"levels", f});
    f = {};
    f.suppliesMissing = true;
    cases.push_back({"supplies", f});
    f = {};
    // A Chinese character and an upper-case English word together exercise both Contains calls and
    // their case folding.
    f.meaningWords = {G("光"), G("WISE")};
    cases.push_back({"meaning", f});
    f = {};
    f.maxStrokes = 18;
    cases.push_back({"strokes", f});
    f = {};
    f.minScore = 90;
    f.sound = SoundFilter::NotUnsuitable;
    f.levels12 = true;
    f.maxStrokes = 30;
    f.meaningWords = {G("安"), G("light")};
    cases.push_back({"several", f});
    return cases;
}

// The search's names are the expected ones, in the same order, with the same scores.
void ExpectNames(const RankOutcome& outcome, const std::vector<const Scored*>& expected, std::size_t top,
                 const std::string& label) {
    // The search must return min(top, passing) names. Score, explained total and share are
    // compared exactly, because the reference computes them through the same calls.
    const std::size_t count = std::min(top, expected.size());
    ASSERT_EQ(outcome.names.size(), count) << label << ", top " << top;
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(U(outcome.names[i].given), U(expected[i]->given)) << label << " at " << i;
        EXPECT_EQ(outcome.names[i].score, expected[i]->score) << label;
        EXPECT_EQ(outcome.names[i].explained->total, expected[i]->score) << label;
        EXPECT_EQ(outcome.names[i].share, expected[i]->share) << label;
    }
}

TEST(RankNames, equalsScoringAndSortingEveryNameOneByOne) {
    const struct {
        int length;
        const char* missing;
        std::optional<const char*> fixedChar;
        const char* position;
        Sex sex;
    } inputsCases[] = {
        {1, "", {}, "1", Sex::Male},       {1, "金  ", {}, "1", Sex::Male},       {2, "", {}, "1", Sex::Male},
        {2, "水  ", {}, "1", Sex::Female}, {2, "火  土  ", "德", "1", Sex::Male}, {2, "金  ", "德", "2", Sex::Male},
        {3, "", {}, "1", Sex::Male},       {3, "木  ", {}, "1", Sex::Female},     {3, "水  ", "德", "2", Sex::Male},
        {1, "火  ", "德", "1", Sex::Male},
    };
    // Each input case is checked under every filter case and under two list sizes.
    for (const auto& c : inputsCases) {
        const RankInputs inputs = Inputs(c.length, c.missing, c.fixedChar, c.position, c.sex);
        const std::vector<Scored> all = BruteForce(inputs);
        for (const NamedFilters& named : FilterCases()) {
            std::vector<const Scored*> expected;
            for (const Scored& name : all) {
                if (Passes(inputs, named.filters, name)) {
                    expected.push_back(&name);
                }
            }
            const std::string label = std::string(named.label) + ", length " + std::to_string(c.length) +
                                      ", missing '" + c.missing + "'" + (c.fixedChar ? ", fixed" : "");
            // top 7 checks a cut list. all.size() + 1 exceeds any passing count, so the whole
            // passing list must come back.
            for (const std::size_t top : {std::size_t{7}, all.size() + 1}) {
                const RankOutcome outcome = RankNames(Tables(), inputs, named.filters, top);
                ExpectNames(outcome, expected, top, label);
                // The search may examine fewer names than the reference forms, but never more.
                EXPECT_LE(outcome.examined, all.size()) << label;
            }
        }
    }
}

TEST(CountPassingNames, countsTheNamesEveryFilterLetsThrough) {
    for (const int length : {1, 2, 3}) {
        // Only the length-3 case carries a generation character, 德 in position "2".
        const RankInputs inputs =
            Inputs(length, "水  ", length == 3 ? std::optional<const char*>("德") : std::nullopt, "2");
        const std::vector<Scored> all = BruteForce(inputs);
        for (const NamedFilters& named : FilterCases()) {
            const auto expected = std::count_if(
                all.begin(), all.end(), [&](const Scored& name) { return Passes(inputs, named.filters, name); });
            const PassingCount counted = CountPassingNames(Tables(), inputs, named.filters);
            // These inputs are small enough that the count must be exact, not estimated.
            EXPECT_TRUE(counted.exact) << named.label;
            EXPECT_EQ(counted.names, static_cast<std::uint64_t>(expected)) << named.label << ", length " << length;
        }
    }
}

TEST(RankNames, everyFilterLeavesSomeNamesOutAndKeepsOthers) {
    const RankInputs inputs = Inputs(2, "水  ");
    // Unfiltered, every ordered pair is listed: 21 × 21 = 441.
    const std::size_t everything = RankNames(Tables(), inputs, {}, 100000).names.size();
    EXPECT_EQ(everything, Characters().size() * Characters().size());
    // Each filter must drop some names and keep some for these inputs, so no case passes for being
    // empty or for being a no-op.
    for (const NamedFilters& named : FilterCases()) {
        if (std::string(named.label) == "none") {
            continue;
        }
        const std::size_t kept = RankNames(Tables(), inputs, named.filters, 100000).names.size();
        EXPECT_GT(kept, 0u) << named.label;
        EXPECT_LT(kept, everything) << named.label;
    }
}

TEST(RankNames, ordersByScoreThenShareThenCode) {
    const RankOutcome outcome = RankNames(Tables(), Inputs(3, "金  "), {}, 100000);
    // A top of 100000 exceeds the 9261 names of length 3, so the whole formable list comes back.
    ASSERT_EQ(outcome.names.size(), outcome.formable);
    std::size_t shareTies = 0;
    for (std::size_t i = 1; i < outcome.names.size(); ++i) {
        const RankedName& a = outcome.names[i - 1];
        const RankedName& b = outcome.names[i];
        ASSERT_GE(a.score, b.score);
        if (a.score == b.score) {
            ASSERT_GE(a.share, b.share);
            if (a.share == b.share) {
                ++shareTies;
                ASSERT_LT(a.given.bytes(), b.given.bytes()) << U(a.given) << " " << U(b.given);
            }
        }
    }
    // At least one tie must reach the byte order, which confirms that key is applied.
    EXPECT_GT(shareTies, 0u) << "names of the same characters in another order tie on their share";
}

TEST(RankNames, aCharacterOutsideTheCorpusCountsAsTheSmallestShare) {
    // RankShare replaces a zero corpus share with the smallest male share. 俍 has zero, so it gets
    // that value, and so does 勍; shares found in the corpus are returned per sex unchanged.
    const double smallest = Tables().facts().smallestMaleShare();
    ASSERT_GT(smallest, 0.0);
    ASSERT_EQ(Tables().facts().maleShare(G("俍")), 0.0);
    EXPECT_EQ(RankShare(Tables(), Sex::Male, G("俍")), smallest);
    EXPECT_EQ(RankShare(Tables(), Sex::Male, G("勍")), smallest);
    EXPECT_EQ(RankShare(Tables(), Sex::Male, G("明")), Tables().facts().maleShare(G("明")));
    EXPECT_EQ(RankShare(Tables(), Sex::Female, G("明")), Tables().facts().femaleShare(G("明")));
    for (const GbkText& character : Characters()) {
        EXPECT_GE(RankShare(Tables(), Sex::Male, character), smallest) << U(character);
    }
}

TEST(RankNames, theExplainedScoreIsTheListedScore) {
    const RankInputs inputs = Inputs(2, "火  ", "德", "2");
    // Position "2" should put 德 at index 1; the explanation is retaken with missing "火", the
    // option on and the birth fields of Inputs.
    for (const RankedName& name : RankNames(Tables(), inputs, {}, 50).names) {
        const std::vector<GbkText> parts = SplitCharacters(name.given);
        const analysis::ScoreParts again =
            analysis::ExplainCandidateScore(Tables(), inputs.surname, parts, G("火"), true, 2019, 3, 10);
        EXPECT_EQ(again.total, name.score) << U(name.given);
        EXPECT_EQ(again.elementRule, name.explained->elementRule) << U(name.given);
        EXPECT_EQ(again.elementChange, name.explained->elementChange) << U(name.given);
        EXPECT_EQ(again.nameScore, name.explained->nameScore) << U(name.given);
        EXPECT_EQ(U(parts[1]), "德");
    }
}

TEST(RankNames, countsTheNamesTheInputsCanForm) {
    // With n = 21: 9261 free names of length 3; 441 when 德 takes the third place; n for length 1
    // with 德.
    const std::size_t n = Characters().size();
    EXPECT_EQ(RankNames(Tables(), Inputs(3, ""), {}, 1).formable, n * n * n);
    EXPECT_EQ(RankNames(Tables(), Inputs(3, "", "德", "3"), {}, 1).formable, n * n);
    EXPECT_EQ(RankNames(Tables(), Inputs(1, "", "德"), {}, 1).formable, n);
    // A top of 0 gives an empty list, and so does a two-character generation text.
    EXPECT_TRUE(RankNames(Tables(), Inputs(2, ""), {}, 0).names.empty());
    EXPECT_TRUE(RankNames(Tables(), Inputs(2, "", "德明"), {}, 10).names.empty()) << "no place for two characters";
}

// ScoreCandidate must equal nameScore + fixedCharBonus + fixedCharCap + elementChange. elementRule
// is not part of the sum, and only the first two bytes of missing are passed.
TEST(ScoreCandidate, isTheTotalOfItsExplainedParts) {
    // Every element rule, with and without the generation-character option.
    const struct {
        std::vector<const char*> parts;
        const char* missing;
        bool option;
        int year, month, day;
    } cases[] = {
        {{"小", "明"}, "", false, 1980, 5, 15},     {{"小", "明"}, "", false, 1977, 6, 15},
        {{"小", "明"}, "水  ", false, 1958, 6, 15}, {{"小", "明"}, "金  ", false, 1980, 5, 15},
        {{"小", "明"}, "火  ", false, 1980, 5, 15}, {{"秀"}, "火  ", false, 1980, 1, 3},
        {{"秀"}, "金  ", true, 1958, 6, 15},        {{"小", "明", "华"}, "水  ", true, 1975, 6, 15},
        {{"小", "明"}, "", true, 1975, 6, 15},      {{"小", "华", "明"}, "金  ", false, 2031, 1, 1},
    };
    for (const auto& c : cases) {
        RunInputs run;
        run.surname = G("王");
        run.missing = G(c.missing);
        Candidate candidate;
        candidate.fullName = run.surname;
        for (const char* part : c.parts) {
            candidate.parts.push_back(G(part));
            candidate.fullName += G(part);
        }
        CandidateSettings settings;
        settings.length = static_cast<int>(c.parts.size());
        settings.fixedCharOption = c.option;
        settings.birthYear = c.year;
        settings.birthMonth = c.month;
        settings.birthDay = c.day;
        const analysis::ScoreParts parts = analysis::ExplainCandidateScore(
            Tables(), run.surname, candidate.parts, run.missing.view().substr(0, 2), c.option, c.year, c.month, c.day);
        EXPECT_EQ(parts.nameScore + parts.fixedCharBonus + parts.fixedCharCap + parts.elementChange,
                  ScoreCandidate(Tables(), candidate, run, settings))
            << U(candidate.fullName) << " missing '" << c.missing << "'";
    }
}

// The classics source: the names a draw from the classics can give, with the library's characters eligible.
TEST(RankClassicsNames, equalsScoringAndSortingEveryDrawableNameOneByOne) {
    const std::vector<GbkText> characters = Characters();
    // A character may be drawn only if it is one of the library's distinct single characters.
    const auto eligible = [&](GbkView character) {
        return std::find(characters.begin(), characters.end(), GbkText{character}) != characters.end();
    };
    const struct {
        int length;
        const char* missing;
        std::optional<const char*> fixedChar;
        const char* position;
    } inputsCases[] = {
        {1, "金  ", {}, "1"}, {2, "", {}, "1"}, {2, "水  ", "德", "1"}, {3, "火  ", {}, "1"}, {3, "木  ", "德", "2"},
    };
    for (const auto& c : inputsCases) {
        RankInputs inputs = Inputs(c.length, c.missing, c.fixedChar, c.position);
        inputs.library.clear(); // not read
        auto draw = ClassicsDraw::Make(Tables().classics(), {}, eligible, inputs.fixedChar);
        ASSERT_TRUE(draw) << draw.error().message;
        // forEachName takes the place index, or 0 when there is no generation character.
        const auto place = inputs.fixedChar ? FixedCharPlace(c.length, inputs.position) : std::nullopt;
        std::vector<std::vector<GbkText>> formed;
        draw->forEachName(c.length, place ? static_cast<int>(*place) : 0,
                          [&](const ClassicsName& name) { formed.push_back(name.parts); });
        // Drawn names go through the same dedupe, scoring and sort as the brute-force names.
        const std::vector<Scored> all = ScoreAndSort(inputs, formed);
        ASSERT_FALSE(all.empty()) << c.length;
        for (const NamedFilters& named : FilterCases()) {
            std::vector<const Scored*> expected;
            for (const Scored& name : all) {
                if (Passes(inputs, named.filters, name)) {
                    expected.push_back(&name);
                }
            }
            const std::string label = std::string(named.label) + ", length " + std::to_string(c.length);
            for (const std::size_t top : {std::size_t{5}, all.size()}) {
                const RankOutcome outcome = RankClassicsNames(Tables(), inputs, *draw, named.filters, top);
                // formable must equal the number of distinct drawable names, whatever the top.
                EXPECT_EQ(outcome.formable, all.size()) << label;
                ExpectNames(outcome, expected, top, label);
            }
        }
    }
}

} // namespace
} // namespace velmora::generation
