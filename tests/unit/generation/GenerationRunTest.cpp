#include "generation/GenerationRun.h"

#include "facilities/LibraryCipher.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/RecordingSink.h"
#include "tests/unit/generation/TempFolder.h"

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
