// velmora-cli: entry point.
#include "app/cli/Cli.h"
#include "knowledge/KnowledgeTables.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false); // --batch reads standard input byte by byte
    try {
        const velmora::knowledge::KnowledgeTables tables;
        return velmora::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), tables, std::cin, std::cout,
                                    std::cerr);
    } catch (const std::exception& error) {
        // Broken built-in data or a bug: nothing the user typed can cause it.
        std::cerr << "velmora-cli: internal error: " << error.what() << '\n';
        return velmora::cli::kExitInternal;
    }
}
