// A command's arguments read against the options it declares: the one place where the command line's words become
// values (birth, sex, position, books, integers, texts in GBK), for every command alike.
#pragma once

#include "analysis/FavourableElements.h"
#include "app/cli/Option.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// Why a command stops before it starts: a usage error (the call's words are off) or an input the user must fix.
struct Refusal {
    int code = 0; // kExitUsage or kExitInput
    std::string message;
};

// How a birth is written: YYYY-MM-DD (hour 0) or YYYY-MM-DDTHH.
enum class BirthForm { Date, DateAndHour };

// An integer argument, strictly: an optional sign and digits, nothing else.
bool ParseInteger(std::string_view text, long long& value);

class OptionReader {
public:
    // Splits args into positional words, options with their values and flags. An option the command does not take,
    // an option without its value and an option with a value given twice are usage errors. "--help" and "-h" ask for
    // the usage.
    OptionReader(std::string_view command, const std::vector<std::string>& args, const std::vector<Option>& options);

    bool helpAsked() const noexcept { return m_helpAsked; }
    const std::vector<std::string>& positional() const noexcept { return m_positional; }
    bool has(const Option& option) const { return m_given.contains(option.name); }
    // The option's value as typed (UTF-8); none when it is not given.
    std::optional<std::string> text(const Option& option) const;

    // The readers. Each gives nothing when its text is unusable and keeps why (see refused()); an option that is not
    // given gives nothing and is no failure unless the reader says otherwise.

    // A usage error naming the option when it is not given.
    void require(const Option& option);
    // Text through the GBK edge: an input error names a character GBK cannot hold.
    std::optional<GbkText> gbk(std::string_view utf8);
    std::optional<GbkText> gbk(const Option& option);
    // A birth in the form asked for (a usage error otherwise), its fields not yet checked against the calendar.
    std::optional<BirthFields> birthFields(std::string_view text, BirthForm form);
    // The same, and a date the calendar covers (an input error, message::kInvalidBirthMoment, otherwise).
    std::optional<BirthMoment> birthMoment(std::string_view text, BirthForm form);
    // 男 or 女.
    std::optional<Sex> sex(const Option& option);
    // A whole number from low to high.
    std::optional<long long> integer(const Option& option, long long low, long long high);
    // The place of the generation character, "1", "2" or "3" ("1" when not given); it goes with fixed.
    std::optional<GbkText> position(const Option& option, const Option& fixed);
    // Element names such as 水木: each of 金木水火土 at most once (an input error naming the character otherwise).
    std::optional<analysis::ElementList> elements(const Option& option);
    // Book names parted by commas (, ， or 、), blanks around them dropped; an input error when none is left.
    std::optional<std::vector<GbkText>> books(const Option& option);

    // Keeps a failure found by the command itself. The first usage error wins over any input error, so that a call
    // with both is told first that its words are off.
    void refuseUsage(std::string message);
    void refuseInput(std::string message);
    bool refused() const noexcept { return m_refusal.has_value(); }
    const Refusal& refusal() const { return *m_refusal; }

private:
    std::string m_command;
    std::vector<std::string> m_positional;
    std::map<std::string, std::optional<std::string>, std::less<>> m_given; // a flag has no value
    bool m_helpAsked = false;
    std::optional<Refusal> m_refusal;
};

} // namespace velmora::cli
