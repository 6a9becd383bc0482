// Splits a command's arguments into positional ones, options with a value and flags.
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/Result.h"
#include "facilities/Sex.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::cli {

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // --name value
    std::set<std::string> flags;                // --name

    bool has(const std::string& flag) const { return flags.contains(flag); }
    std::optional<std::string> option(const std::string& name) const;
};

// Fails (with a message for a usage error) on an unknown option, an option without its value, or an option given
// twice.
Result<Arguments> ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                                 const std::set<std::string>& flagOptions);

// A birth date written YYYY-MM-DD (hour 0), or a birth moment written YYYY-MM-DDTHH.
struct MomentParse {
    std::optional<BirthMoment> moment; // none when the text is malformed or names no moment the calendar covers
    bool malformed = false;            // the text has another form: a usage error
};
MomentParse ParseMoment(const std::string& text, bool withHour);

// The sex written 男 or 女; none for any other text.
std::optional<Sex> ParseSex(const std::string& text);

} // namespace velmora::cli
