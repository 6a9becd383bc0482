// velmora-cli: entry point.
#include "app/cli/Cli.h"
#include "knowledge/KnowledgeTables.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        const velmora::knowledge::KnowledgeTables tables;
        return velmora::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), tables, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "velmora-cli: internal error: " << error.what() << '\n';
        return 3;
    }
}
