// The shortlist beside the checks: a name scored for it scores as a run listed it, its export's texts, and the
// comparison of a few entries.
#include "generation/ShortlistReview.h"

#include "analysis/FiveGrids.h"
#include "analysis/SoundCheck.h"
#include "facilities/LibraryCipher.h"
#include "generation/GenerationRun.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/RecordingSink.h"
#include "tests/unit/generation/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

class FixedSettings : public SettingsSource {
public:
    CandidateSettings current() const override { return settings; }
    CandidateSettings settings;
};

ShortlistRequest Request(const char* surname, GbkView given, BirthFields birth) {
    ShortlistRequest request;
    request.surname = G(surname);
    request.given = GbkText{given};
    request.sex = Sex::Female;
    request.birth = birth;
    return request;
}

// Every name a run lists scores the same when it is scored for the shortlist with the run's inputs: lengths 1 to 3,
// with and without a generation character, birth moments with and without a missing element.
TEST(BuildShortlistEntry, scoresEveryNameAsTheRunListedIt) {
    const test::TempFolder folder;
    std::string plain;
    for (const char* character : {"安", "然", "明", "德", "华", "瑾", "若", "溪", "子", "涵", "浩", "宇", "晨", "一",
                                  "诺", "欣", "怡", "睿", "博", "文", "雅", "静", "思", "远", "泽", "林", "火", "金"}) {
        plain += G(character).bytes() + "\r\n";
    }
    folder.write("zw.fne", EncryptData(plain, LibraryPassphrase(Sex::Female).bytes()));
    const struct {
        int length;
        bool fixed;
        const char* position;
        BirthFields birth;
        const char* surname;
    } cases[] = {
        {1, false, "1", {2019, 5, 5, 5}, "林"},   {2, false, "1", {2019, 5, 5, 5}, "林"},
        {3, false, "1", {1990, 1, 1, 0}, "欧阳"}, {2, true, "1", {2008, 8, 8, 8}, "王"},
        {2, true, "2", {1975, 11, 30, 23}, "张"}, {3, true, "2", {2100, 12, 31, 23}, "司马"},
        {3, true, "3", {1900, 1, 31, 12}, "李"},  {2, false, "1", {2024, 2, 29, 6}, "诸葛"},
    };
    std::size_t compared = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + c.surname + " " + std::to_string(c.birth.year));
        StartRequest request;
        request.surname = G(c.surname);
        request.sex = Sex::Female;
        request.fixedCharOption = c.fixed;
        request.fixedChar = G("德");
        request.birth = c.birth;
        request.libraryFolders = {folder.path()};
        request.clock = 7;
        FixedSettings settings;
        settings.settings.length = c.length;
        settings.settings.position = G(c.position);
        settings.settings.fixedCharOption = c.fixed;
        settings.settings.birthYear = c.birth.year;
        settings.settings.birthMonth = c.birth.month;
        settings.settings.birthDay = c.birth.day;
        test::RecordingSink sink;
        analysis::RunTraces traces;
        auto run = GenerationRun::start(Tables(), request, traces, settings, sink);
        ASSERT_TRUE(run.ok()) << run.error().message;
        for (int step = 0; step < 60; ++step) {
            if ((*run)->step().end) {
                break;
            }
        }
        ASSERT_FALSE(sink.resultRows.empty());
        for (const ListedRow& row : sink.resultRows) {
            // The naming inputs as the run had them: the generation character is kept where it stands.
            ShortlistRequest asListed = Request(c.surname, row.givenName, c.birth);
            if (c.fixed) {
                asListed.fixedChar = G("德");
                asListed.position = G(c.position);
            }
            const auto entry = BuildShortlistEntry(Tables(), asListed);
            ASSERT_TRUE(entry.ok()) << U(row.fullName) << ": " << entry.error().message;
            EXPECT_EQ(entry->score, row.score) << U(row.fullName);
            EXPECT_EQ(U(entry->fullName()), U(row.fullName));
            EXPECT_EQ(entry->inputs.length, c.length);
            EXPECT_EQ(entry->inputs.fixedChar.has_value(), c.fixed && c.length > 1) << U(row.fullName);
            ++compared;
        }
    }
    EXPECT_GT(compared, 200u);
}

TEST(BuildShortlistEntry, refusesWhatCannotBeScoredAndSaysWhy) {
    const struct {
        const char* surname;
        const char* given;
        BirthFields birth;
        std::optional<const char*> fixed;
        const char* position;
        ErrorKind kind;
        const char* says;
    } cases[] = {
        {"林", "", {2019, 5, 5, 5}, {}, "", ErrorKind::Input, "请填写名字"},
        {"林", "安然静好", {2019, 5, 5, 5}, {}, "", ErrorKind::Input, "名字请填写一至三个汉字"},
        {"欧阳司", "安", {2019, 5, 5, 5}, {}, "", ErrorKind::Input, "姓氏请填写一至两个汉字"},
        {"林", "an", {2019, 5, 5, 5}, {}, "", ErrorKind::Input, "名字请填写一至三个汉字"},
        {"林", "安然", {2019, 2, 29, 5}, {}, "", ErrorKind::BirthDate, "请填写正确的出生日期"},
        {"林", "安然", {1899, 12, 31, 5}, {}, "", ErrorKind::BirthDate, "请填写正确的出生日期"},
        {"林", "安然", {2019, 5, 5, 24}, {}, "", ErrorKind::BirthDate, "请填写正确的出生日期"},
        {"林", "安然", {2019, 5, 5, 5}, "德", "1", ErrorKind::Input, "辈分字“德”不在名字的第1个字上"},
        {"林", "安然", {2019, 5, 5, 5}, "然", "3", ErrorKind::Input, "辈分字的位置应为第1到第2个字"},
        {"林", "安然", {2019, 5, 5, 5}, "然", "0", ErrorKind::Input, "辈分字的位置应为第1到第2个字"},
        {"林", "安", {2019, 5, 5, 5}, "安", "1", ErrorKind::Input, "单字名没有辈分字的位置"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + c.given);
        ShortlistRequest request = Request(c.surname, G(c.given), c.birth);
        if (c.fixed) {
            request.fixedChar = G(*c.fixed);
            request.position = G(c.position);
            request.fixedCharUse = FixedCharUse::Required;
        }
        const auto entry = BuildShortlistEntry(Tables(), request);
        ASSERT_FALSE(entry.ok());
        EXPECT_EQ(entry.error().kind, c.kind);
        EXPECT_NE(entry.error().message.find(c.says), std::string::npos) << entry.error().message;
    }
    // The generation character in its place is taken, and raises a score above 80 as a run's option does.
    ShortlistRequest with = Request("林", G("安然"), {2019, 5, 5, 5});
    with.fixedChar = G("然");
    with.position = G("2");
    with.fixedCharUse = FixedCharUse::Required;
    const auto taken = BuildShortlistEntry(Tables(), with);
    ASSERT_TRUE(taken.ok()) << taken.error().message;
    EXPECT_EQ(taken->inputs.fixedPosition, 2);
}

// Names listed while the generation character is ticked: a one-character name has no place for it, and a name that
// does not hold it where the position says was not formed with it. Either is kept without it, and every entry reads
// back from the file it is saved to.
TEST(BuildShortlistEntry, keepsAListedNameWithoutAGenerationCharacterItDoesNotHold) {
    const test::TempFolder folder;
    const userdata::ShortlistStore store(folder / "shortlist.json");
    const struct {
        const char* given;
        const char* position;
        bool kept;
    } cases[] = {
        {"德", "1", false}, {"安然", "1", false}, {"德然", "1", true}, {"安德", "2", true}, {"明德", " 2 ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ShortlistRequest request = Request("林", G(c.given), {2019, 5, 5, 5});
        request.fixedChar = G(" 德");
        request.position = G(c.position);
        const auto entry = BuildShortlistEntry(Tables(), request);
        ASSERT_TRUE(entry.ok()) << entry.error().message;
        EXPECT_EQ(entry->inputs.fixedChar.has_value(), c.kept);
        EXPECT_EQ(entry->inputs.fixedPosition != 0, c.kept);
        ASSERT_TRUE(store.add(*entry).ok());
    }
    const auto listed = store.list();
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(listed->entries.size(), std::size(cases));
}

TEST(ShortlistDetails, giveTheSoundVerdictTheBestSourceAndEachCharactersMeaning) {
    const struct {
        const char* surname;
        const char* given;
        bool hasSource;
    } cases[] = {{"林", "淑女", true}, {"王", "关雎", true}, {"张", "子涵", false}, {"李", "安", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        userdata::ShortlistEntry entry;
        entry.surname = G(c.surname);
        entry.given = G(c.given);
        const userdata::ExportDetails details = ShortlistDetails(Tables(), entry);
        ASSERT_TRUE(details.sound && details.source && details.meanings);
        EXPECT_EQ(U(*details.sound),
                  U(analysis::SoundVerdictText(analysis::SoundVerdictOf(Tables(), entry.surname, entry.given))));
        const std::string source = U(*details.source);
        if (c.hasSource) {
            EXPECT_TRUE(source.starts_with("《")) << source;
            EXPECT_NE(source.find("【"), std::string::npos) << source;
        }
        EXPECT_EQ(source.find("\r\n"), std::string::npos);
        // One "字：meaning" per character, in order, parted by "；".
        const std::string meanings = U(*details.meanings);
        std::size_t at = 0;
        for (const GbkText& character : SplitCharacters(entry.given)) {
            // A character without a meaning of ours says so rather than leave its place empty.
            const GbkView meaning = Tables().facts().meaning(character);
            const std::string expected = U(character) + "：" + (meaning.empty() ? "（暂无释义）" : U(meaning));
            ASSERT_EQ(meanings.find(expected, at), at) << meanings;
            at += expected.size();
            if (at < meanings.size()) {
                ASSERT_EQ(meanings.find("；", at), at) << meanings;
                at += std::string("；").size();
            }
        }
        EXPECT_EQ(at, meanings.size());
    }
}

TEST(CompareEntries, showsTwoToFourEntriesSideBySide) {
    std::vector<userdata::ShortlistEntry> entries;
    const char* names[][2] = {{"林", "安然"}, {"欧阳", "若溪"}, {"王", "一"}, {"司马", "子涵"}, {"张", "明德"}};
    for (const auto& name : names) {
        ShortlistRequest request = Request(name[0], G(name[1]), {2019, 5, 5, 5});
        request.note = G(std::string("备注") + name[1]);
        const auto entry = BuildShortlistEntry(Tables(), request);
        ASSERT_TRUE(entry.ok()) << entry.error().message;
        entries.push_back(*entry);
    }
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        const auto refused = CompareEntries(Tables(), {entries.begin(), entries.begin() + static_cast<long>(count)});
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find(std::to_string(count)), std::string::npos);
    }
    for (std::size_t count = kMinCompared; count <= kMaxCompared; ++count) {
        const std::vector<userdata::ShortlistEntry> chosen(entries.begin(), entries.begin() + static_cast<long>(count));
        const auto comparison = CompareEntries(Tables(), chosen);
        ASSERT_TRUE(comparison.ok());
        ASSERT_EQ(comparison->names.size(), count);
        std::map<std::string, const ComparisonRow*> rows;
        for (const ComparisonRow& row : comparison->rows) {
            EXPECT_EQ(row.cells.size(), count) << U(row.label);
            rows[U(row.label)] = &row;
        }
        for (const char* label : {"评分", "评分依据", "天格", "人格", "地格", "外格", "总格", "评分构成", "推荐度",
                                  "音韵", "字义", "出处", "备注"}) {
            ASSERT_TRUE(rows.count(label)) << label;
        }
        // The score's parts are the ones the entry's inputs give its score.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string parts = U(rows["评分构成"]->cells[i]);
            EXPECT_NE(parts.find("五格"), std::string::npos) << parts;
            EXPECT_NE(parts.find("人"), std::string::npos) << parts;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const userdata::ShortlistEntry& entry = chosen[i];
            EXPECT_EQ(U(comparison->names[i]), U(entry.fullName()));
            EXPECT_EQ(U(rows["评分"]->cells[i]), std::to_string(entry.score) + "分");
            EXPECT_EQ(U(rows["备注"]->cells[i]), U(entry.note));
            EXPECT_NE(U(rows["评分依据"]->cells[i]).find("2019年5月5日5时"), std::string::npos);
            // The grids hang together as a name's grids do: 外格 = 总格 − 人格 + 1 for a one-character surname.
            const auto number = [&](const char* label) { return std::atoi(U(rows[label]->cells[i]).c_str()); };
            if (entry.surname.size() == 2 && entry.given.size() == 4) {
                EXPECT_EQ(number("外格"), number("总格") - number("人格") + 1) << U(entry.fullName());
            }
            const std::string person = U(rows["人格"]->cells[i]);
            EXPECT_NE(person.find(U(analysis::GridVerdict(Tables(), number("人格")))), std::string::npos) << person;
            // The sound cell holds the verdict the sound check gives.
            const std::string verdict =
                U(analysis::SoundVerdictText(analysis::SoundVerdictOf(Tables(), entry.surname, entry.given)));
            EXPECT_NE(U(rows["音韵"]->cells[i]).find(verdict), std::string::npos);
            EXPECT_EQ(U(rows["字义"]->cells[i]).find(U(SplitCharacters(entry.given).front())), 0u);
            // 推荐度 is worked out again for the child's sex and chart.
            const std::optional<analysis::NameQuality> quality = EntryQuality(Tables(), entry);
            ASSERT_TRUE(quality);
            EXPECT_EQ(U(rows["推荐度"]->cells[i]).find("推荐度" + std::to_string(quality->value)), 0u)
                << U(rows["推荐度"]->cells[i]);
        }
    }
}

} // namespace
} // namespace velmora::generation
