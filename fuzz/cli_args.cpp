// Fuzz target: velmora-cli's commands on arbitrary argument lists (the input split at NUL bytes), which covers the
// option, integer and date parsing of every command.
#include "FuzzSupport.h"
#include "app/cli/Cli.h"
#include "generation/NameLibrary.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;
using fuzz::Check;

struct Fixture {
    knowledge::KnowledgeTables tables;
    // `generate` runs only while it cannot find a name library where velmora-cli looks (beside the executable
    // and in ../share/velmora): it then stops after its checks instead of forming five thousand candidates.
    bool generateStopsEarly = true;
    // `generate` reads the user's preferences file, and sets aside one it cannot read: the fuzzer's user files live
    // in a scratch folder, never in the home folder of whoever runs it.
    std::filesystem::path userFolder;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr, "a scratch folder for the user files can be made");
        userFolder = pattern;
        setenv("XDG_CONFIG_HOME", (userFolder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (userFolder / "data").c_str(), 1);
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
        if (error) {
            generateStopsEarly = false;
            return;
        }
        for (const std::filesystem::path& place : {folder, folder.parent_path() / "share" / "velmora"}) {
            for (const auto sex : {generation::Sex::Male, generation::Sex::Female}) {
                // A file that cannot be checked counts as present.
                const bool present = std::filesystem::exists(place / generation::LibraryFileName(sex), error);
                generateStopsEarly = generateStopsEarly && !present && !error;
            }
        }
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(userFolder, ignored);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
};

const Fixture& GetFixture() {
    static const Fixture fixture;
    return fixture;
}

std::vector<std::string> SplitAtNul(std::string_view input) {
    std::vector<std::string> args;
    for (;;) {
        const std::size_t nul = input.find('\0');
        args.emplace_back(input.substr(0, nul));
        if (nul == std::string_view::npos) {
            return args;
        }
        input.remove_prefix(nul + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& fixture = GetFixture();
    const std::vector<std::string> args = SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));

    // `library` writes files; `generate` with a library at hand runs for seconds.
    if (args[0] == "library" || (args[0] == "generate" && !fixture.generateStopsEarly)) {
        return 0;
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCli(args, fixture.tables, out, err);

    Check(code == cli::kExitOk || code == cli::kExitInput || code == cli::kExitUsage, "an exit code is 0, 1 or 2");
    Check(code == cli::kExitOk || !err.str().empty(), "a failure says why on the error stream");
    // Asked for its usage (--help or -h anywhere among its words), a command succeeds without running.
    const bool help = std::any_of(args.begin() + 1, args.end(),
                                  [](const std::string& word) { return word == "--help" || word == "-h"; });
    Check(code != cli::kExitOk || args[0] != "generate" || help, "generate cannot succeed without a name library");
    Check(fuzz::IsUtf8(out.str()), "velmora-cli prints well-formed UTF-8");
    return 0;
}
