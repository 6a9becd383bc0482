#include "userdata/Shortlist.h"

#include "tests/unit/userdata/UserdataTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace velmora::userdata {
namespace {

using test::G;
using test::MakeEntry;
using test::Names;
using test::U;
using Strings = std::vector<std::string>;

class ShortlistStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    ShortlistStore store{folder / "shortlist.json"};

    void addAll(std::initializer_list<const char*> givens) {
        for (const char* given : givens) {
            ASSERT_TRUE(store.add(MakeEntry("林", given)).ok());
        }
    }
};

TEST_F(ShortlistStoreTest, addedEntriesKeepTheirInputsScoreNoteAndTime) {
    ShortlistEntry entry = MakeEntry("欧阳", "德明", 97);
    entry.inputs.sex = Sex::Male;
    entry.inputs.hour = 23;
    entry.inputs.length = 2;
    entry.inputs.fixedChar = G("德");
    entry.inputs.fixedPosition = 1;
    entry.inputs.source = NameSource::Classics;
    entry.note = G("外公起的，\"德\"字辈");
    const auto outcome = store.add(entry);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_TRUE(outcome->added);

    const auto listed = test::ListedEntries(ShortlistStore(folder / "shortlist.json"));
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed->size(), 1u);
    const ShortlistEntry& read = listed->front();
    EXPECT_EQ(read.fullName(), G("欧阳德明"));
    EXPECT_EQ(read.surname, G("欧阳"));
    EXPECT_EQ(read.given, G("德明"));
    EXPECT_EQ(read.inputs.sex, Sex::Male);
    EXPECT_EQ((std::vector<int>{read.inputs.year, read.inputs.month, read.inputs.day, read.inputs.hour}),
              (std::vector<int>{2019, 5, 5, 23}));
    EXPECT_EQ(read.inputs.fixedChar, G("德"));
    EXPECT_EQ(read.inputs.fixedPosition, 1);
    EXPECT_EQ(read.inputs.source, NameSource::Classics);
    EXPECT_EQ(read.score, 97);
    EXPECT_EQ(read.note, entry.note);
    // ISO 8601, UTC, to the second.
    ASSERT_EQ(read.added.size(), 20u) << read.added;
    EXPECT_EQ(read.added[10], 'T');
    EXPECT_EQ(read.added.back(), 'Z');
}

TEST_F(ShortlistStoreTest, aNameListedAlreadyKeepsItsEntryAndTheOutcomeSaysSo) {
    ShortlistEntry first = MakeEntry("林", "安然", 90);
    first.note = G("第一次加入");
    ASSERT_TRUE(store.add(first).ok());
    const auto again = store.add(MakeEntry("林", "安然", 70));
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->added);
    EXPECT_EQ(again->notice, "“林安然”已在备选名单中，原有的一条保留不变");
    ASSERT_EQ(again->entries.size(), 1u);
    EXPECT_EQ(again->entries[0].score, 90);
    EXPECT_EQ(again->entries[0].note, G("第一次加入"));
}

TEST_F(ShortlistStoreTest, entriesMoveToAnyPlaceAndRemovalKeepsTheOthersOrder) {
    addAll({"一", "二", "三", "四"});
    EXPECT_EQ(Names(*store.move(G("林四"), 0)), (Strings{"林四", "林一", "林二", "林三"}));
    EXPECT_EQ(Names(*store.move(G("林四"), 2)), (Strings{"林一", "林二", "林四", "林三"}));
    EXPECT_EQ(Names(*store.move(G("林一"), 99)), (Strings{"林二", "林四", "林三", "林一"}));
    EXPECT_EQ(Names(*store.remove(G("林四"))), (Strings{"林二", "林三", "林一"}));
    EXPECT_EQ(Names(*test::ListedEntries(store)), (Strings{"林二", "林三", "林一"}));
}

TEST_F(ShortlistStoreTest, notesChangeForOneEntryOnly) {
    addAll({"一", "二"});
    const auto changed = store.setNote(G("林二"), G("读起来响亮\n再问问奶奶"));
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ((*changed)[0].note, G(""));
    EXPECT_EQ((*changed)[1].note, G("读起来响亮\n再问问奶奶"));
    EXPECT_TRUE(store.setNote(G("林二"), G("")).ok());
    EXPECT_EQ((*test::ListedEntries(store))[1].note, G(""));
}

TEST_F(ShortlistStoreTest, wrongRequestsChangeNothingAndSayWhy) {
    addAll({"一"});
    const std::string before = folder.read("shortlist.json");
    const struct {
        Result<std::vector<ShortlistEntry>> result;
        const char* message;
    } cases[] = {
        {store.remove(G("林十")), "备选名单中没有“林十”"},
        {store.move(G("林十"), 0), "备选名单中没有“林十”"},
        {store.setNote(G("林十"), G("x")), "备选名单中没有“林十”"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result.ok());
        EXPECT_EQ(c.result.error().message, c.message);
        EXPECT_EQ(c.result.error().kind, ErrorKind::Input);
    }
    const auto noGiven = store.add(MakeEntry("林", " "));
    ASSERT_FALSE(noGiven.ok());
    EXPECT_EQ(noGiven.error().message, "请填写要加入备选名单的姓和名");
    const auto letter = store.add(MakeEntry("林", "安A"));
    ASSERT_FALSE(letter.ok());
    EXPECT_EQ(letter.error().message, "姓名只能由汉字组成，“A”不是汉字");

    ShortlistEntry longNote = MakeEntry("林", "二");
    std::string note;
    for (std::size_t i = 0; i <= kMaxNoteCharacters; ++i) {
        note += "好";
    }
    longNote.note = G(note);
    const auto tooLong = store.add(longNote);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().message, "备注最多 2000 个字，现在有 2001 个");
    EXPECT_EQ(folder.read("shortlist.json"), before);
}

// Sets the time zone of local time for one test and puts the one before back.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) {
            m_before = before;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalTimeZone() {
        if (m_before) {
            setenv("TZ", m_before->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::optional<std::string> m_before;
};

// The export: a byte-order mark, the header, RFC 4180 quoting, the Chinese as UTF-8, empty cells for missing checks,
// the inputs each name was scored with, and the times in local time (8 hours east of UTC here).
TEST(ShortlistExport, writesUtf8CsvWithAByteOrderMarkAndQuotesWhatNeedsIt) {
    const LocalTimeZone beijing("CST-8");
    ShortlistEntry plain = MakeEntry("林", "安然", 95);
    plain.added = "2026-12-01T08:00:00Z";
    ShortlistEntry awkward = MakeEntry("欧阳", "若溪", 88);
    awkward.note = G("\"溪\"字好，再想想\n第二行");
    awkward.added = "2026-12-02T19:30:00Z"; // the next day in local time
    awkward.inputs.sex = Sex::Male;
    awkward.inputs.year = 2020;
    awkward.inputs.month = 12;
    awkward.inputs.day = 31;
    awkward.inputs.hour = 23;
    awkward.inputs.source = NameSource::Classics;
    const std::time_t exported = 1796000000; // 2026-11-30T00:53:20Z

    const std::string csv = ExportCsv({plain, awkward}, exported, [](const ShortlistEntry& entry) {
        ExportDetails details;
        if (entry.given == G("若溪")) {
            details.sound = G("好");
            details.meanings = G("若：如，似；溪：山间的小河");
        }
        return details;
    });
    const std::string header = "\xEF\xBB\xBF"
                               "姓名,名字,性别,出生时间,取名来源,评分,音韵,出处,字义,备注,加入时间,导出时间\r\n";
    EXPECT_EQ(csv, header + "林安然,安然,女,2019-05-05 05:00,字库,95,,,,,2026-12-01 16:00,2026-11-30 08:53\r\n"
                            "欧阳若溪,若溪,男,2020-12-31 23:00,诗词,88,好,,若：如，似；溪：山间的小河,"
                            "\"\"\"溪\"\"字好，再想想\n第二行\",2026-12-03 03:30,2026-11-30 08:53\r\n");

    EXPECT_EQ(ExportCsv({}, exported), header);
    ShortlistEntry comma = MakeEntry("林", "一");
    comma.note = G("a,b");
    EXPECT_NE(ExportCsv({comma}, exported).find(",\"a,b\","), std::string::npos);
}

// An added time that is no UTC stamp goes out as it was stored; another time zone moves both times alike.
TEST(ShortlistExport, addedTimesOtherThanUtcStampsAreKeptAsStored) {
    const LocalTimeZone westOfUtc("EST+5");
    const struct {
        const char* stored;
        const char* exported;
    } cases[] = {
        {"2026-12-01T03:00:00Z", "2026-11-30 22:00"},
        {"2026-12-01 08:00", "2026-12-01 08:00"},
        {"2026-12-01T08:00:00+08:00", "2026-12-01T08:00:00+08:00"},
        {"", ""},
        {"昨天", "昨天"},
    };
    for (const auto& c : cases) {
        ShortlistEntry entry = MakeEntry("林", "安然");
        entry.added = c.stored;
        const std::string csv = ExportCsv({entry}, 0);
        EXPECT_NE(csv.find(std::string(",") + c.exported + ",1969-12-31 19:00\r\n"), std::string::npos)
            << c.stored << "\n"
            << csv;
    }
}

// A shortlist filled to the last place: listing, adding, moving and removing stay whole and in order (speed:
// userdata_bench).
TEST(ShortlistLarge, aFullShortlistStaysWholeAndInOrder) {
    const test::TempFolder folder;
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    nlohmann::json entries = nlohmann::json::array();
    Strings expected;
    for (std::size_t i = 0; i + 1 < kMaxShortlistEntries; ++i) {
        const std::string given = U(hanzi[i % 100]) + U(hanzi[100 + i / 100]);
        entries.push_back({{"name", "林" + given},
                           {"surname", "林"},
                           {"given", given},
                           {"inputs", {{"sex", "男"}, {"birth", "2020-01-01T00"}, {"length", 2}, {"source", "字库"}}},
                           {"score", static_cast<int>(i % 100)}});
        expected.push_back("林" + given);
    }
    folder.write("shortlist.json",
                 nlohmann::json({{"format", "velmora-shortlist"}, {"version", 1}, {"entries", entries}}).dump());
    const ShortlistStore store(folder / "shortlist.json");

    const auto added = store.add(MakeEntry("林", "安然"));
    ASSERT_TRUE(added.ok()) << added.error().message;
    expected.push_back("林安然");
    EXPECT_EQ(Names(added->entries), expected);

    const auto moved = store.move(G("林安然"), 0);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(Names(*moved).front(), "林安然");
    const auto removed = store.remove(G(expected[500]));
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed->size(), kMaxShortlistEntries - 1);
    EXPECT_EQ(Names(*test::ListedEntries(store)), Names(*removed));
}

} // namespace
} // namespace velmora::userdata
