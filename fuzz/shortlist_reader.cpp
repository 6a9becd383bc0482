// Fuzz target: arbitrary bytes as a shortlist or preferences file, parsed, read through the store and changed.
#include "FuzzSupport.h"
#include "userdata/Preferences.h"
#include "userdata/Shortlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace velmora;
using namespace velmora::userdata;
using fuzz::Check;

// A scratch folder for the shortlist file, removed with its contents when the fuzzer exits.
class ScratchFolder {
public:
    // mkdtemp replaces the trailing XXXXXX of the pattern in place, so the pattern is kept in a
    // writable std::string and copied into m_path only after it succeeds; a failure throws at the
    // first call to Folder.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    // Errors are swallowed because a destructor must not throw; remove_all takes the folder and
    // everything the checks left in it.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

// The folder is made on the first call and shared by every input of the run, so each input
// overwrites the same shortlist.json.
const ScratchFolder& Folder() {
    static const ScratchFolder folder;
    return folder;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entries must match position by position, so a change of order also fails; notes are skipped when
// compareNotes is false, as after setNote has written one.
bool SameEntries(const std::vector<ShortlistEntry>& a, const std::vector<ShortlistEntry>& b, bool compareNotes) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].fullName() != b[i].fullName() || a[i].score != b[i].score || a[i].added != b[i].added ||
            (compareNotes && a[i].note != b[i].note)) {
            return false;
        }
    }
    return true;
}

void CheckEntries(const std::vector<ShortlistEntry>& entries) {
    for (const ShortlistEntry& entry : entries) {
        Check(!entry.surname.empty() && !entry.given.empty(), "an entry has a surname and a given name");
        Check(entry.inputs.length >= 1 && entry.inputs.length <= 3, "an entry's length is 1 to 3");
        Check(!entry.inputs.fixedChar || (entry.inputs.fixedPosition >= 1 && entry.inputs.fixedPosition <= 3),
              "a generation character has a place");
    }
    // ExportCsv must turn any parsed list into UTF-8 that starts with the byte-order mark EF BB
    // BF.
    const std::string csv = ExportCsv(entries, 0);
    Check(csv.starts_with("\xEF\xBB\xBF") && fuzz::IsUtf8(csv), "the export is UTF-8 with a byte-order mark");
}

// The store reads the file as ParseShortlist reads the bytes and changes nothing when it reads; a change sets a file of
// this version it cannot take aside whole, never touches a later version's file, and keeps every other entry.
void CheckStore(std::string_view bytes, const Result<ShortlistListing>& parsed) {
    const std::filesystem::path file = Folder().path() / "shortlist.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out.flush()), "the scratch file can be written");
    }
    const ShortlistStore store(file);
    const Result<ShortlistListing> listed = store.list();
    Check(listed.ok() == parsed.ok(), "the store and the parser agree");
    // Rereads after list() so a store that rewrote or moved the file while reading is caught.
    Check(ReadBytes(file) == bytes, "reading leaves the file as it was");
    if (!listed) {
        Check(listed.error().kind == ErrorKind::Storage, "an unreadable file is a storage failure");
        // Any name serves here, since the change must fail whatever it names; the store then
        // leaves the file either in place unchanged or moved aside.
        const Result<std::vector<ShortlistEntry>> changed = store.setNote(GbkText{"x"}, GbkText{"fuzz"});
        Check(!changed.ok(), "a change to a file that cannot be read is not made");
        if (std::filesystem::exists(file)) {
            Check(ReadBytes(file) == bytes, "a file left in place is left whole");
            return;
        }
        // The moved copy must be named shortlist.json.damaged-… and match the input byte for byte;
        // it is removed so the next input's folder holds only its own file. keptWhole stays false
        // when no such file is found.
        bool keptWhole = false;
        for (const auto& item : std::filesystem::directory_iterator(Folder().path())) {
            if (item.path().filename().string().starts_with("shortlist.json.damaged-")) {
                keptWhole = ReadBytes(item.path()) == bytes;
                std::filesystem::remove(item.path());
            }
        }
        Check(keptWhole, "an unreadable file is kept byte for byte");
        return;
    }
    Check(SameEntries(listed->entries, parsed->entries, true), "the store reads what the parser reads");
    if (listed->entries.empty()) {
        return;
    }
    // The list is known to be non-empty here, so setNote has a real target.
    const GbkText name = listed->entries.front().fullName();
    const Result<std::vector<ShortlistEntry>> changed = store.setNote(name, GbkText{"fuzz"});
    // A non-empty notice marks a file of a later version: the change must fail and leave the bytes
    // untouched.
    if (!listed->notice.empty()) {
        Check(!changed.ok() && ReadBytes(file) == bytes, "a later version's file is never written");
        return;
    }
    Check(changed.ok(), "a file the store read can be changed");
    // The written file is parsed afresh rather than through the store, and notes are not compared
    // because the first one was just changed.
    const Result<ShortlistListing> reread = ParseShortlist(ReadBytes(file));
    Check(reread.ok() && SameEntries(reread->entries, listed->entries, false),
          "a change keeps every entry and the order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The same bytes go through the parser, the store and the preferences reader, each with its
    // own checks; a refused parse must still give a non-empty UTF-8 message.
    const Result<ShortlistListing> parsed = ParseShortlist(bytes);
    if (parsed) {
        CheckEntries(parsed->entries);
    } else {
        Check(!parsed.error().message.empty() && fuzz::IsUtf8(parsed.error().message), "a refusal says why");
    }
    CheckStore(bytes, parsed);

    const Result<Preferences> preferences = ParsePreferences(bytes);
    if (preferences) {
        // Each of the three preference lists may hold only two-byte characters.
        for (const auto* list : {&preferences->avoided, &preferences->avoidedSounds, &preferences->favoured}) {
            for (const GbkText& character : *list) {
                Check(character.size() == 2, "a listed character is one Chinese character");
            }
        }
    }
    return 0;
}
