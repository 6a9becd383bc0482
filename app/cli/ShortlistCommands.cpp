// velmora-cli's shortlist command: add, list, remove and export the names kept in the shortlist file.
#include "app/cli/Arguments.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "generation/ShortlistReview.h"
#include "generation/ShortlistTexts.h"
#include "userdata/Shortlist.h"
#include "userdata/Texts.h"
#include "userdata/UserPaths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

namespace velmora::cli {

namespace {

namespace st = generation::shortlist_text;
using userdata::FormatMessage;

constexpr const char* kUsage =
    "shortlist takes add NAME --surname S --birth YYYY-MM-DDTHH, list, remove NAME or export";

// The store of --store FILE, or the shortlist file the window uses.
Result<userdata::ShortlistStore> OpenStore(const Arguments& args) {
    if (const auto file = args.option("--store")) {
        return userdata::ShortlistStore(*file);
    }
    Result<std::filesystem::path> file = userdata::ShortlistFilePath();
    if (!file) {
        return file.error();
    }
    return userdata::ShortlistStore(*file);
}

std::string EntryJson(const userdata::ShortlistEntry& entry) {
    const userdata::ScoredWith& inputs = entry.inputs;
    char birth[32];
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

int Add(const Invocation& call, const Arguments& args, const userdata::ShortlistStore& store) {
    if (args.positional.size() != 2 || !args.option("--surname") || !args.option("--birth")) {
        return call.usageError("shortlist add takes a full name, --surname S and --birth YYYY-MM-DDTHH");
    }
    const std::optional<BirthFields> birth = ParseBirthText(*args.option("--birth"), true);
    if (!birth) {
        return call.usageError("a birth moment is written YYYY-MM-DDTHH");
    }
    const std::optional<std::string> sex = args.option("--sex");
    if (sex && *sex != "男" && *sex != "女") {
        return call.usageError("--sex takes 男 or 女");
    }
    if (const auto text = args.option("--position")) {
        long long position = 0;
        if (!args.option("--fixed")) {
            return call.usageError("--position goes with --fixed");
        }
        if (!ParseInteger(*text, position) || position < 1 || position > 3) {
            return call.usageError("--position is 1, 2 or 3");
        }
    }
    // Every text goes through the GBK edge first.
    GbkText texts[4];
    const std::string typed[4] = {args.positional[1], *args.option("--surname"), args.option("--fixed").value_or(""),
                                  args.option("--note").value_or("")};
    for (std::size_t i = 0; i < 4; ++i) {
        auto gbk = Utf8ToGbk(typed[i]);
        if (!gbk) {
            return call.inputError(gbk.error().message);
        }
        texts[i] = std::move(gbk).value();
    }
    const GbkText& name = texts[0];
    const GbkText& surname = texts[1];
    if (surname.empty() || !name.bytes().starts_with(surname.bytes()) || name.size() == surname.size()) {
        return call.inputError(FormatMessage(st::kCliNotStartingWithSurname, {typed[0], typed[1]}));
    }
    generation::ShortlistRequest request;
    request.surname = surname;
    request.given = GbkText{name.view().substr(surname.size())};
    request.sex = sex == "女" ? Sex::Female : Sex::Male;
    request.birth = *birth;
    if (args.option("--fixed")) {
        request.fixedChar = texts[2];
        request.position = GbkText{args.option("--position").value_or("1")};
        request.fixedCharUse = generation::FixedCharUse::Required;
    }
    request.source = args.has("--from-classics") ? NameSource::Classics : NameSource::Library;
    request.note = texts[3];
    Result<userdata::ShortlistEntry> entry = generation::BuildShortlistEntry(call.tables, request);
    if (!entry) {
        return call.inputError(entry.error().message);
    }
    const int score = entry->score;
    const Result<userdata::AddOutcome> added = store.add(std::move(entry).value());
    if (!added) {
        return call.inputError(added.error().message);
    }
    call.out << (added->added ? FormatMessage(st::kCliAdded, {typed[0], std::to_string(score)}) : added->notice)
             << '\n';
    return kExitOk;
}

int List(const Invocation& call, const Arguments& args, const userdata::ShortlistStore& store) {
    if (args.positional.size() != 1) {
        return call.usageError("shortlist list takes no name");
    }
    const auto listing = store.list();
    if (!listing) {
        return call.inputError(listing.error().message);
    }
    if (!listing->notice.empty()) {
        call.err << listing->notice << '\n';
    }
    const std::vector<userdata::ShortlistEntry>* entries = &listing->entries;
    if (args.has("--json")) {
        call.out << '[';
        for (std::size_t i = 0; i < entries->size(); ++i) {
            call.out << (i == 0 ? "" : ",") << EntryJson((*entries)[i]);
        }
        call.out << "]\n";
        return kExitOk;
    }
    if (entries->empty()) {
        call.out << FormatMessage(st::kCliEmpty) << '\n';
    }
    for (const userdata::ShortlistEntry& entry : *entries) {
        std::string line = FormatMessage(st::kCliListLine, {GbkToUtf8(entry.fullName()), std::to_string(entry.score),
                                                            entry.added, GbkToUtf8(entry.note)});
        while (line.ends_with(' ')) {
            line.pop_back();
        }
        call.out << line << '\n';
    }
    return kExitOk;
}

int Remove(const Invocation& call, const Arguments& args, const userdata::ShortlistStore& store) {
    if (args.positional.size() != 2) {
        return call.usageError("shortlist remove takes the full name to remove");
    }
    auto name = Utf8ToGbk(args.positional[1]);
    if (!name) {
        return call.inputError(name.error().message);
    }
    const auto removed = store.remove(*name);
    if (!removed) {
        return call.inputError(removed.error().message);
    }
    call.out << FormatMessage(st::kCliRemoved, {args.positional[1]}) << '\n';
    return kExitOk;
}

int Export(const Invocation& call, const Arguments& args, const userdata::ShortlistStore& store) {
    if (args.positional.size() != 1) {
        return call.usageError("shortlist export takes no name");
    }
    const auto listing = store.list();
    if (!listing) {
        return call.inputError(listing.error().message);
    }
    const std::string csv = userdata::ExportCsv(listing->entries, [&](const userdata::ShortlistEntry& entry) {
        return generation::ShortlistDetails(call.tables, entry);
    });
    const std::optional<std::string> output = args.option("--output");
    if (!output) {
        call.out << csv;
        return kExitOk;
    }
    std::ofstream file(*output, std::ios::binary | std::ios::trunc);
    file.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    file.close();
    if (!file) {
        return call.inputError(FormatMessage(st::kExportFailed, {*output, std::strerror(errno)}));
    }
    return kExitOk;
}

} // namespace

int ShortlistCommand(const Invocation& call) {
    auto args = ParseArguments(
        call.args, {"--store", "--surname", "--birth", "--sex", "--fixed", "--position", "--note", "--output"},
        {"--json", "--from-classics"});
    if (!args || args->positional.empty()) {
        return call.usageError(args ? kUsage : args.error().message);
    }
    const std::string& action = args->positional[0];
    using Action = int (*)(const Invocation&, const Arguments&, const userdata::ShortlistStore&);
    Action run = nullptr;
    // Each action takes only its own options.
    std::set<std::string> allowed{"--store"};
    if (action == "add") {
        run = Add;
        allowed.insert({"--surname", "--birth", "--sex", "--fixed", "--position", "--note", "--from-classics"});
    } else if (action == "list") {
        run = List;
        allowed.insert("--json");
    } else if (action == "remove") {
        run = Remove;
    } else if (action == "export") {
        run = Export;
        allowed.insert("--output");
    } else {
        return call.usageError(kUsage);
    }
    for (const auto& [option, value] : args->options) {
        if (!allowed.contains(option)) {
            return call.usageError("shortlist " + action + " does not take " + option);
        }
    }
    for (const std::string& flag : args->flags) {
        if (!allowed.contains(flag)) {
            return call.usageError("shortlist " + action + " does not take " + flag);
        }
    }
    const Result<userdata::ShortlistStore> store = OpenStore(*args);
    if (!store) {
        return call.inputError(store.error().message);
    }
    return run(call, *args, *store);
}

} // namespace velmora::cli
