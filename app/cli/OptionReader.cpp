/*
 * Turns a command's argument words into positional words, option texts and flags in one pass, then
 * converts option texts on demand into typed values such as integers, sex, births, elements, books
 * and GBK text. The readers look up what the constructor stored in m_given. On bad text a reader
 * returns nothing and records a Refusal instead of stopping, so a command can call all its readers
 * and check refused() once. A usage error recorded anywhere takes precedence over an input error.
 */
#include "app/cli/OptionReader.h"

#include "app/cli/Cli.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"

#include <algorithm>
#include <charconv>

namespace velmora::cli {

// The leading '+' is dropped because from_chars takes only '-'. The whole text must be consumed
// and must fit in long long, so "+12" gives 12 while "", "+", "12a", " 12" and an out-of-range
// value all fail.
bool ParseInteger(std::string_view text, long long& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

OptionReader::OptionReader(std::string_view command, const std::vector<std::string>& args,
                           const std::vector<Option>& options)
    : m_command(command) {
    // "--help" or "-h" anywhere among the words sets the flag and is otherwise ignored. Any other
    // word not starting with "--" is positional, so "-5" or a lone "-" lands there.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == kHelpOption.name || arg == kShortHelp) {
            m_helpAsked = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            m_positional.push_back(arg);
            continue;
        }
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const Option& known) { return known.name == arg; });
        if (option == options.end()) {
            refuseUsage(m_command + " does not take " + arg);
            continue;
        }
        if (!option->takesValue()) {
            m_given.emplace(arg, std::nullopt); // a flag given twice is given
        } else if (i + 1 == args.size()) {
            refuseUsage(arg + " needs a value");
        } else if (!m_given.emplace(arg, args[++i]).second) {
            refuseUsage(arg + " is given twice");
        }
    }
}

std::optional<std::string> OptionReader::text(const Option& option) const {
    const auto found = m_given.find(option.name);
    return found == m_given.end() ? std::nullopt : found->second;
}

void OptionReader::require(const Option& option) {
    if (!has(option)) {
        refuseUsage(m_command + " needs " + std::string(option.name) +
                    (option.takesValue() ? " " + std::string(option.value) : std::string()));
    }
}

std::optional<GbkText> OptionReader::gbk(std::string_view utf8) {
    Result<GbkText> converted = Utf8ToGbk(utf8);
    if (!converted) {
        refuseInput(converted.error().message);
        return std::nullopt;
    }
    return std::move(converted).value();
}

std::optional<GbkText> OptionReader::gbk(const Option& option) {
    const std::optional<std::string> typed = text(option);
    return typed ? gbk(*typed) : std::nullopt;
}

std::optional<BirthFields> OptionReader::birthFields(std::string_view text, BirthForm form) {
    const bool withHour = form == BirthForm::DateAndHour;
    std::optional<BirthFields> fields = ParseBirthText(text, withHour);
    if (!fields) {
        refuseUsage("a birth " +
                    std::string(withHour ? "moment is written YYYY-MM-DDTHH" : "date is written YYYY-MM-DD") +
                    ", not '" + std::string(text) + "'");
    }
    return fields;
}

// Two stages: the written form first, a usage error if wrong, then the calendar check in
// BirthMoment::make, an input error. A bad form skips the second stage.
std::optional<BirthMoment> OptionReader::birthMoment(std::string_view text, BirthForm form) {
    const std::optional<BirthFields> fields = birthFields(text, form);
    if (!fields) {
        return std::nullopt;
    }
    Result<BirthMoment> moment = BirthMoment::make(*fields);
    if (!moment) {
        refuseInput(std::string(message::kInvalidBirthMoment));
        return std::nullopt;
    }
    return *moment;
}

std::optional<Sex> OptionReader::sex(const Option& option) {
    const std::optional<std::string> typed = text(option);
    if (!typed) {
        return std::nullopt;
    }
    if (*typed == "男") {
        return Sex::Male;
    }
    if (*typed == "女") {
        return Sex::Female;
    }
    refuseUsage(std::string(option.name) + " takes 男 or 女");
    return std::nullopt;
}

std::optional<long long> OptionReader::integer(const Option& option, long long low, long long high) {
    const std::optional<std::string> typed = text(option);
    long long value = 0;
    if (!typed) {
        return std::nullopt;
    }
    if (ParseInteger(*typed, value) && value >= low && value <= high) {
        return value;
    }
    const std::string name(option.name);
    // A range of exactly three values is spelled out, so integer(kLengthOption, 1, 3) refuses with
    // "--length is 1, 2 or 3". Wider ranges read like "--top is a whole number from 1 to 100000".
    if (high - low == 2) {
        refuseUsage(name + " is " + std::to_string(low) + ", " + std::to_string(low + 1) + " or " +
                    std::to_string(high));
    } else {
        refuseUsage(name + " is a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return std::nullopt;
}

// Without the option the place is "1", whether or not fixed is given. With it, fixed must be given
// too and the value must be 1 to 3.
std::optional<GbkText> OptionReader::position(const Option& option, const Option& fixed) {
    if (!has(option)) {
        return GbkText{"1"};
    }
    if (!has(fixed)) {
        refuseUsage(std::string(option.name) + " goes with " + std::string(fixed.name));
        return std::nullopt;
    }
    const std::optional<long long> place = integer(option, 1, 3);
    return place ? std::optional<GbkText>(GbkText{std::to_string(*place)}) : std::nullopt;
}

std::optional<analysis::ElementList> OptionReader::elements(const Option& option) {
    const std::optional<GbkText> typed = gbk(option);
    if (!typed) {
        return std::nullopt;
    }
    Result<analysis::ElementList> named = analysis::ParseElementNames(*typed);
    if (!named) {
        refuseInput(named.error().message);
        return std::nullopt;
    }
    return std::move(named).value();
}

std::optional<std::vector<GbkText>> OptionReader::books(const Option& option) {
    const std::optional<std::string> typed = text(option);
    if (!typed) {
        return std::nullopt;
    }
    std::vector<GbkText> books;
    bool convertible = true;
    std::string name;
    // flush trims ASCII spaces only, skips a piece that is all spaces and converts the rest to
    // GBK. A failed conversion marks the whole list unusable, its input error already recorded by
    // gbk.
    const auto flush = [&] {
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first != std::string::npos) {
            std::optional<GbkText> book = gbk(std::string_view(name).substr(first, last - first + 1));
            convertible = convertible && book.has_value();
            if (book) {
                books.push_back(std::move(*book));
            }
        }
        name.clear();
    };
    // The scan tries each separator at every byte. The full-width comma and 、 are multi-byte UTF-8
    // sequences, matched and skipped whole. For "诗经, 楚辞、" this gives 诗经 and 楚辞, and the trailing
    // mark adds nothing.
    for (std::size_t i = 0; i < typed->size();) {
        std::size_t separator = 0;
        for (const std::string_view mark : {std::string_view(","), std::string_view("，"), std::string_view("、")}) {
            if (typed->compare(i, mark.size(), mark) == 0) {
                separator = mark.size();
            }
        }
        if (separator > 0) {
            flush();
            i += separator;
        } else {
            name += (*typed)[i++];
        }
    }
    flush();
    // A list with an unconvertible name returns nothing without a second message. A list with no
    // names, such as ",,", is its own input error.
    if (!convertible) {
        return std::nullopt;
    }
    if (books.empty()) {
        refuseInput(std::string(message::kChooseBooks));
        return std::nullopt;
    }
    return books;
}

// A usage error replaces a kept input error but not an earlier usage error, so the first usage
// error is the one reported.
void OptionReader::refuseUsage(std::string message) {
    if (!m_refusal || m_refusal->code != kExitUsage) {
        m_refusal = Refusal{kExitUsage, std::move(message)};
    }
}

void OptionReader::refuseInput(std::string message) {
    if (!m_refusal) {
        m_refusal = Refusal{kExitInput, std::move(message)};
    }
}

} // namespace velmora::cli
