// A velmora-cli command: its name, its one-line summary, its own usage text, the options it takes and how it runs.
// Every command reads its arguments through the same OptionReader and answers --help and -h with its own usage.
#pragma once

#include "app/cli/Option.h"
#include "app/cli/OptionReader.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::cli {

// What a command is run with: its arguments (the words after its name), the knowledge tables and where it reads and
// prints.
struct Invocation {
    const std::vector<std::string>& args;
    const knowledge::KnowledgeTables& tables;
    std::ostream& out;
    std::ostream& err;
    std::istream& in; // standard input: the names of a --batch call
};

class Command;

// One call of a command: where it prints, and its arguments read against the command's options.
class CommandCall {
public:
    CommandCall(const Command& called, const Invocation& with);

    const Command& command;
    const Invocation& invocation;
    const knowledge::KnowledgeTables& tables;
    std::ostream& out;
    std::ostream& err;
    OptionReader args;

    // Prints "velmora-cli: message" and the command's usage to err; returns kExitUsage.
    int usageError(const std::string& message) const;
    // Prints message (the program's own text, for the user) to err; returns kExitInput.
    int inputError(const std::string& message) const;
    // Reports what the reader refused, as one of the two above.
    int refused() const;
};

class Command {
public:
    // The words a command takes besides its options: count of them (any number when none), and what they are in the
    // usage error of a call with another number, "<name> takes <what>". A call with --batch takes none.
    struct Words {
        std::optional<std::size_t> count;
        std::string_view what;
    };
    // What makes a command: see the accessors below.
    struct Definition {
        std::string_view name;
        std::string_view summary;
        std::vector<std::string> synopsis;
        std::string_view description; // paragraphs, each ending in a line break; the usage fills them to 100 columns
        std::vector<Option> options;  // --help is added
        Words words;                  // how many words it takes besides its options
    };

    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // The words that call it: "rank", "shortlist add".
    std::string_view name() const noexcept { return m_name; }
    // One line for the program's list of commands.
    std::string_view summary() const noexcept { return m_summary; }
    // The forms of a call, each without the program's name: "grids SURNAME GIVEN [--birth YYYY-MM-DD]".
    const std::vector<std::string>& synopsis() const noexcept { return m_synopsis; }
    const std::vector<Option>& options() const noexcept { return m_options; }

    // What --help prints: the forms of a call, what the command does, each option with its help, the exit codes.
    virtual std::string usage() const;

    // Runs the command on invocation.args. --help or -h anywhere prints the usage on out and returns kExitOk; a usage
    // error prints the command's own usage on err and returns kExitUsage.
    virtual int execute(const Invocation& invocation) const;

protected:
    explicit Command(Definition definition);

    // Runs a call whose words the reader has split without a fault, as many as the command takes; reads what it
    // needs, checks call.args.refused() before it acts, and returns the exit code.
    virtual int run(CommandCall& call) const = 0;

private:
    std::string m_name;
    std::string m_summary;
    std::vector<std::string> m_synopsis;
    std::string m_description;
    std::vector<Option> m_options;
    Words m_words;
};

// A command of subcommands (library encrypt, shortlist add …): the first word that is no option names the
// subcommand, which runs on the other words. Without one, the group's own options are read and run() decides.
class CommandGroup : public Command {
public:
    std::string usage() const override;
    int execute(const Invocation& invocation) const override;

    const std::vector<std::unique_ptr<Command>>& subcommands() const noexcept { return m_subcommands; }

protected:
    // The definition's synopsis is left empty: the subcommands' forms stand there. Its options are those every
    // subcommand takes, so that they may come before the subcommand's name too.
    CommandGroup(Definition definition, std::vector<std::unique_ptr<Command>> subcommands);

    // A call without a subcommand, or with a word that names none: a usage error listing the subcommands.
    int run(CommandCall& call) const override;

private:
    std::vector<std::unique_ptr<Command>> m_subcommands;
};

// The commands given, in their order, as one list: CommandList(std::make_unique<A>(), std::make_unique<B>()).
template <class... Made> std::vector<std::unique_ptr<Command>> CommandList(std::unique_ptr<Made>... made) {
    std::vector<std::unique_ptr<Command>> list;
    (list.push_back(std::move(made)), ...);
    return list;
}

// The exit codes, as every usage text states them.
std::string_view ExitCodesText();

// Text laid out in two columns: each left text padded to the widest (CJK characters counting two columns), a gap,
// then the right text.
std::string TwoColumns(const std::vector<std::pair<std::string, std::string>>& rows, std::string_view indent);

} // namespace velmora::cli
