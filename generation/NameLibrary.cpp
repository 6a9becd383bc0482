#include "generation/NameLibrary.h"

#include "facilities/LibraryCipher.h"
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

std::string LibraryMessage(Sex sex, std::string_view what) {
    return std::string(sex == Sex::Male ? "字库男" : "字库女") + std::string(what) + " 无法生成";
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
    if (in.bad() || bytes.size() > kMaxLibraryFileSize) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

Sex SexFromText(GbkView text) noexcept {
    return text == text::kMale ? Sex::Male : Sex::Female;
}

GbkText LibraryPassphrase(Sex sex) {
    const char* setting =
        std::getenv(sex == Sex::Male ? "VELMORA_MALE_LIBRARY_PASSPHRASE" : "VELMORA_FEMALE_LIBRARY_PASSPHRASE");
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
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path path = folder / LibraryFileName(sex);
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        if (!exists && !error) {
            continue;
        }
        const std::optional<std::string> file = ReadLibraryFile(path);
        if (!file) {
            return Error{LibraryMessage(sex, "已损坏")};
        }
        const Result<std::string> plain = DecryptData(*file, LibraryPassphrase(sex).bytes());
        if (!plain) {
            return Error{LibraryMessage(sex, "已损坏")};
        }
        NameLibrary library = ParseNameLibraryText(GbkView{*plain});
        if (library.empty()) {
            return Error{LibraryMessage(sex, "为空")};
        }
        return library;
    }
    return Error{LibraryMessage(sex, "不存在")};
}

} // namespace velmora::generation
