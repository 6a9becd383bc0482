// velmora-cli's generate command: one generation run, as the window's 开始 runs it.
#include "analysis/SourceBlock.h"
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "app/cli/PreferenceOptions.h"
#include "facilities/TextCodec.h"
#include "generation/GenerationRun.h"
#include "generation/NameLibrary.h"

#include <chrono>

namespace velmora::cli {

namespace {

// The settings of a command-line run: fixed for the whole run.
class CommandLineSettings : public generation::SettingsSource {
public:
    // The settings are fixed when constructed. current() returns a copy of them on every call.
    explicit CommandLineSettings(generation::CandidateSettings settings) : m_settings(std::move(settings)) {}
    generation::CandidateSettings current() const override { return m_settings; }

private:
    generation::CandidateSettings m_settings;
};

// Keeps every row the run lists: clearResults drops only the results, and candidate rows
// accumulate.
class CollectingSink : public generation::RowSink {
public:
    void clearResults() override { results.clear(); }
    void appendResult(const generation::ListedRow& row) override { results.push_back(row); }
    void appendCandidate(const generation::ListedRow& row) override { candidates.push_back(row); }
    std::vector<generation::ListedRow> results;
    std::vector<generation::ListedRow> candidates;
};

// A source as the source command writes it, one line without its line break.
std::string SourceText(const analysis::SourceMatch& source) {
    // Trailing CR and LF characters are removed, so a tab-separated source fits on the same output
    // line as its row.
    std::string text = GbkToUtf8(analysis::FormatSource(source).line.text);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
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
    // Reached only for a value outside the three listed ends.
    return "";
}

// The rows of one list: their texts as the list shows them ("林安然[95分]"), and as objects
// {"name","given","score","text"}, with "source" (the clause's sentence, or null) for a run from the classics.
struct ListedJson {
    std::string texts;
    std::string objects;
};
ListedJson RowsJson(const knowledge::KnowledgeTables& tables, const std::vector<generation::ListedRow>& rows,
                    bool fromClassics) {
    std::vector<std::string> texts;
    std::vector<std::string> objects;
    for (const generation::ListedRow& row : rows) {
        const std::string text = GbkToUtf8(RowText(row));
        JsonObject object;
        object.add("name", GbkToUtf8(row.fullName))
            .add("given", GbkToUtf8(row.givenName))
            .add("score", row.score)
            .add("text", text);
        if (fromClassics) {
            // A row without a source gets JSON null. The key appears only for a run from the
            // classics.
            object.addRaw("source", row.source ? SourceJson(tables, *row.source) : "null");
        }
        texts.push_back(text);
        objects.push_back(object.str());
    }
    // The texts are escaped as JSON strings. The objects are already JSON and are only joined.
    return {JsonStringArray(texts), JsonArray(objects)};
}

constexpr Option kThresholdOption{"--threshold", "N", "the lowest score a candidate row needs (75 unless given)"};
constexpr Option kNoCandidatesOption{"--no-candidates", "", "lists no candidate rows"};
constexpr Option kSeedOption{"--seed", "N", "draws as the same seed drew before (the clock's time unless given)"};
// 2^53, the upper bound that --seed accepts.
constexpr long long kLargestSeed = 1LL << 53;

class GenerateCommand final : public Command {
public:
    GenerateCommand()
        : Command(
              {.name = "generate",
               .summary = "one generation run: the result rows, the candidate rows and why the run ended",
               .synopsis = {"generate --surname S --birth YYYY-MM-DDTHH [--sex 男|女] [--length 1|2|3] "
                            "[--fixed F [--position 1|2|3]] [--threshold N] [--no-candidates] [--sound-ok] "
                            "[--seed N] [--json] [--no-preferences] [--avoid CHARS] [--avoid-sound CHARS] "
                            "[--prefer CHARS] [--from-classics [--books BOOKS]]"},
               .description =
                   "Runs one generation as the window does (up to 5,000 names) and prints the result rows, the "
                   "candidate rows and why the run ended. The saved lists of avoided characters and sounds are "
                   "left out of the library unless --no-preferences. With --from-classics each name is drawn from "
                   "one clause of the classics and each result row is followed by its sentence.\n"
                   "With --json one object: \"results\" and \"candidates\", the rows' texts; \"rows\", the same rows "
                   "as {\"results\":[…],\"candidates\":[…]} of {\"name\",\"given\",\"score\",\"text\"} objects (with "
                   "\"source\" from the classics); \"formed\", \"end\", \"sound_skipped\" with --sound-ok and "
                   "\"sources\" "
                   "beside \"results\" from the classics.\n",
               .options = Joined(
                   {kNamingOptions,
                    {kLengthOption, kThresholdOption, kNoCandidatesOption, kSoundOkOption, kSeedOption,
                     Described(kJsonOption, "prints the run as one JSON object"), kFromClassicsOption, kBooksOption},
                    kPreferenceOptions}),
               .words = {0, "no words but its options"}}) {}

private:
    int run(CommandCall& call) const override;
};

} // namespace

int GenerateCommand::run(CommandCall& call) const {
    OptionReader& args = call.args;
    // Every option is read before refused() is checked, so each malformed value is recorded and
    // the first refusal is reported. Length defaults to 2 and the threshold to 75.
    const long long length = args.integer(kLengthOption, 1, 3).value_or(2);
    const long long threshold = args.integer(kThresholdOption, -100000, 100000).value_or(75);
    const std::optional<long long> seed = args.integer(kSeedOption, 0, kLargestSeed);
    const NamingOptions naming = ReadNamingOptions(args);
    const bool fromClassics = args.has(kFromClassicsOption);
    if (args.has(kBooksOption) && !fromClassics) {
        // --books without --from-classics is recorded as a usage refusal. It is not checked on its
        // own.
        args.refuseUsage("--books goes with --from-classics");
    }
    std::optional<std::vector<GbkText>> books = args.books(kBooksOption);
    if (args.refused()) {
        return call.refused();
    }
    const BirthFields& birth = naming.birth;
    generation::StartRequest request;
    request.surname = naming.surname;
    request.sex = naming.sex;
    request.fixedCharOption = naming.fixedChar.has_value();
    request.fixedChar = naming.fixedChar.value_or(GbkText{});
    request.birth = birth;
    request.libraryFolders = LibraryFolders();
    // RunAvoidance may print to err. A failure is an input error, not a usage error.
    auto avoidance = RunAvoidance(args, call.err);
    if (!avoidance) {
        return call.inputError(avoidance.error().message);
    }
    request.avoidance = std::move(avoidance).value();
    if (fromClassics) {
        request.source = generation::NameSource::Classics;
        // A run from the classics with no --books gets an empty book list.
        request.books = std::move(books).value_or(std::vector<GbkText>{});
    }
    // A given seed repeats a run's draws. Otherwise the clock's tick count since the epoch is
    // used.
    request.clock = seed ? static_cast<std::uint64_t>(*seed)
                         : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

    generation::CandidateSettings settings;
    settings.length = static_cast<int>(length);
    settings.position = naming.position;
    settings.fixedCharOption = request.fixedCharOption;
    settings.birthYear = birth.year;
    settings.birthMonth = birth.month;
    settings.birthDay = birth.day;
    // Candidate rows are collected unless --no-candidates is given.
    settings.candidateOption = !args.has(kNoCandidatesOption);
    settings.threshold = static_cast<int>(threshold);
    settings.soundFilter = args.has(kSoundOkOption);
    const CommandLineSettings source(settings);
    CollectingSink sink;
    analysis::RunTraces traces;
    // The run reads settings through source and writes rows into sink, so both must outlive it. A
    // failure to start, such as unreadable library files, is an input error.
    auto run = generation::GenerationRun::start(call.tables, request, traces, source, sink);
    if (!run) {
        return call.inputError(run.error().message);
    }
    generation::RunEnd end = generation::RunEnd::Completed;
    long long skipped = 0;
    // step() is called until an outcome carries an end. Each step reports whether it skipped a
    // name, and those skips are counted for sound_skipped.
    for (;;) {
        const auto outcome = (*run)->step();
        skipped += outcome.skipped ? 1 : 0;
        if (outcome.end) {
            end = *outcome.end;
            break;
        }
    }
    if (args.has(kJsonOption)) {
        const ListedJson results = RowsJson(call.tables, sink.results, fromClassics);
        const ListedJson candidates = RowsJson(call.tables, sink.candidates, fromClassics);
        JsonObject out;
        // "results" and "candidates" hold plain text arrays, and "rows" holds the same rows as
        // objects under the same two keys.
        out.addRaw("results", results.texts)
            .addRaw("candidates", candidates.texts)
            .addRaw("rows",
                    JsonObject().addRaw("results", results.objects).addRaw("candidates", candidates.objects).str())
            .add("formed", (*run)->candidates())
            .add("end", EndText(end));
        // sound_skipped appears only with --sound-ok, since the count means something only when
        // the sound filter ran.
        if (settings.soundFilter) {
            out.add("sound_skipped", skipped);
        }
        if (fromClassics) {
            std::vector<std::string> sources;
            for (const generation::ListedRow& row : sink.results) {
                // "sources" parallels "results" one for one, with null where a row has no source.
                sources.push_back(row.source ? SourceJson(call.tables, *row.source) : "null");
            }
            out.addRaw("sources", JsonArray(sources));
        }
        call.out << out.str() << '\n';
        return kExitOk;
    }
    for (const generation::ListedRow& row : sink.results) {
        call.out << GbkToUtf8(RowText(row));
        if (row.source) {
            // In text mode a row's source follows it after a tab on the same line.
            call.out << '\t' << SourceText(*row.source);
        }
        call.out << '\n';
    }
    // The candidate heading shows how many candidate rows there are, even when there are none.
    call.out << "\n候选名字（" << sink.candidates.size() << "）：\n";
    for (const generation::ListedRow& row : sink.candidates) {
        call.out << GbkToUtf8(RowText(row)) << '\n';
    }
    call.out << "\n"
             << (*run)->candidates() << " 个名字，"
             << (end == generation::RunEnd::Repeats ? "连续重复超过 500 次，字库已基本取尽" : "已到 5000 个上限")
             << '\n';
    return kExitOk;
}

std::unique_ptr<Command> MakeGenerateCommand() {
    return std::make_unique<GenerateCommand>();
}

} // namespace velmora::cli
