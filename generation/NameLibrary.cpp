/*
 * Finds, reads, decrypts and parses the sex's name library, and converts between its plain text
 * and an editable list. LoadNameLibrary looks through the folders for the sex's file,
 * ReadLibraryFile reads it under a size limit, and DecryptData opens it with LibraryPassphrase.
 * ParseNameLibraryText then splits the GBK text into entries on CRLF breaks. Each failure becomes
 * one of three messages for the sex. LibraryTextFromList and ListFromLibraryText turn a UTF-8 list
 * with LF breaks into the GBK, CRLF-joined plain text and back.
 */
#include "generation/NameLibrary.h"

#include "facilities/LibraryCipher.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "generation/LibraryTexts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::generation {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kDoubleLineBreak = "\r\n\r\n";

enum class LibraryFault { Missing, Damaged, Empty };

// Maps the sex and fault to one of six messages, each of ErrorKind::Library.
Error LibraryError(Sex sex, LibraryFault fault) {
    const bool male = sex == Sex::Male;
    std::string_view message;
    switch (fault) {
    case LibraryFault::Missing:
        message = male ? message::kMaleLibraryMissing : message::kFemaleLibraryMissing;
        break;
    case LibraryFault::Damaged:
        message = male ? message::kMaleLibraryDamaged : message::kFemaleLibraryDamaged;
        break;
    case LibraryFault::Empty:
        message = male ? message::kMaleLibraryEmpty : message::kFemaleLibraryEmpty;
        break;
    }
    return Error{std::string(message), ErrorKind::Library};
}

// The whole file at path; none when it cannot be read, is no regular file or is too large.
std::optional<std::string> ReadLibraryFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxLibraryFileSize) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The size is checked again after reading, as the file can change after file_size was taken.
    if (in.bad() || bytes.size() > kMaxLibraryFileSize) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

Sex SexFromText(GbkView text) noexcept {
    // Any text other than the male text, empty included, gives Female.
    return text == text::kMale ? Sex::Male : Sex::Female;
}

GbkText LibraryPassphrase(Sex sex) {
    const char* setting =
        std::getenv(sex == Sex::Male ? "VELMORA_MALE_LIBRARY_PASSPHRASE" : "VELMORA_FEMALE_LIBRARY_PASSPHRASE");
    // An unset or empty variable gives the built-in passphrase; a value that does not convert from
    // UTF-8 to GBK is used with its bytes as they are.
    if (setting == nullptr || *setting == '\0') {
        return sex == Sex::Male ? text::kDefaultMalePassphrase : text::kDefaultFemalePassphrase;
    }
    auto gbk = Utf8ToGbk(setting);
    return gbk ? std::move(gbk).value() : GbkText{std::string(setting)};
}

const char* LibraryFileName(Sex sex) noexcept {
    return sex == Sex::Male ? "zm.fne" : "zw.fne";
}

NameLibrary ParseNameLibraryText(GbkView plain) {
    // Trims blanks, turns each "\r\n\r\n" into one "\r\n", then splits on "\r\n" and drops empty
    // pieces: "甲\r\n\r\n乙" gives the entries 甲 and 乙.
    const GbkText trimmed = TrimBlanks(plain);
    const std::string_view text = trimmed.bytes();

    std::string collapsed;
    collapsed.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text.substr(pos).starts_with(kDoubleLineBreak)) {
            collapsed.append(kLineBreak);
            pos += kDoubleLineBreak.size();
        } else {
            collapsed.push_back(text[pos++]);
        }
    }

    NameLibrary library;
    const std::string_view rest = collapsed;
    // The loop runs while start is at most the size so the piece after the last break is kept;
    // there find gives npos, end becomes the size, and start then passes it.
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find(kLineBreak, start), rest.size());
        if (end > start) {
            library.emplace_back(std::string(rest.substr(start, end - start)));
        }
        start = end + kLineBreak.size();
    }
    return library;
}

Result<NameLibrary> LoadNameLibrary(Sex sex, const std::vector<std::filesystem::path>& folders) {
    // Folders are tried in order and one without the file is passed over; the first whose file
    // exists, or whose existence cannot be checked, decides: a failed read or decryption gives
    // Damaged, no entries gives Empty, and no such folder gives Missing.
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path path = folder / LibraryFileName(sex);
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        if (!exists && !error) {
            continue;
        }
        const std::optional<std::string> file = ReadLibraryFile(path);
        if (!file) {
            return LibraryError(sex, LibraryFault::Damaged);
        }
        const Result<std::string> plain = DecryptData(*file, LibraryPassphrase(sex).bytes());
        if (!plain) {
            return LibraryError(sex, LibraryFault::Damaged);
        }
        NameLibrary library = ParseNameLibraryText(GbkView{*plain});
        if (library.empty()) {
            return LibraryError(sex, LibraryFault::Empty);
        }
        return library;
    }
    return LibraryError(sex, LibraryFault::Missing);
}

Result<GbkText> LibraryTextFromList(std::string_view list) {
    // Lines split on "\n" lose a trailing "\r", lines starting "# " are left out, and the rest are
    // joined by "\r\n" with no final break before conversion to GBK: "a\n# note\nb\n" gives
    // "a\r\nb".
    std::string joined;
    bool first = true;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("# ")) {
            continue;
        }
        if (!first) {
            joined.append("\r\n");
        }
        joined.append(line);
        first = false;
    }
    return Utf8ToGbk(joined);
}

std::string ListFromLibraryText(GbkView plain) {
    const std::string utf8 = GbkToUtf8(plain);
    std::string list;
    // Each "\r\n" loses its "\r" and a lone "\r" is kept, then a final "\n" is added when missing:
    // "a\r\nb" gives "a\nb\n".
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        if (utf8.compare(pos, 2, "\r\n") != 0) {
            list.push_back(utf8[pos]);
        }
    }
    if (!list.empty() && !list.ends_with('\n')) {
        list.push_back('\n');
    }
    return list;
}

} // namespace velmora::generation
