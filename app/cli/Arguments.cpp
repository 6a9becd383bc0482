#include "app/cli/Arguments.h"

#include <charconv>

namespace velmora::cli {

std::optional<std::string> Arguments::option(const std::string& name) const {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

Result<Arguments> ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                                 const std::set<std::string>& flagOptions) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            parsed.positional.push_back(arg);
        } else if (flagOptions.contains(arg)) {
            parsed.flags.insert(arg);
        } else if (valueOptions.contains(arg)) {
            if (i + 1 == args.size()) {
                return Error{arg + " needs a value"};
            }
            if (!parsed.options.emplace(arg, args[++i]).second) {
                return Error{arg + " is given twice"};
            }
        } else {
            return Error{"unknown option " + arg};
        }
    }
    return parsed;
}

namespace {

// Reads exactly `digits` decimal digits from text at pos.
std::optional<int> Digits(const std::string& text, std::size_t pos, std::size_t digits) {
    if (pos + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = pos; i < pos + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

MomentParse ParseMoment(const std::string& text, bool withHour) {
    // YYYY-MM-DD, then THH when an hour is wanted.
    const std::size_t expected = withHour ? 13 : 10;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = withHour ? Digits(text, 11, 2) : std::optional<int>(0);
    const bool separators =
        text.size() == expected && text[4] == '-' && text[7] == '-' && (!withHour || text[10] == 'T');
    if (!separators || !year || !month || !day || !hour) {
        return {std::nullopt, true};
    }
    auto moment = BirthMoment::make(*year, *month, *day, *hour);
    return {moment ? std::optional<BirthMoment>(*moment) : std::nullopt, false};
}

} // namespace velmora::cli
