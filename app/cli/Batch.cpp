#include "app/cli/Batch.h"

#include "app/cli/Cli.h"
#include "app/cli/Json.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace velmora::cli {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// One line of input: at most kMaxBatchLineBytes bytes of it, and whether it was longer.
struct InputLine {
    std::string text;
    bool tooLong = false;
};

// Reads up to the next LF (dropped, with a CR before it); false at the end of input with nothing read.
bool ReadLine(std::istream& in, InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        return false;
    }
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.text.size() < kMaxBatchLineBytes) {
            line.text.push_back(static_cast<char>(c));
        } else {
            line.tooLong = true;
        }
    }
    if (!line.tooLong && line.text.ends_with('\r')) {
        line.text.pop_back();
    }
    return any;
}

// text with each byte that starts no valid UTF-8 sequence replaced by U+FFFD, so that it can stand in JSON.
std::string PrintableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        bool valid = length != 0 && pos + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            valid = (static_cast<unsigned char>(text[pos + i]) & 0xC0) == 0x80;
        }
        if (valid && length >= 3) {
            const auto second = static_cast<unsigned char>(text[pos + 1]);
            valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                    !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (valid) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            out.append("\xEF\xBF\xBD");
            ++pos;
        }
    }
    return out;
}

// The fields of a line: split at runs of blanks, tabs and ideographic spaces.
std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t separator = 0;
        if (pos < text.size()) {
            if (text[pos] == ' ' || text[pos] == '\t') {
                separator = 1;
            } else if (text.substr(pos).starts_with(kIdeographicSpace)) {
                separator = kIdeographicSpace.size();
            }
        }
        if (pos == text.size() || separator != 0) {
            if (!field.empty()) {
                fields.push_back(std::move(field));
                field.clear();
            }
            pos += std::max<std::size_t>(separator, 1);
        } else {
            field.push_back(text[pos++]);
        }
    }
    return fields;
}

// The first line of what a command printed as its error, without the program's name.
std::string ErrorMessage(const std::string& printed) {
    std::string message = printed.substr(0, printed.find('\n'));
    constexpr std::string_view kPrefix = "velmora-cli: ";
    if (message.starts_with(kPrefix)) {
        message.erase(0, kPrefix.size());
    }
    return message;
}

struct LineOutcome {
    std::optional<std::string> resultJson;
    std::string error;
};

// Runs command on one line's name.
LineOutcome RunLine(const CommandCall& call, BatchName names, const std::vector<std::string>& options,
                    const InputLine& line) {
    if (line.tooLong) {
        return {std::nullopt, "这一行超过 " + std::to_string(kMaxBatchLineBytes) + " 个字节，不是一个名字"};
    }
    const std::vector<std::string> fields = Fields(line.text);
    const std::size_t wanted = names == BatchName::SurnameAndGiven ? 2 : 1;
    if (fields.size() != wanted) {
        return {std::nullopt, names == BatchName::SurnameAndGiven ? "每行写一个姓和一个名字，中间用空格或制表符分开"
                                                                  : "每行写一个名字"};
    }
    if (std::any_of(fields.begin(), fields.end(), [](const std::string& field) { return field.starts_with('-'); })) {
        return {std::nullopt, "姓和名字不能以“-”开头"};
    }
    std::vector<std::string> args = fields;
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out, err;
    const int code = call.command.execute(Invocation{args, call.tables, out, err, call.invocation.in});
    if (code != kExitOk) {
        return {std::nullopt, ErrorMessage(err.str())};
    }
    std::string json = std::move(out).str();
    while (!json.empty() && (json.back() == '\n' || json.back() == '\r')) {
        json.pop_back();
    }
    return {std::move(json), {}};
}

} // namespace

int RunBatch(const CommandCall& call, BatchName names, std::optional<Option> jsonFlag) {
    const std::vector<std::string>& given = call.invocation.args;
    std::vector<std::string> options;
    std::copy_if(given.begin(), given.end(), std::back_inserter(options),
                 [](const std::string& arg) { return arg != kBatchOption.name; });
    if (jsonFlag && !call.args.has(*jsonFlag)) {
        options.emplace_back(jsonFlag->name);
    }

    // The options on a sample name: a usage error in them stops before any input is read.
    {
        std::vector<std::string> sample = names == BatchName::SurnameAndGiven ? std::vector<std::string>{"王", "小明"}
                                                                              : std::vector<std::string>{"小明"};
        sample.insert(sample.end(), options.begin(), options.end());
        std::ostringstream out, err;
        if (call.command.execute(Invocation{sample, call.tables, out, err, call.invocation.in}) == kExitUsage) {
            call.err << err.str();
            return kExitUsage;
        }
    }

    bool anyFailed = false;
    InputLine line;
    for (long long number = 1; ReadLine(call.invocation.in, line); ++number) {
        const LineOutcome outcome = RunLine(call, names, options, line);
        JsonObject object;
        object.add("line", number).add("input", PrintableUtf8(line.text));
        if (outcome.resultJson) {
            object.addRaw("result", *outcome.resultJson);
        } else {
            object.add("error", PrintableUtf8(outcome.error));
            anyFailed = true;
        }
        call.out << object.str() << '\n';
        call.out.flush();
    }
    return anyFailed ? kExitInput : kExitOk;
}

} // namespace velmora::cli
