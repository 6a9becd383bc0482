#include "generation/GenerationRun.h"

#include "analysis/BirthChart.h"
#include "analysis/SoundCheck.h"
#include "facilities/LibraryCipher.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/RecordingSink.h"
#include "tests/unit/generation/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

using test::RecordingSink;

// Settings a test can change between candidates.
class FixedSettings : public SettingsSource {
public:
    CandidateSettings current() const override { return settings; }
    CandidateSettings settings = [] {
        CandidateSettings s;
        s.birthYear = 2019;
        s.birthMonth = 5;
        s.birthDay = 5;
        return s;
    }();
};

class GenerationRunTest : public ::testing::Test {
protected:
    // Writes a boys' library of the given characters into the scratch folder.
    void writeLibrary(const std::vector<std::string>& characters, const char* file = "zm.fne") {
        std::string plain;
        for (const std::string& character : characters)
            plain += G(character).bytes() + "\r\n";
        folder.write(
            file,
            EncryptData(plain, LibraryPassphrase(std::string(file) == "zm.fne" ? Sex::Male : Sex::Female).bytes()));
    }

    StartRequest request() const {
        StartRequest r;
        r.surname = G("林");
        r.sex = Sex::Male;
        r.birth = {2019, 5, 5, 5};
        r.libraryFolders = {folder.path()};
        r.clock = 42;
        return r;
    }

    Result<std::unique_ptr<GenerationRun>> start(const StartRequest& r) {
        return GenerationRun::start(Tables(), r, traces, settings, sink);
    }

    // Steps until the run ends; returns how it ended.
    RunEnd runToEnd(GenerationRun& run) {
        for (;;) {
            if (const auto end = run.step().end)
                return *end;
        }
    }

    test::TempFolder folder;
    analysis::RunTraces traces;
    FixedSettings settings;
    RecordingSink sink;
};

TEST_F(GenerationRunTest, aSmallLibraryEndsAfter501RepeatsInARow) {
    writeLibrary({"明", "华", "军"});
    settings.settings.length = 1;
    auto run = start(request());
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(runToEnd(**run), RunEnd::Repeats);
    EXPECT_EQ(std::set<std::string>(sink.results.begin(), sink.results.end()).size(), 3u);
    EXPECT_EQ(sink.results.size(), 3u);
    EXPECT_GE((*run)->candidates(), 504);
    EXPECT_LT((*run)->candidates(), kMaxCandidates);
    EXPECT_EQ(traces.lastRunLength, 1);
}

TEST_F(GenerationRunTest, aLargeLibraryEndsAfter5000Candidates) {
    std::vector<std::string> characters;
    for (const char* c :
         {"一", "丁", "七", "万", "丈", "三", "上", "下", "不", "与", "丐", "丑", "专", "且", "丕", "世",
          "丘", "丙", "业", "丛", "东", "丝", "丞", "丢", "两", "严", "丧", "个", "丫", "中", "丰", "串",
          "临", "丸", "丹", "为", "主", "丽", "举", "乃", "久", "么", "义", "之", "乌", "乍", "乎", "乏"}) {
        characters.emplace_back(c);
    }
    writeLibrary(characters);
    auto run = start(request());
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(runToEnd(**run), RunEnd::Completed);
    EXPECT_EQ((*run)->candidates(), kMaxCandidates);
    EXPECT_EQ(std::set<std::string>(sink.results.begin(), sink.results.end()).size(), sink.results.size());
}

TEST_F(GenerationRunTest, stopListsExactlyOneMoreCandidate) {
    writeLibrary({"明", "华", "军", "伟", "杰", "超", "浩", "宇"});
    auto run = start(request());
    ASSERT_TRUE(run.ok());
    for (int i = 0; i < 10; ++i)
        ASSERT_FALSE((*run)->step().end);
    (*run)->requestStop();
    const StepOutcome last = (*run)->step();
    EXPECT_EQ(last.end, RunEnd::Stopped);
    EXPECT_EQ((*run)->candidates(), 11);
    EXPECT_TRUE((*run)->ended());
}

TEST_F(GenerationRunTest, startChecksComeInOrderAndChangeNothingWhenTheyFail) {
    writeLibrary({"明"});
    sink.results = {"林伟[90分]"};
    const struct {
        const char* what;
        std::function<void(StartRequest&)> change;
        const char* message;
    } cases[] = {
        {"no generation character and no surname",
         [](StartRequest& r) {
             r.fixedCharOption = true;
             r.surname = GbkText{};
         },
         "请填写固定字"},
        {"a generation character of two characters",
         [](StartRequest& r) {
             r.fixedCharOption = true;
             r.fixedChar = G("德明");
         },
         "辈分字请只填写一个汉字"},
        {"no surname", [](StartRequest& r) { r.surname = GbkText{}; }, "请填写姓氏"},
        {"an impossible date", [](StartRequest& r) { r.birth.day = 31, r.birth.month = 2; },
         "请填写正确的出生日期（1900年至2100年）"},
        {"an hour of 24", [](StartRequest& r) { r.birth.hour = 24; }, "请填写正确的出生日期（1900年至2100年）"},
        {"a year of 2101", [](StartRequest& r) { r.birth.year = 2101; }, "请填写正确的出生日期（1900年至2100年）"},
    };
    for (const auto& c : cases) {
        StartRequest r = request();
        c.change(r);
        const auto run = start(r);
        ASSERT_FALSE(run.ok()) << c.what;
        EXPECT_EQ(run.error().message, c.message) << c.what;
        EXPECT_EQ(sink.results.size(), 1u) << c.what << ": the result list is untouched";
    }
    EXPECT_TRUE(traces.fixedCharUsed) << "a rejected start with the option on still records it";
}

TEST_F(GenerationRunTest, aMissingLibraryFailsAfterClearingTheResults) {
    writeLibrary({"明"}, "zw.fne");
    sink.results = {"林伟[90分]"};
    const auto run = start(request());
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().message, "字库男不存在 无法生成");
    EXPECT_TRUE(sink.results.empty());
}

TEST_F(GenerationRunTest, aBlankSurnamePassesAndIsTrimmed) {
    writeLibrary({"明"});
    StartRequest r = request();
    r.surname = G(" 林 ");
    const auto run = start(r);
    ASSERT_TRUE(run.ok());
    EXPECT_EQ((*run)->inputs().surname, G("林"));
}

TEST_F(GenerationRunTest, aSecondRunEmptiesTheResultsButAddsToTheCandidates) {
    writeLibrary({"明"});
    settings.settings.length = 1;
    settings.settings.threshold = 0;
    for (int i = 0; i < 2; ++i) {
        auto run = start(request());
        ASSERT_TRUE(run.ok());
        runToEnd(**run);
        EXPECT_EQ(sink.results, std::vector<std::string>{sink.results.front()});
    }
    EXPECT_EQ(sink.candidates.size(), 2u);
    EXPECT_EQ(sink.candidates[0], sink.candidates[1]);
    EXPECT_EQ(sink.clears, 2);
}

TEST_F(GenerationRunTest, settingsChangedDuringARunCountFromTheNextCandidate) {
    writeLibrary({"明", "华", "军", "伟", "杰", "超", "浩", "宇"});
    auto run = start(request());
    ASSERT_TRUE(run.ok());
    for (int i = 0; i < 20; ++i)
        (*run)->step();
    settings.settings.length = 1;
    for (int i = 0; i < 20; ++i)
        (*run)->step();
    std::set<std::size_t> lengths;
    for (const std::string& row : sink.results)
        lengths.insert(row.find('['));
    EXPECT_EQ(lengths, (std::set<std::size_t>{6, 9})) << "林 plus one or two characters, three bytes each in UTF-8";
}

TEST_F(GenerationRunTest, theSameSeedDrawsTheSameNames) {
    writeLibrary({"明", "华", "军", "伟", "杰", "超", "浩", "宇"});
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 2; ++i) {
        auto run = start(request());
        ASSERT_TRUE(run.ok());
        EXPECT_EQ((*run)->seed(), 42u + 201955u);
        for (int j = 0; j < 30; ++j)
            (*run)->step();
        runs.push_back(sink.results);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The library mode is the plain run: the same steps as forming, scoring and listing by hand with the run's seed;
// the classics options of a request change nothing there.
TEST_F(GenerationRunTest, theLibraryModeIsTheCandidateStepsDrawnWithTheRunsSeed) {
    writeLibrary({"明", "华", "军", "伟", "杰", "超", "浩", "宇", "安", "宁"});
    settings.settings.threshold = 80;
    auto run = start(request());
    ASSERT_TRUE(run.ok());
    for (int i = 0; i < 300; ++i)
        (*run)->step();

    RunInputs inputs;
    inputs.surname = G("林");
    inputs.library = *LoadNameLibrary(Sex::Male, {folder.path()});
    inputs.missing = analysis::ComputeBirthChart(Tables(), *BirthMoment::make({2019, 5, 5, 5})).missing;
    std::mt19937_64 engine((*run)->seed());
    analysis::RunTraces byHandTraces;
    ListedNames listed;
    RecordingSink byHand;
    for (int i = 0; i < 300; ++i) {
        const Candidate candidate = FormCandidate(inputs, settings.settings, engine, byHandTraces);
        ListCandidate(candidate, ScoreCandidate(Tables(), candidate, inputs, settings.settings), settings.settings,
                      listed, byHand);
    }
    EXPECT_EQ(sink.results, byHand.results);
    EXPECT_EQ(sink.candidates, byHand.candidates);
    for (const ListedRow& row : sink.resultRows)
        EXPECT_FALSE(row.source) << U(row.fullName);

    StartRequest withBooks = request();
    withBooks.books = {G("诗经")};
    const std::vector<std::string> before = sink.results;
    auto again = start(withBooks);
    ASSERT_TRUE(again.ok());
    for (int i = 0; i < 300; ++i)
        (*again)->step();
    EXPECT_EQ(sink.results, before);
}

// The characters of a classics row's given name as its source marks them, in the sentence's order.
std::vector<std::string> MarkedCharacters(const ListedRow& row) {
    std::vector<std::string> marked;
    for (const std::size_t position : row.source->marks)
        marked.push_back(U(row.source->text.substr(2 * position, 2)));
    return marked;
}

std::vector<std::string> Characters(GbkView text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        characters.push_back(U(text.substr(i, 2)));
    return characters;
}

// No clause mark stands between the first and the last marked character: they are in one clause.
bool InOneClause(const ListedRow& row) {
    const std::set<std::string> clauseMarks{"，", "、", "：", "。", "！", "？", "；"};
    const auto& marks = row.source->marks;
    for (std::size_t p = marks.front(); p <= marks.back(); ++p)
        if (clauseMarks.contains(U(row.source->text.substr(2 * p, 2))))
            return false;
    return true;
}

StartRequest ClassicsRequest(StartRequest r, std::vector<GbkText> books) {
    r.source = NameSource::Classics;
    r.books = std::move(books);
    return r;
}

TEST_F(GenerationRunTest, everyClassicsNameStandsInOrderInOneClauseOfTheChosenBooks) {
    writeLibrary({"明", "华", "军"});
    for (const int length : {1, 2, 3}) {
        settings.settings.length = length;
        auto run = start(ClassicsRequest(request(), {G("诗经"), G("楚辞")}));
        ASSERT_TRUE(run.ok()) << run.error().message;
        for (int i = 0; i < 400; ++i)
            (*run)->step();
        ASSERT_GT(sink.resultRows.size(), 100u) << length;
        for (const ListedRow& row : sink.resultRows) {
            ASSERT_TRUE(row.source) << U(row.fullName);
            EXPECT_EQ(MarkedCharacters(row), Characters(row.givenName)) << U(row.fullName);
            EXPECT_TRUE(InOneClause(row)) << U(row.source->text);
            const std::string book = U(row.source->book);
            EXPECT_TRUE(book == "诗经" || book == "楚辞") << book;
            EXPECT_EQ(U(row.fullName), "林" + U(row.givenName));
        }
        EXPECT_EQ(traces.lastRunLength, length == 3 ? 2 : length) << "a three-character name leaves it as it was";
    }
}

TEST_F(GenerationRunTest, aClassicsNameTakesLibraryCharactersAndGoodCharactersOfItsSexButNoAvoidedOne) {
    writeLibrary({"明", "华", "军"});
    StartRequest r = ClassicsRequest(request(), {});
    r.sex = Sex::Male;
    r.avoidance.characters = {G("天")};
    r.avoidance.soundsOf = {G("子")}; // 子 zǐ: also 紫 姊 梓 …
    const knowledge::CharacterFacts& facts = Tables().facts();
    auto run = start(r);
    ASSERT_TRUE(run.ok()) << run.error().message;
    for (int i = 0; i < 2000; ++i)
        (*run)->step();
    std::set<std::string> drawn;
    for (const ListedRow& row : sink.resultRows)
        for (const std::string& c : Characters(row.givenName))
            drawn.insert(c);
    ASSERT_GT(drawn.size(), 200u);
    for (const std::string& c : drawn) {
        const GbkText character = G(c);
        const bool fromLibrary = c == "明" || c == "华" || c == "军";
        EXPECT_TRUE(fromLibrary ||
                    (facts.sentiment(character) == knowledge::Sentiment::Positive && facts.level(character) >= 1 &&
                     facts.level(character) <= 3 && facts.sexLean(character) != knowledge::SexLean::Female))
            << c;
        EXPECT_NE(c, "天");
        for (const GbkText& reading : Tables().pinyin().readings(character))
            EXPECT_NE(TonelessReading(reading), G("zi")) << c;
    }
}

TEST_F(GenerationRunTest, aClassicsRunKeepsTheGenerationCharacterInItsPlace) {
    writeLibrary({"明", "华", "军"});
    StartRequest r = ClassicsRequest(request(), {});
    r.fixedCharOption = true;
    r.fixedChar = G("德");
    settings.settings.fixedCharOption = true;
    const struct {
        int length;
        const char* position;
        std::size_t place;
    } cases[] = {{2, "1", 0}, {2, "2", 1}, {3, "1", 0}, {3, "2", 1}, {3, "3", 2}};
    for (const auto& c : cases) {
        settings.settings.length = c.length;
        settings.settings.position = G(c.position);
        auto run = start(r);
        ASSERT_TRUE(run.ok()) << run.error().message;
        for (int i = 0; i < 200; ++i)
            (*run)->step();
        ASSERT_FALSE(sink.resultRows.empty());
        for (const ListedRow& row : sink.resultRows) {
            const std::vector<std::string> given = Characters(row.givenName);
            ASSERT_EQ(given.size(), static_cast<std::size_t>(c.length));
            EXPECT_EQ(given[c.place], "德") << U(row.fullName) << " position " << c.position;
            ASSERT_TRUE(row.source);
            const std::vector<std::string> marked = MarkedCharacters(row);
            EXPECT_NE(std::find(marked.begin(), marked.end(), "德"), marked.end())
                << "the clause holds the generation character: " << U(row.source->text);
            std::vector<std::string> others = given;
            others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.place));
            std::vector<std::string> markedOthers = marked;
            markedOthers.erase(std::find(markedOthers.begin(), markedOthers.end(), "德"));
            EXPECT_EQ(markedOthers, others) << "the other characters in the clause's order";
        }
    }
}

TEST_F(GenerationRunTest, aClassicsRunRefusesBooksItLacksAndAGenerationCharacterNoClauseHolds) {
    writeLibrary({"明"});
    sink.results = {"林伟[90分]"};
    const auto unknown = start(ClassicsRequest(request(), {G("诗经"), G("红楼梦")}));
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().message.find("红楼梦"), std::string::npos) << unknown.error().message;
    EXPECT_NE(unknown.error().message.find("楚辞"), std::string::npos) << "names the books there are";
    EXPECT_EQ(sink.results.size(), 1u) << "refused before the list is cleared";

    StartRequest r = ClassicsRequest(request(), {G("中庸")});
    r.fixedCharOption = true;
    r.fixedChar = G("龘");
    const auto missing = start(r);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("龘"), std::string::npos) << missing.error().message;
    EXPECT_TRUE(sink.results.empty()) << "nothing listed, nothing run";
}

TEST_F(GenerationRunTest, aClassicsRunEndsAsALibraryRunDoes) {
    writeLibrary({"明"});
    settings.settings.length = 1;
    auto small = start(ClassicsRequest(request(), {G("中庸")}));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(runToEnd(**small), RunEnd::Repeats) << "one book's characters, one at a time, run out";
    EXPECT_LT((*small)->candidates(), kMaxCandidates);
    EXPECT_EQ(std::set<std::string>(sink.results.begin(), sink.results.end()).size(), sink.results.size());

    settings.settings.length = 2;
    auto large = start(ClassicsRequest(request(), {}));
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(runToEnd(**large), RunEnd::Completed);
    EXPECT_EQ((*large)->candidates(), kMaxCandidates);

    auto stopped = start(ClassicsRequest(request(), {}));
    ASSERT_TRUE(stopped.ok());
    (*stopped)->step();
    (*stopped)->requestStop();
    EXPECT_EQ((*stopped)->step().end, RunEnd::Stopped);
    EXPECT_EQ((*stopped)->candidates(), 2);
}

TEST_F(GenerationRunTest, theSoundFilterLeavesOutClassicsNamesJudgedUnsuitable) {
    writeLibrary({"明"});
    settings.settings.soundFilter = true;
    auto run = start(ClassicsRequest(request(), {}));
    ASSERT_TRUE(run.ok());
    int skipped = 0;
    for (int i = 0; i < 3000; ++i)
        skipped += (*run)->step().skipped ? 1 : 0;
    EXPECT_GT(skipped, 0) << "some drawn names sound unsuitable";
    for (const ListedRow& row : sink.resultRows)
        EXPECT_TRUE(analysis::SoundAcceptable(Tables(), G("林"), row.givenName)) << U(row.fullName);
}

TEST(SeedDigits, joinsTheDateWithoutLeadingZeros) {
    EXPECT_EQ(SeedDigits(2019, 3, 10), 2019310u);
    EXPECT_EQ(SeedDigits(0, 0, 0), 0u);
    EXPECT_EQ(SeedDigits(-1, 3, 10), 0u) << "no number";
}

TEST(BirthFields, boxesCountTextThatIsNoNumberAsZeroAndTheIsoFormIsExact) {
    EXPECT_EQ(BirthFieldsFromBoxes(GbkView{"2019"}, GbkView{"03"}, GbkView{"x"}, GbkView{""}),
              (BirthFields{2019, 3, 0, 0}));
    EXPECT_EQ(ParseBirthText("2019-03-10T05", true), (BirthFields{2019, 3, 10, 5}));
    EXPECT_EQ(ParseBirthText("2019-03-10", false), (BirthFields{2019, 3, 10, 0}));
    for (const char* malformed : {"2019-3-10T05", "2019-03-10", "2019/03/10T05", "2019-03-10T5", "", "2019-03-1aT05"}) {
        EXPECT_FALSE(ParseBirthText(malformed, true).has_value()) << malformed;
    }
    EXPECT_TRUE(ParseBirthText("2019-02-30T05", true).has_value()) << "the form only; BirthMoment checks the date";
}

} // namespace
} // namespace velmora::generation
