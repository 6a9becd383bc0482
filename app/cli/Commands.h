// velmora-cli's commands, and what several of them share: the naming inputs, the terminal's text, the library
// folders.
#pragma once

#include "app/cli/Cli.h"
#include "app/cli/Command.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::cli {

// Each makes one command; the program lists them in this order.
std::unique_ptr<Command> MakeLookupCommand();
std::unique_ptr<Command> MakeNumberCommand();
std::unique_ptr<Command> MakeGridsCommand();
std::unique_ptr<Command> MakeChartCommand();
std::unique_ptr<Command> MakeStarCommand();
std::unique_ptr<Command> MakeEvaluateCommand();
std::unique_ptr<Command> MakeGenerateCommand();
std::unique_ptr<Command> MakeRankCommand();
std::unique_ptr<Command> MakeSoundCommand();
std::unique_ptr<Command> MakeSourceCommand();
std::unique_ptr<Command> MakeLibraryCommand();
std::unique_ptr<Command> MakeShortlistCommand();

// Text for the terminal: UTF-8, with the core's CR LF line ends as LF.
std::string DisplayText(GbkView gbk);

// Where the name-library files are looked for: beside the executable, then the installed share/velmora.
std::vector<std::filesystem::path> LibraryFolders();

// The naming inputs of generate, rank and shortlist add (kNamingOptions): the birth moment as typed, the sex and the
// typed texts in GBK.
struct NamingOptions {
    BirthFields birth;
    Sex sex = Sex::Male;
    GbkText surname;
    std::optional<GbkText> fixedChar; // with --fixed
    GbkText position;                 // "1" unless --position
};

// Reads kNamingOptions, --surname and --birth required; what the reader refuses leaves its default here. The date
// itself is checked by the run, as the window's is.
NamingOptions ReadNamingOptions(OptionReader& args);

} // namespace velmora::cli
