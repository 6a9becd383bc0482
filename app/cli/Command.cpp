/*
 * Builds the usage text that every command prints and runs one command call. The usage text uses a
 * small layout engine that splits text into words, treating a bracketed part as one word, and
 * fills lines to kWidth terminal columns. Command::execute wraps the arguments in a CommandCall,
 * answers help first, then reports refusals and wrong word counts, and only then calls the
 * subclass's run(). CommandGroup copies its subcommands' call forms into its own synopsis. It
 * passes a call on to the subcommand named by the first word that is not an option, and otherwise
 * falls back to the plain command path.
 */
#include "app/cli/Command.h"

#include "app/cli/Cli.h"

#include <algorithm>

namespace velmora::cli {

namespace {

// Columns a UTF-8 text takes on a terminal: two for a wide (CJK) character, one for any other.
std::size_t DisplayWidth(std::string_view utf8) {
    // Only lead bytes are counted and continuation bytes are skipped. "林a" is E6 9E 97 61, which
    // makes 2 + 1 = 3 columns.
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte
        }
        width += byte >= 0xE3 ? 2 : 1; // from U+3000 on: CJK punctuation, kana, hanzi, full-width forms
    }
    return width;
}

constexpr std::size_t kWidth = 100; // columns of a usage text

// The words of text, split at blanks outside brackets: "[--fixed F [--position 1|2|3]]" stays one word.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Bracket depth: a blank counts as a separator only at depth 0, so a nested option group stays
    // one word.
    int depth = 0;
    for (const char c : text) {
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        // A run of several blanks gives no empty words, because a word is pushed only when it
        // holds something.
        if (c == ' ' && depth == 0) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    // The text need not end in a blank, so the last word is flushed here.
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

// The words laid out in lines of at most kWidth columns (a longer word stands alone): the first line goes on from
// column, the others start with indent. Ends in a line break.
std::string Filled(const std::vector<std::string>& words, std::size_t column, std::string_view indent) {
    std::string text;
    // lineEmpty keeps the first word of each line from getting a leading space or a break. A word
    // wider than the room left therefore still goes on a line of its own.
    bool lineEmpty = true;
    for (const std::string& word : words) {
        const std::size_t width = DisplayWidth(word);
        // A break happens only if the blank and the word would pass kWidth. At column 90, a word
        // 12 columns wide gives 90 + 1 + 12 = 103 > 100, so it starts a new indented line.
        if (!lineEmpty && column + 1 + width > kWidth) {
            text += "\n" + std::string(indent);
            // After a break the column restarts at the indent's width, not at 0.
            column = DisplayWidth(indent);
            lineEmpty = true;
        }
        if (!lineEmpty) {
            text += ' ';
            ++column;
        }
        text += word;
        column += width;
        lineEmpty = false;
    }
    // An empty word list still gives "\n", so a blank line in a description stays a blank line.
    return text + "\n";
}

// Each line of text (a paragraph) filled to kWidth columns.
std::string Paragraphs(std::string_view text) {
    std::string filled;
    // find returns npos for the last line without a break, and min clamps that to the text's end.
    // A text ending in "\n" stops once start reaches its size.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        filled += Filled(SplitWords(text.substr(start, end - start)), 0, "");
        start = end + 1;
    }
    return filled;
}

// The word after the group's name that names a subcommand: the first that is no option and no option's value.
std::optional<std::size_t> SubcommandWord(const std::vector<std::string>& args, const std::vector<Option>& options) {
    // Given {"--surname", "林", "add"} where --surname takes a value, i = 0 skips to i = 2, and the
    // result is 2.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("-")) {
            return i;
        }
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const Option& known) { return known.name == args[i]; });
        // An unknown word starting with "-" is passed over alone, because it is not known to take
        // a value.
        if (option != options.end() && option->takesValue()) {
            ++i;
        }
    }
    return std::nullopt;
}

// When there is no blank, rfind gives npos and npos + 1 wraps to 0, so "rank" stays "rank" and
// "shortlist add" gives "add".
std::string LastWord(std::string_view name) {
    return std::string(name.substr(name.rfind(' ') + 1));
}

} // namespace

std::string_view ExitCodesText() {
    return "Exit codes: 0 done; 1 an input or data fault to fix, the message says what (with --batch: a line failed);\n"
           "2 a usage error; 3 an internal fault, broken built-in data or a bug in velmora-cli.\n";
}

std::string TwoColumns(const std::vector<std::pair<std::string, std::string>>& rows, std::string_view indent) {
    std::size_t widest = 0;
    for (const auto& [left, right] : rows) {
        widest = std::max(widest, DisplayWidth(left));
    }
    // The right column starts three columns past the widest left text. With indent "  " and a
    // widest left text of 10 columns, the column is 15.
    const std::size_t column = DisplayWidth(indent) + widest + 3;
    std::string text;
    for (const auto& [left, right] : rows) {
        // The padding is column minus the indent and left widths, which is never negative because
        // widest bounds every left text. Continuation lines of the right text are indented to the
        // same column.
        text += std::string(indent) + left + std::string(column - DisplayWidth(indent) - DisplayWidth(left), ' ') +
                Filled(SplitWords(right), column, std::string(column, ' '));
    }
    return text;
}

// The streams and tables are copied out of the invocation so that run() can reach them directly.
// The arguments are read against this command's own option list.
CommandCall::CommandCall(const Command& called, const Invocation& with)
    : command(called), invocation(with), tables(with.tables), out(with.out), err(with.err),
      args(called.name(), with.args, called.options()) {}

int CommandCall::usageError(const std::string& message) const {
    // A blank line separates the message from the full usage text.
    err << "velmora-cli: " << message << "\n\n" << command.usage();
    return kExitUsage;
}

int CommandCall::inputError(const std::string& message) const {
    err << message << '\n';
    return kExitInput;
}

int CommandCall::refused() const {
    const Refusal& refusal = args.refusal();
    // The refusal's code decides its form: usage refusals get the usage text, and any other code
    // is reported as an input error.
    return refusal.code == kExitUsage ? usageError(refusal.message) : inputError(refusal.message);
}

// The definition's string_views are copied into owned strings, so the command does not depend on
// the definition's storage.
Command::Command(Definition definition)
    : m_name(definition.name), m_summary(definition.summary), m_synopsis(std::move(definition.synopsis)),
      m_description(definition.description), m_options(std::move(definition.options)), m_words(definition.words) {}

std::string Command::usage() const {
    std::string text;
    // Each form's lines go on under its first option.
    const std::string indent(DisplayWidth("usage: velmora-cli ") + DisplayWidth(m_name) + 1, ' ');
    for (std::size_t i = 0; i < m_synopsis.size(); ++i) {
        // Later forms start with seven blanks, the width of "usage: ", so every "velmora-cli"
        // lines up.
        const std::string start = (i == 0 ? "usage: " : "       ") + std::string("velmora-cli");
        text += start + " " + Filled(SplitWords(m_synopsis[i]), DisplayWidth(start) + 1, indent);
    }
    text += "\n" + Paragraphs(m_description);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& option : m_options) {
        // An option that takes a value is shown with its placeholder, as in "--seed N". A flag
        // shows its name alone.
        rows.emplace_back(std::string(option.name) + (option.takesValue() ? " " + std::string(option.value) : ""),
                          std::string(option.help));
    }
    // The help row is added last, since the definition's options do not include --help.
    rows.emplace_back(std::string(kShortHelp) + ", " + std::string(kHelpOption.name), std::string(kHelpOption.help));
    text += "\noptions:\n" + TwoColumns(rows, "  ") + "\n" + std::string(ExitCodesText());
    return text;
}

int Command::execute(const Invocation& invocation) const {
    CommandCall call(*this, invocation);
    // Help is checked before refusals, so --help prints the usage even when the other arguments
    // are malformed.
    if (call.args.helpAsked()) {
        invocation.out << usage();
        return kExitOk;
    }
    if (call.args.refused()) {
        return call.refused();
    }
    // No count means any number of words. With --batch the words come from standard input, so the
    // count is not checked.
    if (m_words.count && !call.args.has(kBatchOption) && call.args.positional().size() != *m_words.count) {
        return call.usageError(m_name + " takes " + std::string(m_words.what));
    }
    return run(call);
}

namespace {

Command::Definition WithSubcommandForms(Command::Definition definition,
                                        const std::vector<std::unique_ptr<Command>>& subcommands) {
    for (const auto& subcommand : subcommands) {
        // Each subcommand's forms are appended in subcommand order after the group's own forms.
        definition.synopsis.insert(definition.synopsis.end(), subcommand->synopsis().begin(),
                                   subcommand->synopsis().end());
    }
    return definition;
}

} // namespace

CommandGroup::CommandGroup(Definition definition, std::vector<std::unique_ptr<Command>> subcommands)
    : Command(WithSubcommandForms(std::move(definition), subcommands)), m_subcommands(std::move(subcommands)) {}

std::string CommandGroup::usage() const {
    std::string text = Command::usage();
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& subcommand : m_subcommands) {
        rows.emplace_back(LastWord(subcommand->name()), std::string(subcommand->summary()));
    }
    const std::string list = "subcommands (velmora-cli " + std::string(name()) + " SUBCOMMAND --help for each one's " +
                             "options):\n" + TwoColumns(rows, "  ") + "\n";
    // The base usage always contains "\noptions:\n". Inserting one character past it puts the
    // subcommand list just before "options:".
    return text.insert(text.find("\noptions:\n") + 1, list);
}

int CommandGroup::execute(const Invocation& invocation) const {
    if (const auto word = SubcommandWord(invocation.args, options())) {
        for (const auto& subcommand : m_subcommands) {
            // Subcommands are matched by the last word of their name, which is the word typed
            // after the group's name.
            if (LastWord(subcommand->name()) == invocation.args[*word]) {
                std::vector<std::string> rest = invocation.args;
                // Only the subcommand's word is removed. Group options given before it stay and
                // are read by the subcommand.
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(*word));
                return subcommand->execute(
                    Invocation{rest, invocation.tables, invocation.out, invocation.err, invocation.in});
            }
        }
    }
    // With no word, or a word that names no subcommand, the group's own options are read and run()
    // reports the usage error.
    return Command::execute(invocation);
}

int CommandGroup::run(CommandCall& call) const {
    std::string words;
    for (std::size_t i = 0; i < m_subcommands.size(); ++i) {
        // Three subcommands a, b and c give "a, b or c". One subcommand gives just its name.
        words += (i == 0 ? "" : i + 1 == m_subcommands.size() ? " or " : ", ") + LastWord(m_subcommands[i]->name());
    }
    const std::vector<std::string>& given = call.args.positional();
    // The first positional word is quoted back when there is one.
    return call.usageError(std::string(name()) + " takes " + words +
                           (given.empty() ? std::string() : ", not '" + given[0] + "'"));
}

} // namespace velmora::cli
