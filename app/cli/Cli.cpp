#include "app/cli/Cli.h"

#include "app/cli/Invocation.h"
#include "facilities/TextCodec.h"
#include "velmora/Version.h"

#include <charconv>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>

namespace velmora::cli {

namespace {

const std::map<std::string, Command, std::less<>>& Commands() {
    // clang-format off
    static const std::map<std::string, Command, std::less<>> commands{
        {"lookup", LookupCommand},
        {"number", NumberCommand},
        {"grids", GridsCommand},
        {"chart", ChartCommand},
        {"star", StarCommand},
        {"evaluate", EvaluateCommand},
        {"generate", GenerateCommand},
        {"library", LibraryCommand},
        {"sound", SoundCommand},
        {"source", SourceCommand},
        {"rank", RankCommand},
        {"shortlist", ShortlistCommand},
    };
    // clang-format on
    return commands;
}

} // namespace

int Invocation::usageError(const std::string& message) const {
    err << "velmora-cli: " << message << "\n\n" << UsageText();
    return kExitUsage;
}

int Invocation::inputError(const std::string& message) const {
    err << message << '\n';
    return kExitInput;
}

std::string DisplayText(GbkView gbk) {
    std::string utf8 = GbkToUtf8(gbk);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
}

bool ParseInteger(std::string_view text, long long& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

std::string UsageText() {
    return "usage: velmora-cli COMMAND [ARGUMENTS]\n"
           "\n"
           "commands:\n"
           "  lookup TEXT   strokes, element, pinyin and traditional form of each character, and for name\n"
           "           characters their meaning, level, sentiment, name reading and shares by sex (JSON Lines)\n"
           "  number N      the six cells of row N of the 81-number table (JSON)\n"
           "  grids SURNAME GIVEN [--birth YYYY-MM-DD]   five grids, talents, verdicts, scores (JSON)\n"
           "  grids --batch [--birth YYYY-MM-DD]   the same for each line of standard input (JSON Lines)\n"
           "  chart YYYY-MM-DDTHH [--favourable-elements ELEMENTS] [--json]   the birth chart of a moment, the\n"
           "           strength of its elements and its favourable elements (五行喜用); --favourable-elements 水木\n"
           "           names them instead; --json gives the chart and every number of the method as one object\n"
           "  star MONTH DAY   the star sign of a day\n"
           "  evaluate SURNAME GIVEN --birth YYYY-MM-DDTHH [--last-run-length 0|1|2] [--fixed-char-used --score S]\n"
           "                [--json]   the written evaluation of a name\n"
           "  evaluate --batch --birth YYYY-MM-DDTHH [...]   the --json evaluation of each line of standard input\n"
           "  generate --surname S --birth YYYY-MM-DDTHH [--sex 男|女] [--length 1|2|3] [--fixed F --position P]\n"
           "           [--threshold N] [--no-candidates] [--sound-ok] [--seed N] [--json]   one generation run\n"
           "           (--sound-ok leaves out names the sound check judges 不宜)\n"
           "           [--no-preferences] [--avoid CHARS] [--avoid-sound CHARS] [--prefer CHARS]   with the saved\n"
           "           lists of avoided characters and sounds, or without them, and these added for this call\n"
           "           [--from-classics [--books 诗经,楚辞,...]]   names drawn from the clauses of the classics (all\n"
           "           books unless --books names some), each listed with its sentence\n"
           "  library encrypt|decrypt --sex 男|女 IN OUT   enciphers or deciphers a name-library list\n"
           "  sound SURNAME GIVEN [--sex 男|女] [--json]   the sound check of a name: readings, tones, verdict and\n"
           "           reasons\n"
           "  source GIVEN [--limit N] [--json]   sentences of the classics that hold the name's characters, best\n"
           "                first (10 unless --limit says otherwise)\n"
           "  sound --batch [...], source --batch [...]   the same for each line of standard input (JSON Lines;\n"
           "           source reads a given name a line)\n"
           "  rank --surname S --birth YYYY-MM-DDTHH [--sex 男|女] [--length 1|2|3] [--fixed F --position P]\n"
           "       [--min-score N] [--favoured] [--sound-ok|--sound-good] [--with-source] [--levels-12]\n"
           "       [--supplies-missing] [--meaning WORDS] [--max-strokes N] [--from-classics] [--top N] [--json]\n"
           "       the best names of every name the library forms (100 unless --top), by score, then how common\n"
           "       the characters are for the sex, then code order; one line each (name[score分], sound verdict,\n"
           "       ordinary strokes, source), or with --json a list of {\"name\",\"given\",\"score\",\"parts\",\n"
           "       \"sound\",\"source\",\"meanings\",\"strokes\"}. --favoured keeps names of favoured characters "
           "only;\n"
           "       --meaning keeps names with a character whose meaning holds one of the words; the saved lists and\n"
           "       --no-preferences, --avoid, --avoid-sound and --prefer as for generate; --from-classics ranks\n"
           "       the names the classics can give instead (characters of the library standing in one clause)\n"
           "  shortlist add NAME --surname S --birth YYYY-MM-DDTHH [--sex 男|女] [--fixed F [--position 1|2|3]]\n"
           "            [--from-classics] [--note TEXT]   scores a full name (starting with its surname S) as a run\n"
           "            would with these inputs and keeps it in the shortlist\n"
           "  shortlist list [--json] | remove NAME | export [--output FILE]   the shortlist, in its order; export\n"
           "            writes CSV (UTF-8 with a byte-order mark) to standard output unless --output says where\n"
           "            (every shortlist action: [--store FILE], by default the window's shortlist file)\n"
           "\n"
           "With --batch, each line of standard input holds a surname and a given name separated by a blank or a tab;\n"
           "each gives one JSON object, {\"line\",\"input\",\"result\"} or {\"line\",\"input\",\"error\"}, in input "
           "order.\n"
           "\n"
           "  --version   the program's version\n"
           "\n"
           "Texts are read and printed as UTF-8. Exit code 0 on success, 1 for an input to fix, 2 for a usage error.\n";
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
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        err << "velmora-cli: unknown command '" << args[0] << "'\n\n" << UsageText();
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return command->second(Invocation{rest, tables, out, err, in});
}

} // namespace velmora::cli
