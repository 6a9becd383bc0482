// What every velmora-cli command receives, and the commands themselves.
#pragma once

#include "analysis/FavourableElements.h"
#include "app/cli/Cli.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "generation/NameLibrary.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// A command's arguments (without the command name), the knowledge tables and where output goes.
struct Invocation {
    const std::vector<std::string>& args;
    const knowledge::KnowledgeTables& tables;
    std::ostream& out;
    std::ostream& err;
    std::istream& in; // standard input: the names of a --batch call

    // Prints message and the usage text to err; returns kExitUsage.
    int usageError(const std::string& message) const;
    // Prints message (the program's own text, for the user) to err; returns kExitInput.
    int inputError(const std::string& message) const;
};

// Text for the terminal: UTF-8, with the core's CR LF line ends as LF.
std::string DisplayText(GbkView gbk);

// An integer argument, strictly: an optional sign and digits, nothing else.
bool ParseInteger(std::string_view text, long long& value);

// Where the name-library files are looked for: beside the executable, then the installed share/velmora.
std::vector<std::filesystem::path> LibraryFolders();

struct Arguments;

// The naming inputs generate and rank share: the birth moment as typed, the sex and the typed texts in GBK.
struct NamingOptions {
    BirthFields birth;
    generation::Sex sex = generation::Sex::Male;
    GbkText surname;
    std::optional<GbkText> fixedChar; // with --fixed
    GbkText position;                 // "1" unless --position
};

// Reads --birth, --sex, --surname, --fixed and --position. On a failure it has printed the message (a usage error
// for a malformed birth moment or sex, an input error for text GBK cannot hold) and gives no options; exitCode
// then holds the code to return.
std::optional<NamingOptions> ReadNamingOptions(const Invocation& call, const Arguments& args, int& exitCode);

// The favourable elements a user names (--favourable-elements 水木): each of 金木水火土 at most once. On a failure
// it has printed the message (an input error) and gives none; exitCode then holds the code to return.
std::optional<analysis::ElementList> ReadFavourableElements(const Invocation& call, const std::string& text,
                                                            int& exitCode);

using Command = int (*)(const Invocation&);

int LookupCommand(const Invocation& call);
int NumberCommand(const Invocation& call);
int GridsCommand(const Invocation& call);
int ChartCommand(const Invocation& call);
int StarCommand(const Invocation& call);
int EvaluateCommand(const Invocation& call);
int LibraryCommand(const Invocation& call);
int GenerateCommand(const Invocation& call);
int SoundCommand(const Invocation& call);
int SourceCommand(const Invocation& call);
int ShortlistCommand(const Invocation& call);
int RankCommand(const Invocation& call);

} // namespace velmora::cli
