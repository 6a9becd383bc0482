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

MomentParse ParseMoment(const std::string& text, bool withHour) {
    const std::optional<BirthFields> fields = ParseBirthText(text, withHour);
    if (!fields) {
        return {std::nullopt, true};
    }
    auto moment = BirthMoment::make(*fields);
    return {moment ? std::optional<BirthMoment>(*moment) : std::nullopt, false};
}

std::optional<Sex> ParseSex(const std::string& text) {
    if (text == "男") {
        return Sex::Male;
    }
    if (text == "女") {
        return Sex::Female;
    }
    return std::nullopt;
}

} // namespace velmora::cli
