// Runs velmora-cli's commands in the test program and keeps what they print.
#pragma once

#include "app/cli/Cli.h"
#include "tests/support/TestSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace velmora::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::RunCli(args, Tables(), out, err);
    return {code, out.str(), err.str()};
}

// The same with text on standard input.
inline CliRun CliWithInput(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::RunCli(args, Tables(), in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace velmora::test
