// velmora-cli's library command: enciphers a plain name-library list, or deciphers a name-library file.
#include "app/cli/Commands.h"
#include "facilities/LibraryCipher.h"
#include "generation/NameLibrary.h"
#include "userdata/JsonFileStore.h"

#include <fstream>
#include <iterator>

namespace velmora::cli {

namespace {

// Reads the whole file as raw bytes, with no newline translation. Nothing is returned when the
// file cannot be opened or the stream reports a hard read error, while an empty file gives an
// empty string.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// The shared --sex option, with help that ties it to the library's pass phrase. The subcommands
// and the group declare this same option.
constexpr Option kLibrarySexOption = Described(kSexOption, "the library's sex, whose pass phrase is used: 男 or 女");

class LibraryCipherCommand final : public Command {
public:
    // One class serves both subcommands: encrypt picks the name and help texts and, through
    // m_encrypt, the direction run takes.
    explicit LibraryCipherCommand(bool encrypt)
        : Command({.name = encrypt ? "library encrypt" : "library decrypt",
                   .summary = encrypt ? "enciphers a plain name-library list into a library file"
                                      : "deciphers a name-library file into its plain list",
                   .synopsis = {encrypt ? "library encrypt --sex 男|女 IN OUT" : "library decrypt --sex 男|女 IN OUT"},
                   .description = encrypt ? "Reads the plain list IN and writes the name-library file OUT, enciphered "
                                            "with the pass phrase of the library of the sex.\n"
                                          : "Reads the name-library file IN, deciphers it with the pass phrase of the "
                                            "library of the sex and writes its plain list to OUT.\n",
                   .options = {kLibrarySexOption},
                   .words = {2, "an input file and an output file"}}),
          m_encrypt(encrypt) {}

private:
    int run(CommandCall& call) const override;

    bool m_encrypt;
};

int LibraryCipherCommand::run(CommandCall& call) const {
    // --sex is mandatory here. require and sex both record refusals, and the check that follows
    // stops the run before *sex is used when the option is missing or is not 男 or 女.
    call.args.require(kLibrarySexOption);
    const std::optional<Sex> sex = call.args.sex(kLibrarySexOption);
    if (call.args.refused()) {
        return call.refused();
    }
    const std::string& inPath = call.args.positional()[0];
    const std::string& outPath = call.args.positional()[1];

    const std::optional<std::string> in = ReadFile(inPath);
    if (!in) {
        return call.inputError("无法读取文件 " + inPath);
    }
    // The pass phrase depends on the sex alone, so a file enciphered with --sex 男 has to be
    // deciphered with --sex 男.
    const GbkText passphrase = generation::LibraryPassphrase(*sex);
    std::string out;
    if (m_encrypt) {
        // Enciphering first turns the plain list into GBK library text. A malformed list fails
        // here, with the input path before the message, before anything is enciphered.
        const Result<GbkText> plain = generation::LibraryTextFromList(*in);
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = EncryptData(plain->bytes(), passphrase.bytes());
    } else {
        // Deciphering goes the other way: the raw file bytes are deciphered, then the GBK library
        // text is turned back into the plain list.
        const Result<std::string> plain = DecryptData(*in, passphrase.bytes());
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = generation::ListFromLibraryText(GbkView{*plain});
    }
    // The output goes through WriteFileAtomically with shared access for a new file, and its
    // result alone decides between the write error and success.
    if (userdata::WriteFileAtomically(outPath, out, userdata::NewFileAccess::Shared)) {
        return call.inputError("无法写入文件 " + outPath);
    }
    return kExitOk;
}

// The group holds the two subcommands, encrypt listed before decrypt.
class LibraryCommand final : public CommandGroup {
public:
    LibraryCommand()
        : CommandGroup({.name = "library",
                        .summary = "enciphers or deciphers a name-library list",
                        .synopsis = {},
                        .description = "Turns the plain list of a name library into the enciphered file the program "
                                       "reads, and back. The pass phrases are the settings "
                                       "VELMORA_MALE_LIBRARY_PASSPHRASE and VELMORA_FEMALE_LIBRARY_PASSPHRASE "
                                       "(the built-in ones when unset).\n",
                        .options = {kLibrarySexOption},
                        .words = {}},
                       CommandList(std::make_unique<LibraryCipherCommand>(true),
                                   std::make_unique<LibraryCipherCommand>(false))) {}
};

} // namespace

std::unique_ptr<Command> MakeLibraryCommand() {
    return std::make_unique<LibraryCommand>();
}

} // namespace velmora::cli
