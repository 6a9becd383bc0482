// velmora-cli: the command-line front end over the core, for people who script and for checks.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::cli {

class Command;

// Exit codes: success, an input or data fault the user must fix, a usage error, an internal fault (broken built-in
// data or a bug: an exception main catches).
inline constexpr int kExitOk = 0;
inline constexpr int kExitInput = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInternal = 3;

// Runs one command (args without the program name). Reads and prints UTF-8; errors go to err; a --batch call reads
// its names from in.
int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::istream& in,
           std::ostream& out, std::ostream& err);
// The same with nothing on standard input.
int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::ostream& out,
           std::ostream& err);

// The program's commands, in the order its usage lists them.
const std::vector<std::unique_ptr<Command>>& Commands();

// The program's usage: how to call it and its commands, each with its summary.
std::string UsageText();

// "velmora-cli VERSION", the line --version prints.
std::string VersionText();

} // namespace velmora::cli
