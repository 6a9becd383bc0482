#include "generation/Candidate.h"

#include "analysis/FiveGrids.h"
#include "knowledge/Elements.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/RecordingSink.h"

#include <gtest/gtest.h>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

using test::RecordingSink;

RunInputs Inputs(const char* surname, std::vector<const char*> library, std::optional<const char*> fixedChar = {},
                 const char* missing = "") {
    RunInputs inputs;
    inputs.surname = G(surname);
    for (const char* entry : library)
        inputs.library.push_back(G(entry));
    if (fixedChar)
        inputs.fixedChar = G(*fixedChar);
    inputs.missing = G(missing);
    return inputs;
}

std::string Joined(const Candidate& candidate) {
    std::string joined;
    for (const GbkText& part : candidate.parts)
        joined += U(part);
    return joined;
}

TEST(FormCandidate, putsTheGenerationCharacterInItsPlace) {
    const struct {
        int length;
        const char* position;
        bool option;
        const char* given;
    } cases[] = {
        {2, "1", true, "德明"},   {2, "2", true, "明德"},   {2, "3", true, "明德"},   {2, "x", true, "明德"},
        {2, "1", false, "明明"},  {1, "1", true, "明"},     {3, "1", true, "德明明"}, {3, "2", true, "明德明"},
        {3, "3", true, "明明德"}, {3, "9", true, "明明德"}, {3, "", true, "明明德"},
    };
    const RunInputs inputs = Inputs("林", {"明"}, "德");
    std::mt19937_64 engine(1);
    for (const auto& c : cases) {
        CandidateSettings settings;
        settings.length = c.length;
        settings.position = G(c.position);
        settings.fixedCharOption = c.option;
        analysis::RunTraces traces;
        const Candidate candidate = FormCandidate(inputs, settings, engine, traces);
        EXPECT_EQ(Joined(candidate), c.given) << c.length << " " << c.position;
        EXPECT_EQ(U(candidate.fullName), std::string("林") + c.given);
    }
}

TEST(FormCandidate, ignoresTheOptionWhenTheRunStartedWithoutACharacter) {
    CandidateSettings settings;
    settings.fixedCharOption = true;
    settings.position = G("1");
    std::mt19937_64 engine(1);
    analysis::RunTraces traces;
    EXPECT_EQ(Joined(FormCandidate(Inputs("林", {"明"}), settings, engine, traces)), "明明");
}

TEST(FormCandidate, recordsTheLengthOfOneAndTwoCharacterNames) {
    const RunInputs inputs = Inputs("林", {"明"});
    std::mt19937_64 engine(1);
    analysis::RunTraces traces;
    CandidateSettings settings;
    for (const auto& [length, recorded] : {std::pair{1, 1}, {3, 1}, {2, 2}, {3, 2}}) {
        settings.length = length;
        FormCandidate(inputs, settings, engine, traces);
        EXPECT_EQ(traces.lastRunLength, recorded) << "after length " << length;
    }
}

TEST(FormCandidate, drawsEveryEntryOfTheLibrary) {
    const RunInputs inputs = Inputs("林", {"一", "二", "三", "四"});
    std::mt19937_64 engine(7);
    analysis::RunTraces traces;
    CandidateSettings settings;
    settings.length = 1;
    std::map<std::string, int> seen;
    for (int i = 0; i < 4000; ++i)
        seen[Joined(FormCandidate(inputs, settings, engine, traces))]++;
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [entry, count] : seen) {
        EXPECT_TRUE(count > 850 && count < 1150) << entry << " drawn " << count << " times of 4000";
    }
}

// 王小明 as a candidate scores 106 before adjustments when born 2019-03-10 (grids 7, 11, 9, 15; base 90); its date
// terms move that raw score: a birth in 1958-06-15 gives 81, 1975-06-15 98, 1977-06-15 100, 1980-05-15 104.
struct Born {
    int year, month, day;
};

int Score(const RunInputs& inputs, const std::vector<const char*>& parts, Born born, bool option = false) {
    Candidate candidate;
    candidate.fullName = inputs.surname;
    for (const char* part : parts) {
        candidate.parts.push_back(G(part));
        candidate.fullName += G(part);
    }
    CandidateSettings settings;
    settings.length = static_cast<int>(parts.size());
    settings.fixedCharOption = option;
    settings.birthYear = born.year;
    settings.birthMonth = born.month;
    settings.birthDay = born.day;
    return ScoreCandidate(Tables(), candidate, inputs, settings);
}

TEST(ScoreCandidate, scoresTheGridsOfTheNameAsFormed) {
    const auto grids = analysis::ComputeCandidateGrids(Tables(), G("王"), std::vector<GbkText>{G("小"), G("明")});
    EXPECT_EQ(analysis::NameScore(Tables(), grids, 2019, 3, 10), 106) << "the reference raw score";
    EXPECT_EQ(Score(Inputs("王", {"明"}, {}, "火  "), {"小", "明"}, {2019, 3, 10}), 99);
}

TEST(ScoreCandidate, addsTheGenerationCharacterBonusAboveEighty) {
    const RunInputs neitherMissing = Inputs("王", {"明"}, {}, "火  "); // neither 小 (金) nor 明 (水) supplies 火
    ASSERT_EQ(U(knowledge::CharacterElement(Tables(), G("小"))), "金");
    ASSERT_EQ(U(knowledge::CharacterElement(Tables(), G("明"))), "水");
    EXPECT_EQ(Score(neitherMissing, {"小", "明"}, {1958, 6, 15}), 81);
    EXPECT_EQ(Score(neitherMissing, {"小", "明"}, {1958, 6, 15}, true), 86);
    EXPECT_EQ(Score(neitherMissing, {"小", "明"}, {1957, 6, 15}, true), 80) << "80 gets no bonus";
    EXPECT_EQ(Score(neitherMissing, {"小", "明"}, {1975, 6, 15}, true), 99) << "98 + 5 capped at 100, then 99";
}

TEST(ScoreCandidate, adjustsByTheFirstMissingElement) {
    const struct {
        const char* missing;
        Born born;
        int shown;
    } twoCharacters[] = {
        // Nothing missing: 100 shows as 99, above 100 as 100
        {"", {1977, 6, 15}, 99},
        {"", {1980, 5, 15}, 100},
        {"", {1976, 6, 15}, 99},
        {"", {1958, 6, 15}, 81},
        // 水 missing: the last character 明 supplies it
        {"水  土  ", {1958, 6, 15}, 100},
        // 金 missing: only the first given character 小 supplies it, which ends at 99 whatever the score
        {"金  ", {1958, 6, 15}, 99},
        {"金  ", {1980, 5, 15}, 99},
        // 火 missing: neither supplies it; the score stays, at most 99
        {"火  ", {1975, 6, 15}, 98},
        {"火  ", {1980, 5, 15}, 99},
    };
    for (const auto& c : twoCharacters) {
        EXPECT_EQ(Score(Inputs("王", {"明"}, {}, c.missing), {"小", "明"}, c.born), c.shown)
            << "missing '" << c.missing << "' born " << c.born.year;
    }
    // One character: 王秀 born 1980-01-03 has the raw score 112 (all grids 吉 but 外格 2).
    EXPECT_EQ(Score(Inputs("王", {"秀"}, {}, "火  "), {"秀"}, {1980, 1, 3}), 100)
        << "capped at 100 like the report's score, not listed as 112";
    EXPECT_EQ(Score(Inputs("王", {"秀"}, {}, "金  "), {"秀"}, {1980, 1, 3}), 100) << "秀 supplies 金";
    EXPECT_EQ(Score(Inputs("王", {"秀"}, {}, ""), {"秀"}, {1980, 1, 3}), 100);
}

TEST(ListCandidate, listsANameOnceAndKeepsHighScorersAsCandidates) {
    RecordingSink sink;
    ListedNames listed;
    CandidateSettings settings; // threshold 75, candidate option on
    Candidate xiaoming{{G("小"), G("明")}, G("王小明")};
    Candidate xiaohua{{G("小"), G("华")}, G("王小华")};
    Candidate xiaojun{{G("小"), G("军")}, G("王小军")};
    EXPECT_TRUE(ListCandidate(xiaoming, 75, settings, listed, sink));
    EXPECT_FALSE(ListCandidate(xiaoming, 90, settings, listed, sink)) << "a repeat";
    EXPECT_TRUE(ListCandidate(xiaohua, 74, settings, listed, sink));
    settings.candidateOption = false;
    EXPECT_TRUE(ListCandidate(xiaojun, 99, settings, listed, sink));
    EXPECT_EQ(sink.results, (std::vector<std::string>{"王小明[75分]", "王小华[74分]", "王小军[99分]"}));
    EXPECT_EQ(sink.candidates, (std::vector<std::string>{"王小明[75分]"}));

    settings.candidateOption = true;
    settings.threshold = 0; // a threshold box holding no number
    Candidate low{{G("一")}, G("王一")};
    ListCandidate(low, -3, settings, listed, sink);
    EXPECT_EQ(sink.candidates.size(), 1u) << "-3 is below 0";

    // Each row carries what it lists, beside its text.
    ASSERT_EQ(sink.resultRows.size(), 4u);
    EXPECT_EQ(sink.resultRows[1].fullName, G("王小华"));
    EXPECT_EQ(sink.resultRows[1].givenName, G("小华"));
    EXPECT_EQ(sink.resultRows[1].score, 74);
}

TEST(ListedRow, aDoubleClickEvaluatesTheLastCharactersByTheLengthSetting) {
    const struct {
        const char* fullName;
        int length;
        const char* given;
    } cases[] = {
        {"王小明", 2, "小明"}, {"王小明", 1, "明"},     {"王小明华", 3, "小明华"}, {"欧阳明", 1, "明"},
        {"林明", 2, "林明"},   {"欧阳明华", 2, "明华"}, {"王明", 0, "明"},         {"王明", 7, "王明"},
    };
    for (const auto& c : cases) {
        const ListedRow row{G(c.fullName), GbkText{}, 92};
        EXPECT_EQ(U(EvaluatedGivenName(row, c.length)), c.given) << c.fullName << " " << c.length;
    }
    const ListedRow row{G("王小明"), G("小明"), 92};
    EXPECT_EQ(U(RowText(row)), "王小明[92分]");
    EXPECT_EQ(U(ListedScoreText(row)), "92分");
}

} // namespace
} // namespace velmora::generation
