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
        std::cerr << "velmora-cli: internal error: " << error.what() << '\n';
        return 3;
    }
}
