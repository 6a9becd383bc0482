// velmora-cli's rank command: the best names of every name the library can form, with their scores explained.
#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "app/cli/Arguments.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "app/cli/PreferenceOptions.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "generation/RankedSearch.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <unordered_set>

namespace velmora::cli {

namespace {

constexpr long long kDefaultTop = 100;
constexpr long long kLargestTop = 100000;

std::string_view RuleName(analysis::ElementRule rule) {
    switch (rule) {
    case analysis::ElementRule::None:
        return "none";
    case analysis::ElementRule::LastSupplies:
        return "last_supplies";
    case analysis::ElementRule::FirstSupplies:
        return "first_supplies";
    case analysis::ElementRule::CappedAt99:
        return "capped_at_99";
    case analysis::ElementRule::CappedAt100:
        return "capped_at_100";
    case analysis::ElementRule::FullMarksTo99:
        return "full_marks_to_99";
    }
    return "";
}

// The explained score as JSON: the grids, the name score's terms, the bonus and the element rule.
std::string PartsJson(const analysis::ScoreParts& parts, GbkView firstMissing) {
    std::vector<std::string> grids;
    for (const analysis::GridScorePart& grid : parts.terms.grids) {
        JsonObject object;
        object.add("grid", GbkToUtf8(analysis::GridName(grid.grid)))
            .add("number", grid.number)
            .add("verdict", GbkToUtf8(grid.verdict))
            .addRaw("points", grid.points ? std::to_string(*grid.points) : "null")
            .add("weight", grid.weight);
        grids.push_back(object.str());
    }
    JsonObject object;
    object.addRaw("grids", JsonArray(grids))
        .add("grid_base", parts.terms.gridBase)
        .add("decade_base", parts.terms.decadeBase)
        .add("year", parts.terms.yearTerm)
        .add("month", parts.terms.monthTerm)
        .add("day", parts.terms.dayTerm)
        .add("constant", parts.terms.constant)
        .add("name_score", parts.nameScore)
        .add("fixed_char_bonus", parts.fixedCharBonus)
        .add("fixed_char_cap", parts.fixedCharCap)
        .add("missing", GbkToUtf8(TrimBlanks(firstMissing)))
        .add("element_rule", RuleName(parts.elementRule))
        .add("element_change", parts.elementChange)
        .add("total", parts.total);
    return object.str();
}

std::string SourceJson(const std::vector<analysis::SourceMatch>& found) {
    if (found.empty()) {
        return "null";
    }
    JsonObject object;
    object.add("book", GbkToUtf8(found[0].book))
        .add("title", GbkToUtf8(found[0].title))
        .add("author", GbkToUtf8(found[0].author))
        .add("text", GbkToUtf8(found[0].text));
    return object.str();
}

// The typed meaning words: separated by blanks or the commas and enumeration marks people type between words.
Result<std::vector<GbkText>> MeaningWords(const std::string& typed) {
    std::string spaced = typed;
    for (const std::string_view separator : {"，", "、", "；", ",", ";", "\t", "　"}) {
        for (std::size_t at = spaced.find(separator); at != std::string::npos; at = spaced.find(separator, at)) {
            spaced.replace(at, separator.size(), " ");
        }
    }
    std::vector<GbkText> words;
    std::size_t start = 0;
    while (start < spaced.size()) {
        const std::size_t end = std::min(spaced.find(' ', start), spaced.size());
        if (end > start) {
            auto word = Utf8ToGbk(spaced.substr(start, end - start));
            if (!word) {
                return word.error();
            }
            words.push_back(std::move(word).value());
        }
        start = end + 1;
    }
    return words;
}

} // namespace

int RankCommand(const Invocation& call) {
    auto args = ParseArguments(call.args,
                               {"--surname", "--birth", "--sex", "--length", "--fixed", "--position", "--min-score",
                                "--meaning", "--max-strokes", "--top", kAvoidOption, kAvoidSoundOption, kPreferOption},
                               {"--favoured", "--sound-ok", "--sound-good", "--with-source", "--levels-12",
                                "--supplies-missing", "--from-classics", "--json", kNoPreferencesFlag});
    if (!args || !args->positional.empty() || !args->option("--surname") || !args->option("--birth")) {
        return call.usageError(args ? "rank needs --surname S and --birth YYYY-MM-DDTHH" : args.error().message);
    }
    long long length = 2;
    long long top = kDefaultTop;
    long long minScore = 0;
    long long maxStrokes = 0;
    const auto readInteger = [&](const char* name, long long& value, long long low, long long high) {
        const auto text = args->option(name);
        return !text || (ParseInteger(*text, value) && value >= low && value <= high);
    };
    if (!readInteger("--length", length, 1, 3) || !readInteger("--top", top, 1, kLargestTop) ||
        !readInteger("--min-score", minScore, -100000, 100000) || !readInteger("--max-strokes", maxStrokes, 0, 1000)) {
        return call.usageError("--length is 1, 2 or 3; --top a number from 1 to " + std::to_string(kLargestTop) +
                               "; --min-score and --max-strokes are integers");
    }
    if (args->has("--sound-ok") && args->has("--sound-good")) {
        return call.usageError("--sound-ok and --sound-good exclude each other");
    }
    int exitCode = kExitOk;
    const std::optional<NamingOptions> naming = ReadNamingOptions(call, *args, exitCode);
    if (!naming) {
        return exitCode;
    }
    Result<userdata::Preferences> preferences = CallPreferences(*args, call.err);
    if (!preferences) {
        return call.inputError(preferences.error().message);
    }

    generation::RankRequest request;
    request.surname = naming->surname;
    request.sex = naming->sex;
    request.birth = naming->birth;
    request.length = static_cast<int>(length);
    request.fixedChar = naming->fixedChar;
    request.position = naming->position;
    request.libraryFolders = LibraryFolders();
    request.avoidance.characters = preferences->avoided;
    request.avoidance.soundsOf = preferences->avoidedSounds;

    generation::RankFilters filters;
    if (args->option("--min-score")) {
        filters.minScore = static_cast<int>(minScore);
    }
    if (args->has("--favoured")) {
        if (preferences->favoured.empty()) {
            return call.inputError(std::string(message::kNoFavouredCharacters));
        }
        filters.favoured = preferences->favoured;
    }
    filters.sound = args->has("--sound-good") ? generation::SoundFilter::GoodOnly
                    : args->has("--sound-ok") ? generation::SoundFilter::NotUnsuitable
                                              : generation::SoundFilter::Off;
    filters.withSource = args->has("--with-source");
    filters.levels12 = args->has("--levels-12");
    filters.suppliesMissing = args->has("--supplies-missing");
    if (const auto typed = args->option("--meaning")) {
        auto words = MeaningWords(*typed);
        if (!words) {
            return call.inputError(words.error().message);
        }
        filters.meaningWords = std::move(words).value();
    }
    if (args->option("--max-strokes")) {
        filters.maxStrokes = static_cast<int>(maxStrokes);
    }

    const auto inputs = generation::PrepareRank(call.tables, request);
    if (!inputs) {
        return call.inputError(inputs.error().message);
    }
    generation::RankOutcome outcome;
    if (args->has("--from-classics")) {
        // The names the classics mode draws: clauses of every book, the library's characters eligible.
        const std::unordered_set<GbkText> library(inputs->library.begin(), inputs->library.end());
        const auto draw = generation::ClassicsDraw::Make(
            call.tables.classics(), {}, [&](GbkView character) { return library.contains(GbkText{character}); },
            inputs->fixedChar);
        if (!draw) {
            return call.inputError(draw.error().message);
        }
        outcome = generation::RankClassicsNames(call.tables, *inputs, *draw, filters, static_cast<std::size_t>(top));
    } else {
        outcome = generation::RankNames(call.tables, *inputs, filters, static_cast<std::size_t>(top));
    }
    const GbkView firstMissing = inputs->missing.view().substr(0, 2);
    const knowledge::CharacterFacts& facts = call.tables.facts();

    std::vector<std::string> objects;
    for (const generation::RankedName& name : outcome.names) {
        const std::string fullName = GbkToUtf8(inputs->surname + name.given);
        const analysis::SoundVerdict verdict = analysis::SoundVerdictOf(
            call.tables, inputs->surname, name.given, analysis::NameSoundOptions(call.tables, inputs->sex));
        const std::vector<analysis::SourceMatch> found = analysis::FindSources(call.tables, name.given, 1);
        int strokes = 0;
        std::vector<std::string> meanings;
        std::vector<std::string> strokeCounts;
        for (const GbkText& character : SplitCharacters(name.given)) {
            const int count = knowledge::TraditionalStrokes(call.tables, character);
            strokes += count;
            strokeCounts.push_back(std::to_string(count));
            JsonObject meaning;
            meaning.add("char", GbkToUtf8(character))
                .add("meaning", GbkToUtf8(facts.meaning(character)))
                .add("english", GbkToUtf8(facts.english(character)));
            meanings.push_back(meaning.str());
        }
        if (!args->has("--json")) {
            std::string source;
            if (!found.empty()) {
                source = GbkToUtf8(found[0].book) + (found[0].title.empty() ? "" : "·" + GbkToUtf8(found[0].title));
            }
            call.out << fullName << '[' << name.score << "分]\t" << GbkToUtf8(analysis::SoundVerdictText(verdict))
                     << '\t' << strokes << '\t' << source << '\n';
            continue;
        }
        JsonObject object;
        object.add("name", fullName)
            .add("given", GbkToUtf8(name.given))
            .add("score", name.score)
            .addRaw("parts", PartsJson(*name.explained, firstMissing))
            .add("sound", GbkToUtf8(analysis::SoundVerdictText(verdict)))
            .addRaw("source", SourceJson(found))
            .addRaw("meanings", JsonArray(meanings))
            .addRaw("strokes", JsonArray(strokeCounts));
        objects.push_back(object.str());
    }
    if (args->has("--json")) {
        call.out << JsonArray(objects) << '\n';
    }
    return kExitOk;
}

} // namespace velmora::cli
