// The shortlist: names the user keeps, each with the inputs it was scored with, its score, a note and when it was
// added, kept in the shortlist file; and its export as CSV.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "facilities/Sex.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::userdata {

// The naming inputs a shortlisted name was scored with.
struct ScoredWith {
    Sex sex = Sex::Male;
    int year = 0, month = 0, day = 0, hour = 0; // the birth moment
    int length = 2;                             // characters of the given name, 1–3
    std::optional<GbkText> fixedChar;           // the generation character, when one was used
    int fixedPosition = 0;                      // its place in the given name, 1–3; 0 without one
    NameSource source = NameSource::Library;
};

struct ShortlistEntry {
    GbkText surname;
    GbkText given;
    ScoredWith inputs;
    int score = 0;
    GbkText note;
    std::string added; // ISO 8601 UTC, "2026-12-13T22:45:01Z"; set when the entry is added

    GbkText fullName() const { return surname + given; }
};

// The version this program writes. A file of a later version is read for the entries this version can read, and is
// never written, so that nothing a later version saved is lost.
inline constexpr int kShortlistVersion = 1;

// A note holds at most this many characters.
inline constexpr std::size_t kMaxNoteCharacters = 2000;

// The shortlist holds at most this many names.
inline constexpr std::size_t kMaxShortlistEntries = 1000;

// The shortlist as read.
struct ShortlistListing {
    std::vector<ShortlistEntry> entries; // in the user's order
    // For a file of a later version: that it can only be read, and how many of its entries this version cannot show
    // (UTF-8); empty otherwise.
    std::string notice;
};

struct AddOutcome {
    bool added = false;                  // false: the name was listed already and its entry is kept as it was
    std::string notice;                  // for a name listed already, a message saying so (UTF-8)
    std::vector<ShortlistEntry> entries; // the shortlist as saved
};

// The shortlist file (see ShortlistFilePath). An entry is known by its full name; a name is listed at most once.
// Every change re-reads the file under its lock, so changes of two running copies never undo each other. Failures
// of reading and saving are ErrorKind::Storage and say what happened to the file (see JsonFileStore); wrong input
// is ErrorKind::Input.
class ShortlistStore {
public:
    explicit ShortlistStore(std::filesystem::path file);

    const std::filesystem::path& file() const noexcept { return m_file; }

    // The entries in the user's order; none when there is no file yet.
    Result<ShortlistListing> list() const;

    // Adds entry at the end, with added set to the current time when empty. Needs a surname and a given name of
    // Chinese characters ("请填写要加入备选名单的姓和名"), a note within kMaxNoteCharacters and room for it (at most
    // kMaxShortlistEntries names). A name listed already is not added again: its entry stays as it was, and the
    // outcome says so.
    Result<AddOutcome> add(ShortlistEntry entry) const;

    // Removes the entry of fullName; fails when none is listed ("备选名单中没有“…”").
    Result<std::vector<ShortlistEntry>> remove(GbkView fullName) const;

    // Moves the entry of fullName to position (0 the first; a position past the end means the last).
    Result<std::vector<ShortlistEntry>> move(GbkView fullName, std::size_t position) const;

    // Replaces the note of fullName's entry.
    Result<std::vector<ShortlistEntry>> setNote(GbkView fullName, GbkView note) const;

private:
    std::filesystem::path m_file;
};

// The entries of the bytes of a shortlist file (UTF-8 JSON), or why they are none.
Result<ShortlistListing> ParseShortlist(std::string_view bytes);

// Texts the export takes from other checks; a missing one leaves its cell empty.
struct ExportDetails {
    std::optional<GbkText> sound;    // the sound verdict
    std::optional<GbkText> source;   // the source's sentence
    std::optional<GbkText> meanings; // the given name's characters' meanings
};

// The shortlist as CSV (RFC 4180: CR LF line ends, fields with a comma, quote or line end quoted, quotes doubled),
// UTF-8 with a byte-order mark so that spreadsheet programs read the Chinese. Columns: 姓名, 名字, 性别 (男, 女),
// 出生时间 ("2019-05-01 08:00", the hour the name was scored with), 取名来源 (字库, 诗词), 评分, 音韵, 出处, 字义,
// 备注, 加入时间 and 导出时间 (exported), both in local time as "2026-12-14 06:45" (an added stamp that is no UTC
// ISO 8601 time as stored); details gives the texts of one entry for 音韵, 出处 and 字义 (all empty without it).
std::string ExportCsv(const std::vector<ShortlistEntry>& entries, std::time_t exported,
                      const std::function<ExportDetails(const ShortlistEntry&)>& details = {});

// A time in local time as the export writes it, "2026-12-14 06:45".
std::string LocalTimeText(std::time_t time);

} // namespace velmora::userdata
