// WriteFileAtomically: a file is replaced whole or not at all, through a link to the file it names, keeping its
// permissions; a write the system refuses leaves the old file as it was and nothing beside it.
#include "tests/support/Unprivileged.h"
#include "tests/unit/userdata/UserdataTestSupport.h"
#include "userdata/JsonFileStore.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace velmora::userdata {
namespace {

mode_t Permissions(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// The process's umask, which a new shared file follows.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TEST(WriteFileAtomically, replacesTheFileItNamesWholeAndKeepsItsPermissions) {
    const struct {
        const char* what;
        const char* existing; // the old file's bytes; nullptr when there is none
        mode_t oldMode;
        NewFileAccess access;
        mode_t mode; // what the file has afterwards
    } cases[] = {
        {"a new private file", nullptr, 0, NewFileAccess::Private, 0600},
        {"a new shared file", nullptr, 0, NewFileAccess::Shared, static_cast<mode_t>(0666 & ~CurrentUmask())},
        {"an old file others may read", "old bytes, longer than the new ones", 0644, NewFileAccess::Private, 0644},
        {"an old private file exported over", "old", 0600, NewFileAccess::Shared, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempFolder folder;
        const std::filesystem::path file = folder / "list.csv";
        if (c.existing) {
            folder.write("list.csv", c.existing);
            ::chmod(file.c_str(), c.oldMode);
        }
        EXPECT_FALSE(WriteFileAtomically(file, "new\r\n", c.access));
        EXPECT_EQ(folder.read("list.csv"), "new\r\n");
        EXPECT_EQ(Permissions(file), c.mode);
        EXPECT_TRUE(test::FilesStartingWith(folder.path(), "list.csv.new-").empty());
    }
}

TEST(WriteFileAtomically, writesThroughAChainOfLinksAndTheLinksStay) {
    const test::TempFolder folder;
    std::filesystem::create_directories(folder / "synced" / "deeper");
    folder.write("synced/deeper/list.csv", "old");
    std::filesystem::create_symlink("deeper/list.csv", folder / "synced" / "link.csv"); // relative to its folder
    std::filesystem::create_symlink(folder / "synced" / "link.csv", folder / "list.csv");
    EXPECT_FALSE(WriteFileAtomically(folder / "list.csv", "new", NewFileAccess::Shared));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "list.csv"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "synced" / "link.csv"));
    EXPECT_EQ(folder.read("synced/deeper/list.csv"), "new");
    // The new file was made beside the target, on its file system, and is gone.
    EXPECT_TRUE(test::FilesStartingWith(folder / "synced" / "deeper", "list.csv.new-").empty());
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "list.csv.new-").empty());

    // A link to a file that does not exist yet makes that file.
    std::filesystem::create_symlink("later.csv", folder / "dangling.csv");
    EXPECT_FALSE(WriteFileAtomically(folder / "dangling.csv", "made"));
    EXPECT_EQ(folder.read("later.csv"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.csv"));
}

// Each fault stops the write at another step: the new file cannot be made, cannot take all the bytes, or cannot
// take the old file's place.
TEST(WriteFileAtomically, aRefusedWriteLeavesTheOldFileWholeAndNothingBesideIt) {
    const std::string old = "old bytes\n";
    const std::string large(64 * 1024, 'x');

    {
        SCOPED_TRACE("a folder without write permission");
        const test::TempFolder folder;
        folder.write("list.csv", old);
        ::chmod(folder.path().c_str(), 0555);
        ::chmod((folder / "list.csv").c_str(), 0666);
        const test::ChildOutcome refused = test::RunWithoutPrivilege([&](std::string& text) {
            const std::error_code error = WriteFileAtomically(folder / "list.csv", large, NewFileAccess::Shared);
            text = error.message();
            return error.value();
        });
        ::chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(refused.code, EACCES) << refused.text;
        EXPECT_EQ(folder.read("list.csv"), old);
        EXPECT_TRUE(test::FilesStartingWith(folder.path(), "list.csv.new-").empty());
    }
    {
        SCOPED_TRACE("a disk that fills up halfway (a limit on file sizes)");
        const test::TempFolder folder;
        folder.write("list.csv", old);
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::error_code error = WriteFileAtomically(folder / "list.csv", large);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(error, std::errc::file_too_large);
        EXPECT_EQ(folder.read("list.csv"), old);
        EXPECT_TRUE(test::FilesStartingWith(folder.path(), "list.csv.new-").empty());
    }
    {
        SCOPED_TRACE("a folder where the file should be");
        const test::TempFolder folder;
        std::filesystem::create_directories(folder / "list.csv" / "inside");
        EXPECT_TRUE(WriteFileAtomically(folder / "list.csv", old));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "list.csv" / "inside"));
        EXPECT_TRUE(test::FilesStartingWith(folder.path(), "list.csv.new-").empty());
    }
}

} // namespace
} // namespace velmora::userdata
