// The shortlist file under the faults that lose data elsewhere: a program killed mid-save, two copies writing at
// once, a damaged or foreign file, a file of a later version, a file that cannot be read at all.
#include "tests/unit/userdata/UserdataTestSupport.h"
#include "userdata/Shortlist.h"

#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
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
        EXPECT_EQ(entries ? entries->size() : 0u, 300u);
        return entries && !entries->empty() ? test::U(entries->front().note) : std::string("?");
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

    const auto entries = ShortlistStore(folder / "shortlist.json").list();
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

    const auto entries = store.list();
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

// Removing an entry from a file of a later version keeps the other entries' unknown fields and the file's own.
TEST(ShortlistStorage, removingFromAFileOfALaterVersionKeepsWhatItDoesNotKnow) {
    const test::TempFolder folder;
    folder.write("shortlist.json", test::Fixture("shortlist_newer_version.json"));
    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_TRUE(store.add(MakeEntry("林", "若溪")).ok());
    ASSERT_TRUE(store.remove(G("林若溪")).ok());
    const auto document = nlohmann::json::parse(folder.read("shortlist.json"));
    const auto original = nlohmann::json::parse(test::Fixture("shortlist_newer_version.json"));
    EXPECT_EQ(document, original);
}

// Each fixture is a file the store cannot take: it is kept aside byte for byte, the user is told where, and the
// change that found it is not made; the next change starts a new file.
TEST(ShortlistStorage, aDamagedOrForeignFileIsSetAsideReportedAndNeverOverwritten) {
    for (const char* fixture :
         {"shortlist_truncated.json", "shortlist_binary.json", "shortlist_array.json", "shortlist_other_program.json",
          "shortlist_score_as_text.json", "shortlist_name_mismatch.json"}) {
        SCOPED_TRACE(fixture);
        const test::TempFolder folder;
        const std::string bytes = test::Fixture(fixture);
        folder.write("shortlist.json", bytes);
        const ShortlistStore store(folder / "shortlist.json");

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
    EXPECT_FALSE(store.list().ok());
    folder.write("shortlist.json", "[]");
    EXPECT_FALSE(store.list().ok());
    const auto aside = test::FilesStartingWith(folder.path(), "shortlist.json.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::set<std::string> kept{test::ReadBytes(aside[0]), test::ReadBytes(aside[1])};
    EXPECT_EQ(kept, (std::set<std::string>{"{", "[]"}));
}

TEST(ShortlistStorage, aFileThatCannotBeReadIsLeftAlone) {
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "shortlist.json");
    const ShortlistStore store(folder / "shortlist.json");
    const auto listed = store.list();
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().kind, ErrorKind::Storage);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "shortlist.json"));
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "shortlist.json.damaged-").empty());
    EXPECT_FALSE(store.add(MakeEntry("林", "安然")).ok());
}

TEST(ShortlistStorage, aFileOfALaterVersionKeepsTheFieldsThisVersionDoesNotKnow) {
    const test::TempFolder folder;
    folder.write("shortlist.json", test::Fixture("shortlist_newer_version.json"));
    const ShortlistStore store(folder / "shortlist.json");
    ASSERT_TRUE(store.add(MakeEntry("林", "若溪")).ok());
    ASSERT_TRUE(store.setNote(G("林安然"), G("奶奶最喜欢")).ok());
    ASSERT_TRUE(store.move(G("林若溪"), 0).ok());

    const auto document = nlohmann::json::parse(folder.read("shortlist.json"));
    const auto original = nlohmann::json::parse(test::Fixture("shortlist_newer_version.json"));
    EXPECT_EQ(document["version"], 3);
    EXPECT_EQ(document["sortedBy"], original["sortedBy"]);
    const nlohmann::json& kept = document["entries"][1];
    EXPECT_EQ(kept["name"], "林安然");
    EXPECT_EQ(kept["note"], "奶奶最喜欢");
    EXPECT_EQ(kept["colour"], original["entries"][0]["colour"]);
    EXPECT_EQ(kept["votes"], original["entries"][0]["votes"]);
    EXPECT_EQ(kept["inputs"]["region"], "闽");
}

} // namespace
} // namespace velmora::userdata
