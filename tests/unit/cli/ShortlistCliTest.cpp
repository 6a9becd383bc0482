// shortlist add, list, remove and export over a shortlist file, as a script would use them.
#include "tests/support/TestSupport.h"
#include "tests/support/Unprivileged.h"
#include "tests/unit/cli/CliRunner.h"
#include "tests/unit/generation/TempFolder.h"
#include "userdata/Shortlist.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The CSV without its last column, the time of the export.
std::string WithoutExportTime(const std::string& csv) {
    std::string out;
    std::size_t line = 0;
    while (line < csv.size()) {
        const std::size_t end = csv.find("\r\n", line);
        const std::string row = csv.substr(line, end - line);
        out += row.substr(0, row.rfind(',')) + "\r\n";
        line = end == std::string::npos ? csv.size() : end + 2;
    }
    return out;
}

class ShortlistCli : public ::testing::Test {
protected:
    CliRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "shortlist");
        args.insert(args.end(), {"--store", store.string()});
        return Cli(args);
    }
    CliRun add(const std::string& name, const std::string& surname, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"add", name, "--surname", surname, "--birth", "2019-05-05T05", "--sex", "女"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    nlohmann::json listed() {
        const CliRun listing = run({"list", "--json"});
        EXPECT_EQ(listing.code, kExitOk) << listing.err;
        return nlohmann::json::parse(listing.out);
    }

    test::TempFolder folder;
    std::filesystem::path store = folder / "shortlist.json";
};

// A name added from a run's list keeps the score the run listed it with, whatever its length or generation character.
TEST_F(ShortlistCli, addScoresANameAsARunListedIt) {
    const struct {
        const char* surname;
        const char* length;
        std::vector<std::string> fixed;
    } runs[] = {{"林", "2", {}}, {"欧阳", "3", {"--fixed", "德", "--position", "2"}}, {"王", "1", {}}};
    std::size_t added = 0;
    for (const auto& r : runs) {
        std::vector<std::string> args{"generate", "--surname", r.surname,         "--birth", "2019-05-05T05",
                                      "--sex",    "女",        "--length",        r.length,  "--seed",
                                      "5",        "--json",    "--no-preferences"};
        args.insert(args.end(), r.fixed.begin(), r.fixed.end());
        const CliRun generated = Cli(args);
        ASSERT_EQ(generated.code, kExitOk) << generated.err;
        const auto rows = nlohmann::json::parse(generated.out)["results"];
        ASSERT_GE(rows.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string row = rows[i].get<std::string>(); // 林安然[95分]
            const std::string name = row.substr(0, row.find('['));
            const int score = std::stoi(row.substr(row.find('[') + 1));
            std::vector<std::string> extra;
            if (!r.fixed.empty()) {
                extra = {"--fixed", "德", "--position", "2"};
            }
            const CliRun result = add(name, r.surname, extra);
            ASSERT_EQ(result.code, kExitOk) << name << ": " << result.err;
            const auto entries = listed();
            const auto& entry = entries.back();
            if (entry["name"] != name) {
                continue; // drawn twice in one run, or by two runs: listed once
            }
            EXPECT_EQ(entry["score"], score) << row;
            EXPECT_EQ(entry["surname"], r.surname);
            EXPECT_EQ(entry["inputs"]["length"], std::stoi(r.length));
            EXPECT_EQ(entry["inputs"]["sex"], "女");
            EXPECT_EQ(entry["inputs"]["birth"], "2019-05-05T05");
            EXPECT_EQ(entry["inputs"]["fixed"].is_null(), r.fixed.empty());
            EXPECT_NE(result.out.find(std::to_string(score) + "分"), std::string::npos) << result.out;
            ++added;
        }
    }
    EXPECT_GE(added, 12u);
}

TEST_F(ShortlistCli, listRemoveAndExportWorkOnTheSameFile) {
    ASSERT_EQ(add("林安然", "林", {"--note", "奶奶喜欢, 读来\"顺口\""}).code, kExitOk);
    ASSERT_EQ(add("欧阳若溪", "欧阳").code, kExitOk);
    ASSERT_EQ(add("林一", "林").code, kExitOk);

    // A name listed already stays as it was, and the command says so.
    const CliRun again = add("林安然", "林", {"--note", "另一条"});
    EXPECT_EQ(again.code, kExitOk);
    EXPECT_NE(again.out.find("已在备选名单中"), std::string::npos) << again.out;
    auto entries = listed();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["note"], "奶奶喜欢, 读来\"顺口\"");
    EXPECT_EQ(entries[1]["given"], "若溪");

    const CliRun plain = run({"list"});
    EXPECT_EQ(plain.code, kExitOk);
    EXPECT_TRUE(plain.out.starts_with("林安然  ")) << plain.out;
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 3);

    // Export: the CSV on standard output and in a file are the same bytes but for the time of the export; one row
    // per entry, in order, with the inputs the name was scored with.
    const std::time_t before = std::time(nullptr);
    const CliRun exported = run({"export"});
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(exported.code, kExitOk) << exported.err;
    EXPECT_TRUE(exported.out.starts_with("\xEF\xBB\xBF姓名,名字,性别,出生时间,取名来源,评分,音韵,出处,字义,备注,"
                                         "加入时间,导出时间\r\n"));
    EXPECT_NE(exported.out.find("\r\n林安然,安然,女,2019-05-05 05:00,字库," +
                                std::to_string(entries[0]["score"].get<int>()) + ","),
              std::string::npos)
        << exported.out;
    // Every row ends with the time of the export in local time, the minute of the command.
    const std::string lastLine = exported.out.substr(exported.out.rfind("\r\n", exported.out.size() - 3) + 2);
    const std::string exportedAt = lastLine.substr(lastLine.rfind(',') + 1, 16);
    EXPECT_TRUE(exportedAt == userdata::LocalTimeText(before) || exportedAt == userdata::LocalTimeText(after))
        << lastLine;
    EXPECT_NE(exported.out.find(",\"奶奶喜欢, 读来\"\"顺口\"\"\","), std::string::npos) << exported.out;
    EXPECT_LT(exported.out.find("\r\n林安然,"), exported.out.find("\r\n欧阳若溪,"));
    EXPECT_LT(exported.out.find("\r\n欧阳若溪,"), exported.out.find("\r\n林一,"));
    // The sound column holds what the sound command finds.
    const CliRun sound = Cli({"sound", "欧阳", "若溪", "--json"});
    const std::string verdict = nlohmann::json::parse(sound.out)["verdict"];
    EXPECT_NE(exported.out.find("\r\n欧阳若溪,若溪,女,2019-05-05 05:00,字库," +
                                std::to_string(entries[1]["score"].get<int>()) + "," + verdict + ","),
              std::string::npos);
    const std::filesystem::path csv = folder / "out.csv";
    ASSERT_EQ(run({"export", "--output", csv.string()}).code, kExitOk);
    EXPECT_EQ(WithoutExportTime(ReadBytes(csv)), WithoutExportTime(exported.out));

    const CliRun removed = run({"remove", "欧阳若溪"});
    EXPECT_EQ(removed.code, kExitOk) << removed.err;
    entries = listed();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]["name"], "林一");
}

// The export replaces its file as the window's does: whole, through a link to the file it names, or not at all.
TEST_F(ShortlistCli, exportReplacesItsFileWholeThroughALinkOrLeavesItAsItWas) {
    ASSERT_EQ(add("林安然", "林").code, kExitOk);
    const std::string csv = run({"export"}).out;
    ASSERT_FALSE(csv.empty());

    // A file kept in a synced folder and reached through a link: the link stays a link and the file gets the CSV.
    std::filesystem::create_directories(folder / "synced");
    std::ofstream(folder / "synced" / "名单.csv") << "the old export, longer than nothing";
    std::filesystem::create_symlink("synced/名单.csv", folder / "名单.csv");
    const CliRun linked = run({"export", "--output", (folder / "名单.csv").string()});
    ASSERT_EQ(linked.code, kExitOk) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "名单.csv"));
    EXPECT_EQ(ReadBytes(folder / "synced" / "名单.csv"), csv);
    for (const auto& item : std::filesystem::directory_iterator(folder / "synced")) {
        EXPECT_EQ(item.path().filename().string(), "名单.csv") << "nothing is left beside the file";
    }

    // A folder without write permission: the old file stays as it was, even where it could be written in place, and
    // the message says which file and why.
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path old = locked / "名单.csv";
    std::ofstream(old) << "the old export";
    ::chmod(old.c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    ::chmod(folder.path().c_str(), 0755); // the store and the folder stay readable by whoever exports
    ::chmod(store.c_str(), 0644);
    const test::ChildOutcome refused = test::RunWithoutPrivilege([&](std::string& text) {
        const CliRun result = run({"export", "--output", old.string()});
        text = result.err;
        return result.code;
    });
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(refused.code, kExitInput) << refused.text;
    EXPECT_NE(refused.text.find("无法写入文件 " + old.string() + "："), std::string::npos) << refused.text;
    EXPECT_EQ(ReadBytes(old), "the old export");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), std::filesystem::directory_iterator()), 1);
}

TEST_F(ShortlistCli, withoutStoreItUsesTheWindowsFile) {
    const CliRun added = Cli({"shortlist", "add", "林安然", "--surname", "林", "--birth", "2019-05-05T05"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
    const std::filesystem::path file =
        std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "velmora" / "shortlist.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(ReadBytes(file).find("林安然"), std::string::npos);
    EXPECT_EQ(Cli({"shortlist", "remove", "林安然"}).code, kExitOk);
}

TEST_F(ShortlistCli, namesThatCannotBeScoredAndFilesThatCannotBeReadExitOneWithTheMessage) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"add", "王安然", "--surname", "林", "--birth", "2019-05-05T05"}, "不是以姓“林”开头的姓名"},
        {{"add", "林", "--surname", "林", "--birth", "2019-05-05T05"}, "不是以姓“林”开头的姓名"},
        {{"add", "林安然静好", "--surname", "林", "--birth", "2019-05-05T05"}, "名字请填写一至三个汉字"},
        {{"add", "林a", "--surname", "林", "--birth", "2019-05-05T05"}, "名字请填写一至三个汉字"},
        {{"add", "林安然", "--surname", "林", "--birth", "2019-02-29T05"}, "请填写正确的出生日期"},
        {{"add", "林安然", "--surname", "林", "--birth", "2019-05-05T05", "--fixed", "德"},
         "辈分字“德”不在名字的第1个字上"},
        {{"add", "林安😀", "--surname", "林", "--birth", "2019-05-05T05"}, "不在 GBK 字符集中"},
        {{"remove", "林未有"}, "备选名单中没有“林未有”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliRun result = run(c.args);
        EXPECT_EQ(result.code, kExitInput);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(store));

    // A damaged file: every action says so and exits 1; listing leaves it, a change keeps it aside, never overwritten.
    std::ofstream(store) << "{\"format\": \"velmora-shortlist\", \"version\": 1, \"entries\": [";
    const CliRun listing = run({"list"});
    EXPECT_EQ(listing.code, kExitInput);
    EXPECT_NE(listing.err.find("备选名单文件"), std::string::npos) << listing.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(store));
    const CliRun removing = run({"remove", "林安然"});
    EXPECT_EQ(removing.code, kExitInput);
    EXPECT_NE(removing.err.find(".damaged-"), std::string::npos) << removing.err;
    std::size_t aside = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        aside += item.path().filename().string().starts_with("shortlist.json.damaged-") ? 1u : 0u;
    }
    EXPECT_EQ(aside, 1u);
    std::filesystem::create_directory(store); // a file that cannot be read at all
    for (const auto& args : std::vector<std::vector<std::string>>{{"list"}, {"export"}, {"remove", "林安然"}}) {
        const CliRun result = run(args);
        EXPECT_EQ(result.code, kExitInput) << args[0];
        EXPECT_NE(result.err.find("备选名单文件"), std::string::npos) << result.err;
    }
    EXPECT_EQ(add("林安然", "林").code, kExitInput);
}

TEST_F(ShortlistCli, wrongUsageExitsTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"shortlist"},
             {"shortlist", "sort"},
             {"shortlist", "add", "林安然", "--surname", "林"},
             {"shortlist", "add", "林安然", "--birth", "2019-05-05T05"},
             {"shortlist", "add", "林安然", "--surname", "林", "--birth", "2019-05-05"},
             {"shortlist", "add", "林安然", "--surname", "林", "--birth", "2019-05-05T05", "--position", "2"},
             {"shortlist", "add", "林安然", "--surname", "林", "--birth", "2019-05-05T05", "--fixed", "然",
              "--position", "4"},
             {"shortlist", "add", "林安然", "--surname", "林", "--birth", "2019-05-05T05", "--sex", "boy"},
             {"shortlist", "list", "--output", "x.csv"},
             {"shortlist", "list", "林安然"},
             {"shortlist", "remove"},
             {"shortlist", "export", "--json"},
             {"shortlist", "list", "--store"},
         }) {
        const CliRun result = Cli(args);
        EXPECT_EQ(result.code, kExitUsage) << args.back();
    }
}

// shortlist card: the desktop program beside this one draws the card as PNG or PDF; a name not listed, another
// ending or a missing desktop program exit 1 with the message and write nothing.
TEST_F(ShortlistCli, aCardIsDrawnForAListedNameAndRefusedOtherwise) {
    ASSERT_EQ(add("林若溪", "林").code, kExitOk);
    const std::filesystem::path png = folder / "名片.png";
    const CliRun drawn = run({"card", "林若溪", "--output", png.string()});
    ASSERT_EQ(drawn.code, kExitOk) << drawn.err;
    EXPECT_NE(drawn.out.find("名片"), std::string::npos) << drawn.out;
    const std::string bytes = ReadBytes(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");

    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"card", "林无名", "--output", (folder / "a.png").string()}, "备选名单中没有“林无名”"},
        {{"card", "林若溪", "--output", (folder / "a.jpg").string()}, "PNG"},
    };
    for (const auto& r : refused) {
        const CliRun result = run(r.args);
        EXPECT_EQ(result.code, kExitInput) << r.message;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(r.args[3]));
    }
    EXPECT_EQ(run({"card", "林若溪"}).code, kExitUsage);

    setenv("VELMORA_DESKTOP_PROGRAM", (folder / "no-velmora").c_str(), 1);
    const CliRun missing = run({"card", "林若溪", "--output", (folder / "b.pdf").string()});
    unsetenv("VELMORA_DESKTOP_PROGRAM");
    EXPECT_EQ(missing.code, kExitInput);
    EXPECT_NE(missing.err.find("找不到绘制名片的桌面程序"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "b.pdf"));
}

} // namespace
} // namespace velmora::cli
