// What every velmora-cli command receives, and the commands themselves.
#pragma once

#include "app/cli/Cli.h"

#include <istream>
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

// An integer argument, strictly: an optional sign and digits, nothing else.
bool ParseInteger(std::string_view text, long long& value);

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

} // namespace velmora::cli
