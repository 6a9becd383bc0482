#include "analysis/SourceBlock.h"
#include "app/cli/Arguments.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "app/cli/PreferenceOptions.h"
#include "facilities/LibraryCipher.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "generation/GenerationRun.h"
#include "generation/NameLibrary.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace velmora::cli {

namespace {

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

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

} // namespace

std::vector<std::filesystem::path> LibraryFolders() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {std::filesystem::current_path(error)};
    }
    const std::filesystem::path folder = executable.parent_path();
    return {folder, folder.parent_path() / "share" / "velmora"};
}

std::optional<NamingOptions> ReadNamingOptions(const Invocation& call, const Arguments& args, int& exitCode) {
    const std::optional<BirthFields> birth = ParseBirthText(args.option("--birth").value_or(std::string()), true);
    if (!birth) {
        exitCode = call.usageError("a birth moment is written YYYY-MM-DDTHH");
        return std::nullopt;
    }
    const std::optional<std::string> sexText = args.option("--sex");
    if (sexText && *sexText != "男" && *sexText != "女") {
        exitCode = call.usageError("--sex takes 男 or 女");
        return std::nullopt;
    }
    // Every text goes through the GBK edge before anything starts.
    std::map<std::string, GbkText> texts;
    for (const std::string name : {"--surname", "--fixed", "--position"}) {
        auto gbk = Utf8ToGbk(args.option(name).value_or(std::string()));
        if (!gbk) {
            exitCode = call.inputError(gbk.error().message);
            return std::nullopt;
        }
        texts[name] = std::move(gbk).value();
    }
    NamingOptions naming;
    naming.birth = *birth;
    naming.sex = sexText == "女" ? generation::Sex::Female : generation::Sex::Male;
    naming.surname = texts["--surname"];
    if (args.option("--fixed")) {
        naming.fixedChar = texts["--fixed"];
    }
    naming.position = texts["--position"].empty() ? GbkText{"1"} : texts["--position"];
    return naming;
}

int LibraryCommand(const Invocation& call) {
    const std::vector<std::string>& args = call.args;
    if (args.empty() || (args[0] != "encrypt" && args[0] != "decrypt")) {
        return call.usageError("library takes encrypt or decrypt");
    }
    std::optional<generation::Sex> sex;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--sex" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            if (text != "男" && text != "女") {
                return call.usageError("--sex takes 男 or 女");
            }
            sex = text == "男" ? generation::Sex::Male : generation::Sex::Female;
        } else if (args[i].starts_with("--")) {
            return call.usageError("library: unknown option '" + args[i] + "'");
        } else {
            files.push_back(args[i]);
        }
    }
    if (!sex || files.size() != 2) {
        return call.usageError("library " + args[0] + " takes --sex 男|女, an input file and an output file");
    }
    const std::string& inPath = files[0];
    const std::string& outPath = files[1];

    const std::optional<std::string> in = ReadFile(inPath);
    if (!in) {
        return call.inputError("无法读取文件 " + inPath);
    }
    const GbkText passphrase = generation::LibraryPassphrase(*sex);
    std::string out;
    if (args[0] == "encrypt") {
        const Result<GbkText> plain = generation::LibraryTextFromList(*in);
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = EncryptData(plain->bytes(), passphrase.bytes());
    } else {
        const Result<std::string> plain = DecryptData(*in, passphrase.bytes());
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = generation::ListFromLibraryText(GbkView{*plain});
    }
    if (!WriteFile(outPath, out)) {
        return call.inputError("无法写入文件 " + outPath);
    }
    return kExitOk;
}

namespace {

// The settings of a command-line run: fixed for the whole run.
class CommandLineSettings : public generation::SettingsSource {
public:
    explicit CommandLineSettings(generation::CandidateSettings settings) : m_settings(std::move(settings)) {}
    generation::CandidateSettings current() const override { return m_settings; }

private:
    generation::CandidateSettings m_settings;
};

class CollectingSink : public generation::RowSink {
public:
    void clearResults() override {
        results.clear();
        sources.clear();
    }
    void appendResult(const generation::ListedRow& row) override {
        results.push_back(GbkToUtf8(RowText(row)));
        sources.push_back(row.source);
    }
    void appendCandidate(const generation::ListedRow& row) override { candidates.push_back(GbkToUtf8(RowText(row))); }
    std::vector<std::string> results;
    std::vector<std::optional<analysis::SourceMatch>> sources; // beside results
    std::vector<std::string> candidates;
};

// A source as the source command writes it, one line without its line break.
std::string SourceText(const analysis::SourceMatch& source) {
    std::string text = GbkToUtf8(analysis::FormatSource(source).line.text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The books of --books: names parted by commas (, ， or 、), blanks around them dropped.
Result<std::vector<GbkText>> BookList(const std::string& utf8) {
    std::vector<GbkText> books;
    std::string name;
    const auto flush = [&]() -> std::optional<Error> {
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        if (first != std::string::npos) {
            auto gbk = Utf8ToGbk(name.substr(first, last - first + 1));
            if (!gbk) {
                return gbk.error();
            }
            books.push_back(std::move(gbk).value());
        }
        name.clear();
        return std::nullopt;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t separator = 0;
        for (const std::string_view mark : {std::string_view(","), std::string_view("，"), std::string_view("、")}) {
            if (utf8.compare(i, mark.size(), mark) == 0) {
                separator = mark.size();
            }
        }
        if (separator > 0) {
            if (auto error = flush()) {
                return *error;
            }
            i += separator;
        } else {
            name += utf8[i++];
        }
    }
    if (auto error = flush()) {
        return *error;
    }
    return books;
}

const char* EndText(generation::RunEnd end) {
    switch (end) {
    case generation::RunEnd::Completed:
        return "completed";
    case generation::RunEnd::Repeats:
        return "repeats";
    case generation::RunEnd::Stopped:
        return "stopped";
    }
    return "";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i == 0 ? "" : ",") + JsonString(items[i]);
    }
    return out + "]";
}

} // namespace

int GenerateCommand(const Invocation& call) {
    auto args = ParseArguments(call.args,
                               {"--surname", "--birth", "--sex", "--length", "--fixed", "--position", "--threshold",
                                "--seed", "--books", kAvoidOption, kAvoidSoundOption, kPreferOption},
                               {"--no-candidates", "--sound-ok", "--from-classics", "--json", kNoPreferencesFlag});
    if (!args || !args->positional.empty() || !args->option("--surname") || !args->option("--birth")) {
        return call.usageError(args ? "generate needs --surname S and --birth YYYY-MM-DDTHH" : args.error().message);
    }
    long long length = 2;
    long long threshold = 75;
    long long seed = 0;
    const auto readInteger = [&](const char* name, long long& value, long long low, long long high) {
        const auto text = args->option(name);
        return !text || (ParseInteger(*text, value) && value >= low && value <= high);
    };
    if (!readInteger("--length", length, 1, 3) || !readInteger("--threshold", threshold, -100000, 100000) ||
        !readInteger("--seed", seed, 0, (1LL << 53))) {
        return call.usageError("--length is 1, 2 or 3; --threshold and --seed are integers");
    }
    int exitCode = kExitOk;
    const std::optional<NamingOptions> naming = ReadNamingOptions(call, *args, exitCode);
    if (!naming) {
        return exitCode;
    }
    const bool fromClassics = args->has("--from-classics");
    if (args->option("--books") && !fromClassics) {
        return call.usageError("--books goes with --from-classics");
    }
    const BirthFields& birth = naming->birth;
    generation::StartRequest request;
    request.surname = naming->surname;
    request.sex = naming->sex;
    request.fixedCharOption = naming->fixedChar.has_value();
    request.fixedChar = naming->fixedChar.value_or(GbkText{});
    request.birth = birth;
    request.libraryFolders = LibraryFolders();
    auto avoidance = RunAvoidance(*args, call.err);
    if (!avoidance) {
        return call.inputError(avoidance.error().message);
    }
    request.avoidance = std::move(avoidance).value();
    if (fromClassics) {
        request.source = generation::NameSource::Classics;
        auto books = BookList(args->option("--books").value_or(std::string()));
        if (!books) {
            return call.inputError(books.error().message);
        }
        if (args->option("--books") && books->empty()) {
            return call.inputError(std::string(message::kChooseBooks));
        }
        request.books = std::move(books).value();
    }
    request.clock = args->option("--seed")
                        ? static_cast<std::uint64_t>(seed)
                        : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    generation::CandidateSettings settings;
    settings.length = static_cast<int>(length);
    settings.position = naming->position;
    settings.fixedCharOption = request.fixedCharOption;
    settings.birthYear = birth.year;
    settings.birthMonth = birth.month;
    settings.birthDay = birth.day;
    settings.candidateOption = !args->has("--no-candidates");
    settings.threshold = static_cast<int>(threshold);
    settings.soundFilter = args->has("--sound-ok");
    const CommandLineSettings source(settings);
    CollectingSink sink;
    analysis::RunTraces traces;
    auto run = generation::GenerationRun::start(call.tables, request, traces, source, sink);
    if (!run) {
        return call.inputError(run.error().message);
    }
    generation::RunEnd end = generation::RunEnd::Completed;
    long long skipped = 0;
    for (;;) {
        const auto outcome = (*run)->step();
        skipped += outcome.skipped ? 1 : 0;
        if (outcome.end) {
            end = *outcome.end;
            break;
        }
    }
    if (args->has("--json")) {
        JsonObject out;
        out.addRaw("results", JsonList(sink.results))
            .addRaw("candidates", JsonList(sink.candidates))
            .add("formed", (*run)->candidates())
            .add("end", EndText(end));
        if (settings.soundFilter) {
            out.add("sound_skipped", skipped);
        }
        if (fromClassics) {
            std::string sources = "[";
            for (std::size_t i = 0; i < sink.sources.size(); ++i) {
                sources += (i == 0 ? "" : ",") + (sink.sources[i] ? SourceJson(*sink.sources[i]) : "null");
            }
            out.addRaw("sources", sources + "]");
        }
        call.out << out.str() << '\n';
        return kExitOk;
    }
    for (std::size_t i = 0; i < sink.results.size(); ++i) {
        call.out << sink.results[i];
        if (sink.sources[i]) {
            call.out << '\t' << SourceText(*sink.sources[i]);
        }
        call.out << '\n';
    }
    call.out << "\n候选名字（" << sink.candidates.size() << "）：\n";
    for (const std::string& row : sink.candidates) {
        call.out << row << '\n';
    }
    call.out << "\n"
             << (*run)->candidates() << " 个名字，"
             << (end == generation::RunEnd::Repeats ? "连续重复超过 500 次，字库已基本取尽" : "已到 5000 个上限")
             << '\n';
    return kExitOk;
}

} // namespace velmora::cli
