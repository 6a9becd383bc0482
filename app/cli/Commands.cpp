/*
 * Holds helpers that several commands share: converting core text for the terminal, finding the
 * library folders, and reading the naming options into defaults.
 */
#include "app/cli/Commands.h"

#include "facilities/TextCodec.h"

namespace velmora::cli {

std::string DisplayText(GbkView gbk) {
    std::string utf8 = GbkToUtf8(gbk);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A CR is dropped only when an LF follows it. A lone CR is kept.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
}

std::vector<std::filesystem::path> LibraryFolders() {
    std::error_code error;
    // The executable's own path comes from /proc/self/exe. When that cannot be read, the current
    // directory is the only folder.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {std::filesystem::current_path(error)};
    }
    const std::filesystem::path folder = executable.parent_path();
    return {folder, folder.parent_path() / "share" / "velmora"};
}

NamingOptions ReadNamingOptions(OptionReader& args) {
    NamingOptions naming;
    // Both are marked required before anything is read, so a missing one is recorded as a refusal
    // that the caller reports.
    args.require(kSurnameOption);
    args.require(kBirthMomentOption);
    if (const auto birth = args.text(kBirthMomentOption)) {
        naming.birth = args.birthFields(*birth, BirthForm::DateAndHour).value_or(BirthFields{});
    }
    naming.sex = args.sex(kSexOption).value_or(Sex::Male);
    // Every text goes through the GBK edge before anything starts.
    naming.surname = args.gbk(kSurnameOption).value_or(GbkText{});
    naming.fixedChar = args.gbk(kFixedOption);
    // Without --position, position "1" is used.
    naming.position = args.position(kPositionOption, kFixedOption).value_or(GbkText{"1"});
    return naming;
}

} // namespace velmora::cli
