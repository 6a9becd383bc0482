// velmora-cli: the command-line front end over the core, for people who script and for checks.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::cli {

// Exit codes: success, an input the user must fix, a usage error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInput = 1;
inline constexpr int kExitUsage = 2;

// Runs one command (args without the program name). Reads and prints UTF-8; errors go to err; a --batch call reads
// its names from in.
int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::istream& in,
           std::ostream& out, std::ostream& err);
// The same with nothing on standard input.
int RunCli(const std::vector<std::string>& args, const knowledge::KnowledgeTables& tables, std::ostream& out,
           std::ostream& err);

// The usage text.
std::string UsageText();

// "velmora-cli VERSION", the line --version prints.
std::string VersionText();

} // namespace velmora::cli
