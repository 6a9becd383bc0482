#include "app/cli/Cli.h"

#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <charconv>
#include <functional>
#include <map>
#include <ostream>
#include <string_view>

namespace velmora::cli {

namespace {

using knowledge::KnowledgeTables;

// A command's arguments and where its output goes.
struct Invocation {
    const std::vector<std::string>& args; // without the command name
    const KnowledgeTables& tables;
    std::ostream& out;
    std::ostream& err;

    int usageError(const std::string& message) const {
        err << "velmora-cli: " << message << "\n\n" << UsageText();
        return kExitUsage;
    }
    int inputError(const std::string& message) const {
        err << message << '\n';
        return kExitInput;
    }
};

// An integer argument, strictly: an optional sign and digits, nothing else.
bool ParseInteger(std::string_view text, long long& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

int Lookup(const Invocation& call) {
    if (call.args.size() != 1) {
        return call.usageError("lookup takes one text");
    }
    auto text = Utf8ToGbk(call.args[0]);
    if (!text) {
        return call.inputError(text.error().message);
    }
    for (const GbkText& character : SplitCharacters(*text)) {
        JsonObject line;
        line.add("char", GbkToUtf8(character))
            .add("stroke", knowledge::LookupStroke(call.tables, character))
            .add("display_strokes", knowledge::CharacterStrokes(call.tables, character))
            .add("ordinary_strokes", knowledge::TraditionalStrokes(call.tables, character))
            .add("element", GbkToUtf8(knowledge::CharacterElement(call.tables, character)))
            .add("pinyin", GbkToUtf8(knowledge::NamePinyin(call.tables, character, false)))
            .add("traditional", GbkToUtf8(knowledge::ToTraditional(call.tables, character)));
        call.out << line.str() << '\n';
    }
    return kExitOk;
}

int Number(const Invocation& call) {
    long long number = 0;
    if (call.args.size() != 1 || !ParseInteger(call.args[0], number)) {
        return call.usageError("number takes one integer");
    }
    const int clamped = number < 0 || number > 1000 ? 0 : static_cast<int>(number);
    static constexpr const char* kKeys[] = {"title", "verdict", "fortune", "family", "health", "meaning"};
    JsonObject row;
    for (int column = 0; column < knowledge::kNumberColumnCount; ++column) {
        row.add(kKeys[column], GbkToUtf8(knowledge::NumberCell(call.tables, clamped, column)));
    }
    call.out << row.str() << '\n';
    return kExitOk;
}

using Command = std::function<int(const Invocation&)>;

const std::map<std::string, Command, std::less<>>& Commands() {
    static const std::map<std::string, Command, std::less<>> commands{
        {"lookup", Lookup},
        {"number", Number},
    };
    return commands;
}

} // namespace

std::string UsageText() {
    return "usage: velmora-cli COMMAND [ARGUMENTS]\n"
           "\n"
           "commands:\n"
           "  lookup TEXT   strokes, element, pinyin and traditional form of each character (JSON Lines)\n"
           "  number N      the six cells of row N of the 81-number table (JSON)\n"
           "\n"
           "Texts are read and printed as UTF-8. Exit code 0 on success, 1 for an input to fix, 2 for a usage error.\n";
}

int RunCli(const std::vector<std::string>& args, const KnowledgeTables& tables, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << UsageText();
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << UsageText();
        return kExitOk;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        err << "velmora-cli: unknown command '" << args[0] << "'\n\n" << UsageText();
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return command->second(Invocation{rest, tables, out, err});
}

} // namespace velmora::cli
