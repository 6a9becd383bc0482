// velmora-cli's shortlist command: add, list, remove and export the names kept in the shortlist file.
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "generation/ShortlistReview.h"
#include "generation/ShortlistTexts.h"
#include "userdata/JsonFileStore.h"
#include "userdata/Shortlist.h"
#include "userdata/Texts.h"
#include "userdata/UserPaths.h"
#include "userdata/UserdataTexts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

namespace st = generation::shortlist_text;
using userdata::FormatMessage;

// The store of --store FILE, or the shortlist file the window uses; an input error when there is no such file.
// Opening reads and makes nothing.
std::optional<userdata::ShortlistStore> OpenStore(OptionReader& args) {
    // An explicit --store FILE wins outright, so the user's shortlist path is never looked up when
    // it is given.
    if (const auto file = args.text(kStoreOption)) {
        return userdata::ShortlistStore(*file);
    }
    Result<std::filesystem::path> file = userdata::ShortlistFilePath();
    // A path lookup failure is recorded on args rather than returned, so callers check
    // args.refused() before touching the empty optional.
    if (!file) {
        args.refuseInput(file.error().message);
        return std::nullopt;
    }
    return userdata::ShortlistStore(*file);
}

// The shortlist in the store of the call (OpenStore); an input error when it cannot be read.
std::optional<userdata::ShortlistListing> ReadListing(OptionReader& args) {
    const std::optional<userdata::ShortlistStore> store = OpenStore(args);
    if (!store) {
        return std::nullopt;
    }
    // list() does the actual file read; its error text becomes the input error, and the caller
    // again learns of it only through args.refused().
    Result<userdata::ShortlistListing> listing = store->list();
    if (!listing) {
        args.refuseInput(listing.error().message);
        return std::nullopt;
    }
    return std::move(listing).value();
}

// Builds one entry as a JSON object: GBK text fields are converted to UTF-8, and the scoring
// inputs are nested as an inner object inserted raw.
std::string EntryJson(const userdata::ShortlistEntry& entry) {
    const userdata::ScoredWith& inputs = entry.inputs;
    char birth[32];
    // Zero-padded fields, e.g. year 2024, month 3, day 5, hour 8 give "2024-03-05T08"; snprintf
    // truncates to the 32-byte buffer rather than overflowing.
    std::snprintf(birth, sizeof birth, "%04d-%02d-%02dT%02d", inputs.year, inputs.month, inputs.day, inputs.hour);
    JsonObject json;
    json.add("sex", inputs.sex == Sex::Male ? "男" : "女")
        .add("birth", birth)
        .add("length", inputs.length)
        .addRaw("fixed", inputs.fixedChar ? JsonString(GbkToUtf8(*inputs.fixedChar)) : "null")
        .addRaw("position", inputs.fixedChar ? std::to_string(inputs.fixedPosition) : "null")
        .add("source", inputs.source == NameSource::Library ? "字库" : "诗词");
    JsonObject out;
    out.add("name", GbkToUtf8(entry.fullName()))
        .add("surname", GbkToUtf8(entry.surname))
        .add("given", GbkToUtf8(entry.given))
        .addRaw("inputs", json.str())
        .add("score", entry.score)
        .add("note", GbkToUtf8(entry.note))
        .add("added", entry.added);
    return out.str();
}

// Option read by AddAction only; its text is converted to GBK like the name.
constexpr Option kNoteOption{"--note", "TEXT", "a note kept with the name"};

class AddAction final : public Command {
public:
    AddAction()
        : Command({.name = "shortlist add",
                   .summary = "scores a full name as a run would and keeps it in the shortlist",
                   .synopsis = {"shortlist add NAME --surname S --birth YYYY-MM-DDTHH [--sex 男|女] "
                                "[--fixed F [--position 1|2|3]] [--from-classics] [--note TEXT] [--store FILE]"},
                   .description =
                       "Scores the full name NAME, which starts with the surname S, as a generation run scores a "
                       "candidate with these inputs, and keeps it at the end of the shortlist. A generation "
                       "character must stand in the given name at --position. A name listed already keeps its "
                       "entry as it is.\n",
                   .options = Joined({kNamingOptions,
                                      {Described(kFromClassicsOption, "scored as a name drawn from the classics"),
                                       kNoteOption, kStoreOption}}),
                   .words = {1, "a full name, --surname S and --birth YYYY-MM-DDTHH"}}) {}

private:
    int run(CommandCall& call) const override;
};

// Every option is read before the first refusal check, so one run reports all bad options together
// instead of stopping at the first.
int AddAction::run(CommandCall& call) const {
    OptionReader& args = call.args;
    const NamingOptions naming = ReadNamingOptions(args);
    // The typed name goes through the same GBK conversion as option values; a name that cannot be
    // converted marks args refused.
    const std::optional<GbkText> name = args.gbk(args.positional()[0]);
    const std::optional<GbkText> note = args.gbk(kNoteOption);
    const std::optional<userdata::ShortlistStore> store = OpenStore(args);
    // The name, note and store optionals are only dereferenced past this check, which guarantees
    // each of them was filled.
    if (args.refused()) {
        return call.refused();
    }
    const std::string& typedName = args.positional()[0];
    const GbkText& surname = naming.surname;
    // The surname must be non-empty, a byte prefix of the GBK name and strictly shorter than it;
    // e.g. surname 王 typed alone as the name leaves no given name and is rejected.
    if (surname.empty() || !name->bytes().starts_with(surname.bytes()) || name->size() == surname.size()) {
        return call.inputError(FormatMessage(st::kCliNotStartingWithSurname, {typedName, *args.text(kSurnameOption)}));
    }
    generation::ShortlistRequest request;
    request.surname = surname;
    // The given name is whatever bytes follow the surname, so the split is by GBK bytes, not by a
    // character count.
    request.given = GbkText{name->view().substr(surname.size())};
    request.sex = naming.sex;
    request.birth = naming.birth;
    // With a fixed character the request requires it at the given position, matching the
    // description's generation character rule; without one, fixedChar and position stay at their
    // defaults.
    if (naming.fixedChar) {
        request.fixedChar = *naming.fixedChar;
        request.position = naming.position;
        request.fixedCharUse = generation::FixedCharUse::Required;
    }
    request.source = args.has(kFromClassicsOption) ? NameSource::Classics : NameSource::Library;
    // An absent --note is stored as an empty note.
    request.note = note.value_or(GbkText{});
    Result<userdata::ShortlistEntry> entry = generation::BuildShortlistEntry(call.tables, request);
    if (!entry) {
        return call.inputError(entry.error().message);
    }
    // The score is copied out before the entry is moved into the store, because the message
    // printed below still needs it.
    const int score = entry->score;
    const Result<userdata::AddOutcome> added = store->add(std::move(entry).value());
    if (!added) {
        return call.inputError(added.error().message);
    }
    // When added is false the name was already listed and the store's own notice is printed
    // instead; both cases still exit with success.
    call.out << (added->added ? FormatMessage(st::kCliAdded, {typedName, std::to_string(score)}) : added->notice)
             << '\n';
    return kExitOk;
}

class ListAction final : public Command {
public:
    ListAction()
        : Command({.name = "shortlist list",
                   .summary = "the shortlist in its order",
                   .synopsis = {"shortlist list [--json] [--store FILE]"},
                   .description = "Prints the shortlist in the user's order: name, score, when added and note, "
                                  "or with --json a list of {\"name\",\"surname\",\"given\",\"inputs\","
                                  "\"score\",\"note\",\"added\"}.\n",
                   .options = {Described(kJsonOption, "prints a list of entries"), kStoreOption},
                   .words = {0, "no name"}}) {}

private:
    int run(CommandCall& call) const override;
};

// Reads the whole listing once, then prints it either as a JSON array or as one formatted line per
// entry.
int ListAction::run(CommandCall& call) const {
    const std::optional<userdata::ShortlistListing> listing = ReadListing(call.args);
    if (call.args.refused()) {
        return call.refused();
    }
    // The listing's notice goes to standard error so that standard output stays a pure JSON array
    // under --json.
    if (!listing->notice.empty()) {
        call.err << listing->notice << '\n';
    }
    const std::vector<userdata::ShortlistEntry>& entries = listing->entries;
    // The JSON branch returns before the empty-list message, so an empty shortlist prints "[]".
    if (call.args.has(kJsonOption)) {
        std::vector<std::string> objects;
        for (const userdata::ShortlistEntry& entry : entries) {
            objects.push_back(EntryJson(entry));
        }
        call.out << JsonArray(objects) << '\n';
        return kExitOk;
    }
    // Text mode prints the empty message once; the loop below then has nothing to do.
    if (entries.empty()) {
        call.out << FormatMessage(st::kCliEmpty) << '\n';
    }
    for (const userdata::ShortlistEntry& entry : entries) {
        std::string line = FormatMessage(st::kCliListLine, {GbkToUtf8(entry.fullName()), std::to_string(entry.score),
                                                            entry.added, GbkToUtf8(entry.note)});
        // Trailing spaces are trimmed from each formatted line, so an entry whose last fields are
        // blank, such as an empty note, ends at its last visible text.
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        call.out << line << '\n';
    }
    return kExitOk;
}

class RemoveAction final : public Command {
public:
    RemoveAction()
        : Command({.name = "shortlist remove",
                   .summary = "removes a full name from the shortlist",
                   .synopsis = {"shortlist remove NAME [--store FILE]"},
                   .description = "Removes the entry of the full name NAME.\n",
                   .options = {kStoreOption},
                   .words = {1, "the full name to remove"}}) {}

private:
    int run(CommandCall& call) const override;
};

// The name is converted and the store opened before any refusal check, so both problems are
// reported in the same run.
int RemoveAction::run(CommandCall& call) const {
    const std::string& typedName = call.args.positional()[0];
    const std::optional<GbkText> name = call.args.gbk(typedName);
    const std::optional<userdata::ShortlistStore> store = OpenStore(call.args);
    if (call.args.refused()) {
        return call.refused();
    }
    // The store does the lookup and rewrite; any failure it reports becomes an input error with
    // its message.
    const auto removed = store->remove(*name);
    if (!removed) {
        return call.inputError(removed.error().message);
    }
    call.out << FormatMessage(st::kCliRemoved, {typedName}) << '\n';
    return kExitOk;
}

// Option read only by ExportAction; a separate card --output option exists below under the same
// flag name.
constexpr Option kOutputOption{"--output", "FILE",
                               "writes the CSV to FILE (a new file renamed over the old, through a link to the file "
                               "it names) instead of standard output"};

class ExportAction final : public Command {
public:
    ExportAction()
        : Command({.name = "shortlist export",
                   .summary = "the shortlist as CSV for spreadsheet programs",
                   .synopsis = {"shortlist export [--output FILE] [--store FILE]"},
                   .description = "Prints the shortlist as CSV (UTF-8 with a byte-order mark; columns 姓名, 名字, "
                                  "性别, 出生时间, 取名来源, 评分, 音韵, 出处, 字义, 备注, 加入时间, 导出时间; the "
                                  "times in local time). A file that cannot be written is left "
                                  "as it was.\n",
                   .options = {kOutputOption, kStoreOption},
                   .words = {0, "no name"}}) {}

private:
    int run(CommandCall& call) const override;
};

// The current time is passed as the export time, and the callback computes each entry's details
// from call.tables while the CSV is being built.
int ExportAction::run(CommandCall& call) const {
    const std::optional<userdata::ShortlistListing> listing = ReadListing(call.args);
    if (call.args.refused()) {
        return call.refused();
    }
    const std::string csv =
        userdata::ExportCsv(listing->entries, std::time(nullptr), [&](const userdata::ShortlistEntry& entry) {
            return generation::ShortlistDetails(call.tables, entry);
        });
    const std::optional<std::string> output = call.args.text(kOutputOption);
    // Without --output the CSV goes to standard output unchanged, byte-order mark included.
    if (!output) {
        call.out << csv;
        return kExitOk;
    }
    // WriteFileAtomically returns an error_code; any nonzero code becomes an input error naming
    // the file.
    if (const std::error_code error = userdata::WriteFileAtomically(*output, csv, userdata::NewFileAccess::Shared)) {
        return call.inputError(FormatMessage(st::kExportFailed, {*output, error.message()}));
    }
    return kExitOk;
}

// Same flag name as kOutputOption, but here the ending picks the format, checked in
// CardAction::run.
constexpr Option kCardOutputOption{"--output", "FILE", "the card's file: FILE.png (an image) or FILE.pdf (one page)"};

// The desktop program that draws cards: VELMORA_DESKTOP_PROGRAM when set, else velmora beside this program.
std::filesystem::path DesktopProgram() {
    // An empty variable counts as unset, so it falls through to the neighbouring program.
    if (const char* set = std::getenv("VELMORA_DESKTOP_PROGRAM"); set != nullptr && *set != '\0') {
        return set;
    }
    std::error_code error;
    // /proc/self/exe is Linux-specific; if it cannot be read the parent part is empty and the
    // result is just the relative path "velmora".
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : self.parent_path()) / "velmora";
}

// Runs program with arguments (no shell) under the offscreen platform; its exit code, and what it wrote to standard
// error in err; -1 when it could not be started.
int RunDrawing(const std::filesystem::path& program, const std::vector<std::string>& arguments, std::string& err) {
    // argv holds char pointers into path and into a local copy of the arguments, so both must
    // outlive the posix_spawn call below.
    std::vector<char*> argv;
    std::string path = program.string();
    argv.push_back(path.data());
    std::vector<std::string> owned = arguments;
    for (std::string& argument : owned) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The offscreen value goes in first and any inherited QT_QPA_PLATFORM entry is dropped, so the
    // child sees exactly one setting.
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string_view(*variable).starts_with("QT_QPA_PLATFORM=")) {
            environment.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int pipe[2];
    // O_CLOEXEC keeps the pipe ends out of the spawned program, while the dup2 below still gives
    // it the write end as its standard error.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    // The child's standard output is discarded; only standard error is captured.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (started != 0) {
        ::close(pipe[0]);
        return -1;
    }
    char buffer[4096];
    // Reads until end of file, retrying on EINTR and giving up on any other read error, so err may
    // hold only part of the output.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        if (got > 0) {
            err.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(pipe[0]);
    int status = 0;
    // waitpid is retried only on EINTR; a child killed by a signal is not WIFEXITED and yields -1
    // like a start failure.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CardAction final : public Command {
public:
    CardAction()
        : Command({.name = "shortlist card",
                   .summary = "a one-page card of a shortlisted name, as PNG or PDF",
                   .synopsis = {"shortlist card NAME --output FILE.png|FILE.pdf [--store FILE]"},
                   .description =
                       "Draws the card of the shortlisted full name NAME, as the window's 名片 button shows it: the "
                       "name with its readings, each character's meaning, its source with the name's characters "
                       "marked, the five elements of the birth chart, 评分 and 推荐度. The desktop program velmora "
                       "beside velmora-cli draws it without a window (VELMORA_DESKTOP_PROGRAM names another). A name "
                       "not listed, an ending other than .png or .pdf, a file that cannot be written or a missing "
                       "desktop program exit 1 with the message.\n",
                   .options = {kCardOutputOption, kStoreOption},
                   .words = {1, "a full name and --output FILE"}}) {}

private:
    int run(CommandCall& call) const override;
};

// Checks run in order: options, the --output requirement, the name being listed, the file ending
// and an executable desktop program. Only then is the drawing program spawned.
int CardAction::run(CommandCall& call) const {
    OptionReader& args = call.args;
    const std::optional<std::string> output = args.text(kCardOutputOption);
    const std::optional<GbkText> name = args.gbk(args.positional()[0]);
    if (args.refused()) {
        return call.refused();
    }
    // A missing --output is a usage error rather than an input error, raised only after option
    // refusals are reported.
    if (!output) {
        return call.usageError("shortlist card: --output FILE.png|FILE.pdf is required");
    }
    const std::optional<userdata::ShortlistListing> listing = ReadListing(args);
    if (args.refused()) {
        return call.refused();
    }
    const std::string& typedName = args.positional()[0];
    // Membership is tested on GBK full names, so the name must match an entry's surname plus given
    // name exactly.
    const bool listed = std::any_of(listing->entries.begin(), listing->entries.end(),
                                    [&](const userdata::ShortlistEntry& entry) { return entry.fullName() == *name; });
    if (!listed) {
        return call.inputError(FormatMessage(userdata::text::kShortlistNotListed, {typedName}));
    }
    std::string ending = std::filesystem::path(*output).extension().string();
    // The ending is lowercased first, so "card.PDF" is accepted as ".pdf".
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending != ".png" && ending != ".pdf") {
        return call.inputError(FormatMessage(st::kCardFileType, {*output}));
    }
    const std::filesystem::path program = DesktopProgram();
    std::error_code error;
    // The program must exist as a regular file and be executable by this user; any filesystem
    // error counts as missing.
    if (!std::filesystem::is_regular_file(program, error) || ::access(program.c_str(), X_OK) != 0) {
        return call.inputError(FormatMessage(st::kCliCardNoWindowProgram, {program.string()}));
    }
    // The typed UTF-8 name is passed on, not the GBK bytes, and the output and store paths are
    // made absolute; if that fails, the error-code overload yields an empty path.
    std::vector<std::string> arguments{"--render-card", typedName, "--output",
                                       std::filesystem::absolute(*output, error).string()};
    if (const std::optional<std::string> store = args.text(kStoreOption)) {
        arguments.insert(arguments.end(), {"--store", std::filesystem::absolute(*store, error).string()});
    }
    std::string err;
    const int code = RunDrawing(program, arguments, err);
    if (code != 0) {
        // Trailing newlines and carriage returns are stripped from the captured error text; if
        // nothing is left, the message names the program instead.
        while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) {
            err.pop_back();
        }
        return call.inputError(FormatMessage(st::kCliCardFailed, {err.empty() ? program.string() : err}));
    }
    call.out << FormatMessage(st::kCliCardWritten, {typedName, *output}) << '\n';
    return kExitOk;
}

// Groups the five actions under "shortlist" in the order add, list, remove, export, card;
// kStoreOption is listed on the group too.
class ShortlistCommand final : public CommandGroup {
public:
    ShortlistCommand()
        : CommandGroup({.name = "shortlist",
                        .summary = "the shortlist the window keeps: add, list, remove, export, card",
                        .synopsis = {},
                        .description = "Works on the same file as the window's 备选名单 page. A name that cannot be "
                                       "scored, or a shortlist file that cannot be read, exits 1 with the message; a "
                                       "damaged file is kept aside under a dated name.\n",
                        .options = {kStoreOption},
                        .words = {}},
                       CommandList(std::make_unique<AddAction>(), std::make_unique<ListAction>(),
                                   std::make_unique<RemoveAction>(), std::make_unique<ExportAction>(),
                                   std::make_unique<CardAction>())) {}
};

} // namespace

// Factory that builds the group with all its subcommands.
std::unique_ptr<Command> MakeShortlistCommand() {
    return std::make_unique<ShortlistCommand>();
}

} // namespace velmora::cli
