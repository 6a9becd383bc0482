// The options of velmora-cli's commands: each declared once, with how its value is written and one line of help.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct Option {
    std::string_view name;  // "--birth"
    std::string_view value; // how the value is written, "YYYY-MM-DDTHH"; empty for a flag
    std::string_view help;  // one line for the usage text

    bool takesValue() const noexcept { return !value.empty(); }
};

// The same option with another line of help, for a command where it means something more particular.
constexpr Option Described(Option option, std::string_view help) {
    option.help = help;
    return option;
}

// The options several commands take.
inline constexpr Option kBirthMomentOption{"--birth", "YYYY-MM-DDTHH",
                                           "the birth date and hour (00 to 23), years 1900 to 2100"};
inline constexpr Option kBirthDateOption{"--birth", "YYYY-MM-DD", "the birth date, years 1900 to 2100"};
inline constexpr Option kSexOption{"--sex", "男|女", "the child's sex (男 unless given)"};
inline constexpr Option kSurnameOption{"--surname", "S", "the surname, one or two characters"};
inline constexpr Option kFixedOption{"--fixed", "F", "a generation character (辈分字) that every name holds"};
inline constexpr Option kPositionOption{"--position", "1|2|3",
                                        "where the generation character stands in the given name (1 unless given)"};
inline constexpr Option kLengthOption{"--length", "1|2|3", "characters in the given name (2 unless given)"};
inline constexpr Option kJsonOption{"--json", "", "prints JSON"};
inline constexpr Option kBatchOption{"--batch", "",
                                     "reads one name a line from standard input instead (JSON Lines; see --help)"};
inline constexpr Option kFromClassicsOption{"--from-classics", "", "names drawn from the clauses of the classics"};
inline constexpr Option kBooksOption{"--books", "BOOKS",
                                     "with --from-classics: the books to draw from, parted by commas (诗经,楚辞); "
                                     "all unless given"};
inline constexpr Option kSoundOkOption{"--sound-ok", "", "leaves out the names the sound check judges 不宜"};
inline constexpr Option kFavourableElementsOption{
    "--favourable-elements", "ELEMENTS", "the favourable elements named instead of the method's, such as 水木"};
inline constexpr Option kStoreOption{"--store", "FILE", "the shortlist file (the window's unless given)"};

// The user's character lists for one call.
inline constexpr Option kNoPreferencesOption{"--no-preferences", "",
                                             "without the saved lists of avoided characters and sounds"};
inline constexpr Option kAvoidOption{"--avoid", "CHARS", "avoids these characters too, for this call"};
inline constexpr Option kAvoidSoundOption{"--avoid-sound", "CHARS",
                                          "avoids every character read like these too, tones ignored, for this call"};
inline constexpr Option kPreferOption{"--prefer", "CHARS", "favours these characters too, for this call"};

// The options of a naming run, in the order the usage lists them: generate, rank and shortlist add take them all.
inline const std::vector<Option> kNamingOptions{kSurnameOption, kBirthMomentOption, kSexOption, kFixedOption,
                                                kPositionOption};
inline const std::vector<Option> kPreferenceOptions{kNoPreferencesOption, kAvoidOption, kAvoidSoundOption,
                                                    kPreferOption};

// The lists one after another, for a command that takes several groups of options.
inline std::vector<Option> Joined(std::initializer_list<std::vector<Option>> lists) {
    std::vector<Option> joined;
    for (const std::vector<Option>& list : lists) {
        joined.insert(joined.end(), list.begin(), list.end());
    }
    return joined;
}

// Asks a command for its usage; every command takes it.
inline constexpr Option kHelpOption{"--help", "", "prints this help"};
inline constexpr std::string_view kShortHelp = "-h";

} // namespace velmora::cli
