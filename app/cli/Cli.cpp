#include "app/cli/Cli.h"

#include "app/cli/Commands.h"
#include "velmora/Version.h"

#include <memory>
#include <ostream>
#include <sstream>

namespace velmora::cli {

const std::vector<std::unique_ptr<Command>>& Commands() {
    static const std::vector<std::unique_ptr<Command>> commands =
        CommandList(MakeLookupCommand(), MakeNumberCommand(), MakeGridsCommand(), MakeChartCommand(), MakeStarCommand(),
                    MakeEvaluateCommand(), MakeGenerateCommand(), MakeRankCommand(), MakeSoundCommand(),
                    MakeSourceCommand(), MakeLibraryCommand(), MakeShortlistCommand());
    return commands;
}

std::string UsageText() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& command : Commands()) {
        rows.emplace_back(std::string(command->name()), std::string(command->summary()));
    }
    return "usage: velmora-cli COMMAND [ARGUMENTS]\n"
           "       velmora-cli COMMAND --help\n"
           "       velmora-cli --help | --version\n"
           "\n"
           "commands:\n" +
           TwoColumns(rows, "  ") +
           "\n"
           "Each command prints its own usage, with every option it takes, for --help or -h: velmora-cli rank --help,\n"
           "velmora-cli shortlist add --help.\n"
           "\n"
           "With --batch, evaluate, grids, sound and source read one name a line from standard input (a surname and a\n"
           "given name separated by a blank or a tab; for source a given name) and print one JSON object a line, in\n"
           "input order: {\"line\",\"input\",\"result\"} or {\"line\",\"input\",\"error\"}.\n"
           "\n"
           "options:\n" +
           TwoColumns({{"-h, --help", "prints this help"}, {"--version", "prints the program's version"}}, "  ") +
           "\n"
           "Texts are read and printed as UTF-8.\n" +
           std::string(ExitCodesText());
}

std::string VersionText() {
    return "velmora-cli " + std::string(kVersion);
}

int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::ostream& out,
           std::ostream& err) {
    std::istringstream nothing;
    return RunCli(args, tables, nothing, out, err);
}

int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::istream& in,
           std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << UsageText();
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << UsageText();
        return kExitOk;
    }
    if (args[0] == "--version") {
        out << VersionText() << '\n';
        return kExitOk;
    }
    for (const auto& command : Commands()) {
        if (command->name() == args[0]) {
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            return command->execute(Invocation{rest, tables, out, err, in});
        }
    }
    err << "velmora-cli: unknown command '" << args[0] << "'\n\n" << UsageText();
    return kExitUsage;
}

} // namespace velmora::cli
