// Helpers of the user-file tests: entries to add, fixtures to read, files set aside to find.
#pragma once

#include "tests/support/TestSupport.h"
#include "tests/unit/generation/TempFolder.h"
#include "userdata/Shortlist.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A girl's two-character name as the ranked list would add it.
inline userdata::ShortlistEntry MakeEntry(std::string_view surname, std::string_view given, int score = 90) {
    userdata::ShortlistEntry entry;
    entry.surname = G(surname);
    entry.given = G(given);
    entry.inputs.sex = Sex::Female;
    entry.inputs.year = 2019;
    entry.inputs.month = 5;
    entry.inputs.day = 5;
    entry.inputs.hour = 5;
    entry.inputs.length = 2;
    entry.score = score;
    return entry;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Fixture(std::string_view name) {
    return ReadBytes(std::filesystem::path(VELMORA_USERDATA_FIXTURES) / name);
}

// The entries the store lists, or why it cannot list them.
inline Result<std::vector<userdata::ShortlistEntry>> ListedEntries(const userdata::ShortlistStore& store) {
    Result<userdata::ShortlistListing> listed = store.list();
    if (!listed) {
        return listed.error();
    }
    return std::move(listed).value().entries;
}

// The files of folder whose names start with prefix.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            std::string_view prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().filename().string().starts_with(prefix)) {
            found.push_back(item.path());
        }
    }
    return found;
}

// The full names of entries, in order, in UTF-8.
inline std::vector<std::string> Names(const std::vector<userdata::ShortlistEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(U(entry.fullName()));
    }
    return names;
}

} // namespace velmora::test
