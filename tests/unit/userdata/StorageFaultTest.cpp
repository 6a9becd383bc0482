// The shortlist file under the faults that lose data elsewhere: a program killed mid-save, two copies writing at
// once, a damaged or foreign file, a file of a later version, a file that cannot be read at all, a link, a FIFO, a
// lock held elsewhere.
#include "tests/unit/userdata/UserdataTestSupport.h"
#include "userdata/Shortlist.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::userdata {
namespace {

using test::G;
using test::MakeEntry;
using test::Names;

// Runs body in a child process and gives its id; the child ends with 0 when body returns true, 1 otherwise.
template <class Body> pid_t Spawn(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    return child;
}

int ExitCode(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShortlistStorage, aProgramKilledMidSaveLeavesTheOldOrTheNewFileWhole) {
    const test::TempFolder folder;
    const ShortlistStore store(folder / "shortlist.json");
    // A few hundred entries make each save long enough to be cut off now and then.
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    for (std::size_t i = 0; i < 300; ++i) {
        ASSERT_TRUE(store.add(MakeEntry("林", test::U(hanzi[i]))).ok());
    }
    const GbkText first = G("林" + test::U(hanzi[0]));
    const auto noteOnDisk = [&] {
        // Read without the lock, as another program would: the file is always whole.
        const auto entries = ParseShortlist(test::ReadBytes(folder / "shortlist.json"));
        EXPECT_TRUE(entries.ok()) << entries.error().message;
        EXPECT_EQ(entries ? entries->entries.size() : 0u, 300u);
        return entries && !entries->entries.empty() ? test::U(entries->entries.front().note) : std::string("?");
    };
    for (int round = 0; round < 15; ++round) {
        const std::string before = noteOnDisk();
        const pid_t child = Spawn([&] {
            for (int i = 0;; ++i) {
                const std::string note = "第" + std::to_string(round) + "轮第" + std::to_string(i) + "次";
                if (!store.setNote(first, G(note)).ok()) {
                    return false;
                }
            }
        });
        ASSERT_GT(child, 0);
        // Once the child has saved, kill it a little later each round: somewhere inside one of its next saves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (noteOnDisk() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 2));
        kill(child, SIGKILL);
        ExitCode(child);
        ASSERT_NE(noteOnDisk(), before) << "round " << round << ": the child never saved, the test shows nothing";
        if (HasFailure()) {
            return;
        }
    }
    // The store goes on working after the kills (a lock held by a killed program is released with it), and the
    // next save clears the new files the kills left half-written.
    EXPECT_TRUE(store.add(MakeEntry("林", "安然")).ok());
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "shortlist.json.new-").empty());
}

TEST(ShortlistStorage, twoCopiesAddingAtOnceLoseNoEntry) {
    const test::TempFolder folder;
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    constexpr std::size_t kEach = 60;
    const auto adder = [&](std::size_t offset) {
        return Spawn([&, offset] {
            const ShortlistStore copy(folder / "shortlist.json");
            for (std::size_t i = 0; i < kEach; ++i) {
                if (!copy.add(MakeEntry("林", test::U(hanzi[offset + i]))).ok()) {
                    return false;
                }
            }
            return true;
        });
    };
    const pid_t first = adder(0);
    const pid_t second = adder(1000);
    EXPECT_EQ(ExitCode(first), 0);
    EXPECT_EQ(ExitCode(second), 0);

    const auto entries = test::ListedEntries(ShortlistStore(folder / "shortlist.json"));
    ASSERT_TRUE(entries.ok());
    std::set<std::string> names;
    for (const std::string& name : Names(*entries)) {
        names.insert(name);
    }
    EXPECT_EQ(entries->size(), 2 * kEach);
    for (std::size_t i = 0; i < kEach; ++i) {
        EXPECT_TRUE(names.count("林" + test::U(hanzi[i])) && names.count("林" + test::U(hanzi[1000 + i]))) << i;
    }
}

// One copy notes and reorders the entries it finds while the other adds and removes: each change is made to the file
// as the other copy left it, so none undoes another.
TEST(ShortlistStorage, twoCopiesMakingDifferentChangesLoseNone) {
    const test::TempFolder folder;
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    const ShortlistStore store(folder / "shortlist.json");
    constexpr std::size_t kKept = 30;
    for (std::size_t i = 0; i < kKept; ++i) {
        ASSERT_TRUE(store.add(MakeEntry("林", test::U(hanzi[i]))).ok());
    }
    const auto noter = Spawn([&] {
        const ShortlistStore copy(folder / "shortlist.json");
        for (std::size_t i = 0; i < kKept; ++i) {
            const GbkText name = G("林" + test::U(hanzi[i]));
            if (!copy.setNote(name, G("第" + std::to_string(i) + "条")).ok() || !copy.move(name, 0).ok()) {
                return false;
            }
        }
        return true;
    });
    const auto adder = Spawn([&] {
        const ShortlistStore copy(folder / "shortlist.json");
        for (std::size_t i = 0; i < kKept; ++i) {
            const std::string name = "王" + test::U(hanzi[500 + i]);
            if (!copy.add(MakeEntry("王", test::U(hanzi[500 + i]))).ok() ||
                (i % 3 == 0 && !copy.remove(G(name)).ok())) {
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(ExitCode(noter), 0);
    EXPECT_EQ(ExitCode(adder), 0);

    const auto entries = test::ListedEntries(store);
    ASSERT_TRUE(entries.ok()) << entries.error().message;
    std::map<std::string, std::string> notes;
    for (const ShortlistEntry& entry : *entries) {
        notes[test::U(entry.fullName())] = test::U(entry.note);
    }
    EXPECT_EQ(entries->size(), kKept + kKept - kKept / 3);
    for (std::size_t i = 0; i < kKept; ++i) {
        EXPECT_EQ(notes["林" + test::U(hanzi[i])], "第" + std::to_string(i) + "条") << i;
        EXPECT_EQ(notes.count("王" + test::U(hanzi[500 + i])), i % 3 == 0 ? 0u : 1u) << i;
    }
    // The noter moved each of its names to the top in turn: the last one moved is first among them.
    std::vector<std::string> ownOrder;
    for (const ShortlistEntry& entry : *entries) {
        if (test::U(entry.surname) == "林") {
            ownOrder.push_back(test::U(entry.given));
        }
    }
    ASSERT_EQ(ownOrder.size(), kKept);
    for (std::size_t i = 0; i < kKept; ++i) {
        EXPECT_EQ(ownOrder[i], test::U(hanzi[kKept - 1 - i]));
    }
}

// Each fixture is a file the store cannot take: reading reports it and leaves it; the next change keeps it aside byte
// for byte, tells the user where, and is not made; the change after that starts a new file.
TEST(ShortlistStorage, aDamagedOrForeignFileIsSetAsideReportedAndNeverOverwritten) {
    for (const char* fixture :
         {"shortlist_truncated.json", "shortlist_binary.json", "shortlist_array.json", "shortlist_other_program.json",
          "shortlist_score_as_text.json", "shortlist_name_mismatch.json"}) {
        SCOPED_TRACE(fixture);
        const test::TempFolder folder;
        const std::string bytes = test::Fixture(fixture);
        folder.write("shortlist.json", bytes);
        const ShortlistStore store(folder / "shortlist.json");
        ASSERT_FALSE(store.list().ok());
        EXPECT_EQ(folder.read("shortlist.json"), bytes);

        const auto added = store.add(MakeEntry("林", "安然"));
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error().kind, ErrorKind::Storage);
        const auto aside = test::FilesStartingWith(folder.path(), "shortlist.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::ReadBytes(aside[0]), bytes);
        EXPECT_TRUE(added.error().message.starts_with("备选名单文件")) << added.error().message;
        EXPECT_NE(added.error().message.find(aside[0].string()), std::string::npos) << added.error().message;
        EXPECT_FALSE(std::filesystem::exists(folder / "shortlist.json"));

        const auto again = store.add(MakeEntry("林", "安然"));
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_EQ(again->entries.size(), 1u);
        EXPECT_EQ(test::ReadBytes(aside[0]), bytes);
    }
}

TEST(ShortlistStorage, aSecondDamagedFileIsKeptBesideTheFirst) {
    const test::TempFolder folder;
    const ShortlistStore store(folder / "shortlist.json");
    folder.write("shortlist.json", "{");
    EXPECT_FALSE(store.add(MakeEntry("林", "安然")).ok());
    folder.write("shortlist.json", "[]");
    EXPECT_FALSE(store.add(MakeEntry("林", "安然")).ok());
    const auto aside = test::FilesStartingWith(folder.path(), "shortlist.json.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> kept{test::ReadBytes(aside[0]), test::ReadBytes(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"{", "[]"}));
}

TEST(ShortlistStorage, aFileThatCannotBeReadIsLeftAlone) {
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "shortlist.json");
    const ShortlistStore store(folder / "shortlist.json");
    const auto listed = test::ListedEntries(store);
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().kind, ErrorKind::Storage);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "shortlist.json"));
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "shortlist.json.damaged-").empty());
    EXPECT_FALSE(store.add(MakeEntry("林", "安然")).ok());
}

// A later version's file, with values this version does not know: listed as far as this version can read it, with a
// notice; never set aside; every change refused, naming the version, and the file left byte for byte.
TEST(ShortlistStorage, aFileOfALaterVersionIsListedAsFarAsItCanBeAndNeverWritten) {
    const test::TempFolder folder;
    nlohmann::json document = nlohmann::json::parse(test::Fixture("shortlist_newer_version.json"));
    nlohmann::json unknown = document["entries"][0];
    unknown["name"] = "林若溪";
    unknown["given"] = "若溪";
    unknown["inputs"]["sex"] = "未定";
    unknown["inputs"]["source"] = "AI";
    document["entries"].push_back(unknown);
    const std::string bytes = document.dump(2);
    folder.write("shortlist.json", bytes);
    const ShortlistStore store(folder / "shortlist.json");

    const auto listed = store.list();
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    EXPECT_EQ(Names(listed->entries), std::vector<std::string>{"林安然"});
    EXPECT_NE(listed->notice.find("第 3 版"), std::string::npos) << listed->notice;
    EXPECT_NE(listed->notice.find("1 个名字"), std::string::npos) << listed->notice;

    const std::vector<std::function<std::optional<Error>()>> changes = {
        [&] {
            const auto r = store.add(MakeEntry("林", "安宁"));
            return r ? std::nullopt : std::optional(r.error());
        },
        [&] {
            const auto r = store.remove(G("林安然"));
            return r ? std::nullopt : std::optional(r.error());
        },
        [&] {
            const auto r = store.move(G("林安然"), 1);
            return r ? std::nullopt : std::optional(r.error());
        },
        [&] {
            const auto r = store.setNote(G("林安然"), G("好"));
            return r ? std::nullopt : std::optional(r.error());
        },
    };
    for (const auto& change : changes) {
        const std::optional<Error> refused = change();
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->kind, ErrorKind::Storage);
        EXPECT_NE(refused->message.find("第 3 版"), std::string::npos) << refused->message;
    }
    EXPECT_EQ(folder.read("shortlist.json"), bytes);
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "shortlist.json.damaged-").empty());
}

// A file kept in a synced folder and reached through a symbolic link: the link stays a link, and the file it names
// gets the change.
TEST(ShortlistStorage, aChangeWritesThroughASymbolicLinkToTheFileItNames) {
    const test::TempFolder folder;
    std::filesystem::create_directories(folder / "synced");
    std::filesystem::create_symlink("synced/shortlist.json", folder / "shortlist.json");
    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_TRUE(store.add(MakeEntry("林", "安然")).ok());
    ASSERT_TRUE(store.add(MakeEntry("林", "若溪")).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "shortlist.json"));
    const auto kept = ParseShortlist(test::ReadBytes(folder / "synced" / "shortlist.json"));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(Names(kept->entries), (std::vector<std::string>{"林安然", "林若溪"}));
    // The lock and the new files belong beside the file itself.
    EXPECT_TRUE(std::filesystem::exists(folder / "synced" / "shortlist.json.lock"));
    EXPECT_FALSE(std::filesystem::exists(folder / "shortlist.json.lock"));
}

// Reading needs no write access: it makes no folder, no lock file and no new file.
TEST(ShortlistStorage, readingMakesNothing) {
    const test::TempFolder folder;
    const ShortlistStore missing(folder / "not-yet" / "shortlist.json");
    const auto none = missing.list();
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->entries.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "not-yet"));

    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_TRUE(store.add(MakeEntry("林", "安然")).ok());
    std::filesystem::remove(folder / "shortlist.json.lock");
    ASSERT_TRUE(store.list().ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "shortlist.json.lock"));
}

// Files the store must not wait on, read whole or take for its own: each is reported at once, left exactly as it is,
// and a change to it is refused.
TEST(ShortlistStorage, aFifoADeviceOrAHugeFileIsReportedAndLeftAlone) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "不是普通文件"},
        {"a device", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "不是普通文件"},
        {"50 MB",
         [](const std::filesystem::path& file) {
             std::ofstream out(file, std::ios::binary);
             const std::string megabyte(1 << 20, ' ');
             for (int i = 0; i < 50; ++i) {
                 out << megabyte;
             }
         },
         "超过 2 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempFolder folder;
        const std::filesystem::path file = folder / "shortlist.json";
        c.make(file);
        const auto type = std::filesystem::symlink_status(file).type();
        const ShortlistStore store(file);
        const auto started = std::chrono::steady_clock::now();
        const auto listed = store.list();
        ASSERT_FALSE(listed.ok());
        EXPECT_EQ(listed.error().kind, ErrorKind::Storage);
        EXPECT_NE(listed.error().message.find(c.says), std::string::npos) << listed.error().message;
        EXPECT_FALSE(store.add(MakeEntry("林", "安然")).ok());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "nothing is waited on";
        EXPECT_TRUE(test::FilesStartingWith(folder.path(), "shortlist.json.damaged-").empty());
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        EXPECT_TRUE(type != std::filesystem::file_type::regular || std::filesystem::file_size(file) == (50u << 20));
    }
}

TEST(ShortlistStorage, aFullShortlistTakesNoMoreNames) {
    const test::TempFolder folder;
    nlohmann::json entries = nlohmann::json::array();
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    for (std::size_t i = 0; i < kMaxShortlistEntries; ++i) {
        nlohmann::json entry = nlohmann::json::parse(test::Fixture("shortlist_newer_version.json"))["entries"][0];
        entry["name"] = "林" + test::U(hanzi[i]);
        entry["given"] = test::U(hanzi[i]);
        entries.push_back(entry);
    }
    folder.write("shortlist.json",
                 nlohmann::json({{"format", "velmora-shortlist"}, {"version", 1}, {"entries", entries}}).dump());
    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_EQ(test::ListedEntries(store)->size(), kMaxShortlistEntries);
    const auto refused = store.add(MakeEntry("王", "安然"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Input);
    EXPECT_NE(refused.error().message.find("最多 1000 个名字"), std::string::npos) << refused.error().message;
    EXPECT_TRUE(store.remove(G("林" + test::U(hanzi[0]))).ok());
    EXPECT_TRUE(store.add(MakeEntry("王", "安然")).ok());
}

// Another program holding the lock: a change waits a bounded time and then says the file is busy.
TEST(ShortlistStorage, aLockHeldElsewhereIsWaitedForABoundedTime) {
    const test::TempFolder folder;
    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_TRUE(store.add(MakeEntry("林", "安然")).ok());
    const int held = ::open((folder / "shortlist.json.lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = Spawn([&] {
        const auto added = ShortlistStore(folder / "shortlist.json").add(MakeEntry("林", "若溪"));
        return !added.ok() && added.error().message.find("正被另一个程序使用") != std::string::npos;
    });
    EXPECT_EQ(ExitCode(child), 0);
    ::close(held);
    EXPECT_EQ(Names(*test::ListedEntries(store)), std::vector<std::string>{"林安然"});
    EXPECT_TRUE(store.add(MakeEntry("林", "若溪")).ok());
}

} // namespace
} // namespace velmora::userdata
