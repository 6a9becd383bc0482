// velmora-cli's rank command: the best names of every name the library can form, with their scores explained.
#include "analysis/NameDetails.h"
#include "analysis/NameQuality.h"
#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "app/cli/PreferenceOptions.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "generation/QualityOrder.h"
#include "generation/RankedSearch.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <unordered_set>

namespace velmora::cli {

namespace {

// The number of names printed without --top, and the largest --top accepted.
constexpr long long kDefaultTop = 100;
constexpr long long kLargestTop = 100000;

// The JSON names of the element rules; a value outside the enumeration gives an empty string.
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
    // One object per grid. points is null where the grid has none, while number, verdict and
    // weight are written unconditionally.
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
    // The fields follow the explanation in order: the grids, the name score's terms, the name
    // score, the fixed character's bonus and cap, the missing element (blanks trimmed), the
    // element rule and change, then the total.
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

// 推荐度 as JSON: its value, each part with its points and reason, the pros and the cons.
std::string QualityJson(const analysis::NameQuality& quality) {
    // Each quality part becomes {aspect, points, reason}. The texts helper converts the pros and
    // cons from GBK to UTF-8 string arrays.
    std::vector<std::string> parts;
    for (const analysis::QualityPart& part : quality.parts) {
        JsonObject object;
        object.add("aspect", GbkToUtf8(analysis::QualityAspectName(part.aspect)))
            .add("points", part.points)
            .add("reason", GbkToUtf8(part.reason));
        parts.push_back(object.str());
    }
    const auto texts = [](const std::vector<GbkText>& list) {
        std::vector<std::string> utf8;
        for (const GbkText& text : list) {
            utf8.push_back(GbkToUtf8(text));
        }
        return JsonStringArray(utf8);
    };
    JsonObject object;
    object.add("value", quality.value)
        .addRaw("parts", JsonArray(parts))
        .addRaw("pros", texts(quality.pros))
        .addRaw("cons", texts(quality.cons));
    return object.str();
}

// The points to consider in one line, parted by "；".
GbkText JoinCons(const analysis::NameQuality& quality) {
    // The separator goes only between items, so one con gives that con alone and no cons give an
    // empty text.
    GbkText joined;
    for (std::size_t i = 0; i < quality.cons.size(); ++i) {
        if (i > 0) {
            joined += GbkView{"\xa3\xbb"}; // ；
        }
        joined += quality.cons[i];
    }
    return joined;
}

// The typed meaning words: separated by blanks or the commas and enumeration marks people type between words.
Result<std::vector<GbkText>> MeaningWords(const std::string& typed) {
    // Every separator is first turned into a plain space, so one split on ' ' handles them all.
    // Searching on from the replaced place works because a space matches no separator. For "山,水、
    // 月" the text becomes "山 水  月", giving 山, 水 and 月, with the empty piece between two spaces
    // skipped.
    std::string spaced = typed;
    for (const std::string_view separator : {"，", "、", "；", ",", ";", "\t", "　"}) {
        for (std::size_t at = spaced.find(separator); at != std::string::npos; at = spaced.find(separator, at)) {
            spaced.replace(at, separator.size(), " ");
        }
    }
    std::vector<GbkText> words;
    std::size_t start = 0;
    while (start < spaced.size()) {
        // find returns npos past the last word, and min turns that into the text's end so the last
        // word is taken too.
        const std::size_t end = std::min(spaced.find(' ', start), spaced.size());
        if (end > start) {
            // Each word must convert to GBK; the first that cannot ends the parse with the
            // conversion's error.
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

constexpr Option kMinScoreOption{"--min-score", "N", "keeps names that score at least N"};
constexpr Option kFavouredOption{"--favoured", "", "keeps names that hold at least one favoured character"};
constexpr Option kFavourableOption{"--favourable", "",
                                   "keeps names with a character of one of the birth chart's favourable elements"};
constexpr Option kAllowDoubledOption{"--allow-doubled", "",
                                     "offers girls' names of one reviewed character twice (叠字, such as 依依)"};
// Only these two words are taken; run refuses anything else before ranking.
constexpr Option kOrderOption{"--order", "quality|score",
                              "quality (推荐度, unless given) or the specified score, then how common the "
                              "characters are"};
constexpr Option kSoundGoodOption{"--sound-good", "", "keeps names the sound check judges 好"};
constexpr Option kWithSourceOption{"--with-source", "", "keeps names with a source in the classics"};
constexpr Option kLevels12Option{"--levels-12", "",
                                 "keeps names of characters of levels 1 and 2 of the general standard characters"};
constexpr Option kSuppliesMissingOption{"--supplies-missing", "",
                                        "keeps names that supply the first element the birth chart lacks"};
constexpr Option kMeaningOption{"--meaning", "WORDS",
                                "keeps names with a character whose meaning (Chinese or English) holds one of the "
                                "words, parted by blanks or commas"};
constexpr Option kMaxStrokesOption{"--max-strokes", "N", "keeps names of at most N ordinary strokes"};
constexpr Option kTopOption{"--top", "N", "prints the best N names (100 unless given)"};

class RankCommand final : public Command {
public:
    RankCommand()
        : Command(
              {.name = "rank",
               .summary = "the best names of every name the library forms, by 推荐度 or by score, each explained",
               .synopsis = {"rank --surname S --birth YYYY-MM-DDTHH [--sex 男|女] [--length 1|2|3] "
                            "[--fixed F [--position 1|2|3]] [--min-score N] [--favoured] [--sound-ok|--sound-good] "
                            "[--with-source] [--levels-12] [--supplies-missing] [--favourable] [--meaning WORDS] "
                            "[--max-strokes N] [--from-classics] [--order quality|score] [--favourable-elements E] "
                            "[--allow-doubled] [--top N] [--json] [--no-preferences] [--avoid CHARS] "
                            "[--avoid-sound CHARS] [--prefer CHARS]"},
               .description =
                   "Ranks every name the library of the sex can form, less the avoided characters and sounds, and "
                   "prints the best. The quality order (the default) puts first the names with the highest 推荐度 "
                   "(0-100, eight parts: 数理 五行 字义 搭配 音韵 联想 重名 书写), lists each set of characters in "
                   "its best order only, and keeps any character to at most 4 of every 20 names listed; names the "
                   "sound check judges 不宜 and doubled names (unless --allow-doubled, for girls) are never offered. "
                   "--order score orders by the specified score, then how common the characters are for the sex, "
                   "then code order. One line each (name[score分], 推荐度, sound verdict, ordinary strokes, source, "
                   "the points to consider), or with --json a list of {\"name\",\"given\",\"score\",\"parts\","
                   "\"quality\",\"sound\",\"source\",\"meanings\",\"strokes\"}: quality as {\"value\",\"parts\":"
                   "[{\"aspect\",\"points\",\"reason\"}],\"pros\",\"cons\"} in either order, source as "
                   "the source command prints one (or null). The filters keep only the names they describe; the "
                   "generation character is not held to the filters on characters.\n",
               .options = Joined(
                   {kNamingOptions,
                    {kLengthOption, kMinScoreOption, kFavouredOption, kSoundOkOption, kSoundGoodOption,
                     kWithSourceOption, kLevels12Option, kSuppliesMissingOption, kFavourableOption, kMeaningOption,
                     kMaxStrokesOption, kOrderOption, kFavourableElementsOption, kAllowDoubledOption,
                     Described(kFromClassicsOption, "ranks instead the names the classics can give: "
                                                    "characters of the library in one clause"),
                     kTopOption, Described(kJsonOption, "prints a list of names, each taken apart")},
                    kPreferenceOptions}),
               .words = {0, "no words but its options"}}) {}

private:
    int run(CommandCall& call) const override;
};

} // namespace

int RankCommand::run(CommandCall& call) const {
    OptionReader& args = call.args;
    // Every option is read before refused() is checked, so each bad option records its refusal in
    // one pass and the first usage error among them is reported. Length defaults to 2 and top to
    // 100 when absent.
    const long long length = args.integer(kLengthOption, 1, 3).value_or(2);
    const long long top = args.integer(kTopOption, 1, kLargestTop).value_or(kDefaultTop);
    // --min-score and --max-strokes have no default: when absent, there is no such filter. Their
    // bounds keep the later casts to int in range.
    const std::optional<long long> minScore = args.integer(kMinScoreOption, -100000, 100000);
    const std::optional<long long> maxStrokes = args.integer(kMaxStrokesOption, 0, 1000);
    // Giving both sound filters is a usage error. It is only recorded here, so run goes on to
    // report it through refused() with the others.
    if (args.has(kSoundOkOption) && args.has(kSoundGoodOption)) {
        args.refuseUsage("--sound-ok and --sound-good exclude each other");
    }
    const std::optional<std::string> order = args.text(kOrderOption);
    // Any other --order is a usage error.
    if (order && *order != "quality" && *order != "score") {
        args.refuseUsage("--order is quality or score");
    }
    const std::optional<analysis::ElementList> favourableElements = args.elements(kFavourableElementsOption);
    const NamingOptions naming = ReadNamingOptions(args);
    if (args.refused()) {
        return call.refused();
    }
    // The lists are gathered only after the options pass. A typed list that fails to parse ends
    // the run as an input error.
    Result<userdata::Preferences> preferences = CallPreferences(args, call.err);
    if (!preferences) {
        return call.inputError(preferences.error().message);
    }

    generation::RankRequest request;
    request.surname = naming.surname;
    request.sex = naming.sex;
    request.birth = naming.birth;
    request.length = static_cast<int>(length);
    request.fixedChar = naming.fixedChar;
    request.position = naming.position;
    request.libraryFolders = LibraryFolders();
    request.avoidance.characters = preferences->avoided;
    request.avoidance.soundsOf = preferences->avoidedSounds;
    // Comparing the optional with "score" is false when --order is absent, so quality is the
    // default order.
    request.order = order == "score" ? generation::RankOrder::Score : generation::RankOrder::Quality;
    // Favoured characters go into the request and, with --favoured, into the filter as well.
    request.favoured = preferences->favoured;
    request.allowDoubled = args.has(kAllowDoubledOption);
    request.favourableElements = favourableElements;

    generation::RankFilters filters;
    if (minScore) {
        filters.minScore = static_cast<int>(*minScore);
    }
    if (args.has(kFavouredOption)) {
        // --favoured with no favoured character, saved or typed with --prefer, is an input error
        // rather than a filter that would keep nothing.
        if (preferences->favoured.empty()) {
            return call.inputError(std::string(message::kNoFavouredCharacters));
        }
        filters.favoured = preferences->favoured;
    }
    // --sound-good is checked first here, though giving both was already refused above.
    filters.sound = args.has(kSoundGoodOption) ? generation::SoundFilter::GoodOnly
                    : args.has(kSoundOkOption) ? generation::SoundFilter::NotUnsuitable
                                               : generation::SoundFilter::Off;
    filters.withSource = args.has(kWithSourceOption);
    filters.levels12 = args.has(kLevels12Option);
    filters.suppliesMissing = args.has(kSuppliesMissingOption);
    filters.favourable = args.has(kFavourableOption);
    // The meaning words are split and converted here; a word GBK cannot hold ends the run as an
    // input error.
    if (const auto typed = args.text(kMeaningOption)) {
        auto words = MeaningWords(*typed);
        if (!words) {
            return call.inputError(words.error().message);
        }
        filters.meaningWords = std::move(words).value();
    }
    if (maxStrokes) {
        filters.maxStrokes = static_cast<int>(*maxStrokes);
    }

    // PrepareRank turns the request into what the ranking reads later (library, surname, sex,
    // fixed character, missing elements), and its failure is an input error.
    const auto inputs = generation::PrepareRank(call.tables, request);
    if (!inputs) {
        return call.inputError(inputs.error().message);
    }
    generation::RankOutcome outcome;
    if (args.has(kFromClassicsOption)) {
        // The names the classics mode draws: clauses of every book, the library's characters eligible.
        const std::unordered_set<GbkText> library(inputs->library.begin(), inputs->library.end());
        // The library's characters go into a hash set once, so the eligibility test handed to
        // ClassicsDraw::Make is one set lookup per character. A draw that cannot be made is an
        // input error.
        const auto draw = generation::ClassicsDraw::Make(
            call.tables.classics(), {}, [&](GbkView character) { return library.contains(GbkText{character}); },
            inputs->fixedChar);
        if (!draw) {
            return call.inputError(draw.error().message);
        }
        // Both rankings stop at top names; top is at least 1 here, since a bad --top was refused
        // and an absent one is 100.
        outcome = generation::RankClassicsNames(call.tables, *inputs, *draw, filters, static_cast<std::size_t>(top));
    } else {
        // Without --from-classics, every name the library can form is ranked.
        outcome = generation::RankNames(call.tables, *inputs, filters, static_cast<std::size_t>(top));
    }
    // Every listed name says its 推荐度, whichever order listed it.
    generation::JudgeQuality(call.tables, *inputs, outcome);
    // The first two bytes of the missing text are shown as the missing element in every name's
    // parts, and PartsJson trims blanks from them.
    const GbkView firstMissing = inputs->missing.view().substr(0, 2);
    std::vector<std::string> objects;
    for (const generation::RankedName& name : outcome.names) {
        // The surname and given name are joined in GBK before a single conversion to UTF-8.
        const std::string fullName = GbkToUtf8(inputs->surname + name.given);
        // Sound verdict, source, strokes and per-character meanings come from DescribeName,
        // computed again for each listed name in either output mode.
        const analysis::NameDetails details =
            analysis::DescribeName(call.tables, inputs->surname, name.given, inputs->sex);
        const GbkView verdict = analysis::SoundVerdictText(details.sound.verdict);
        // Text mode writes each name at once, fields parted by tabs: the name with its score, 推荐度
        // when judged, the sound verdict, the strokes, the source as book·title (or the book
        // alone, or empty), and the cons when there are any.
        if (!args.has(kJsonOption)) {
            std::string source;
            if (details.source) {
                source = GbkToUtf8(details.source->book) +
                         (details.source->title.empty() ? "" : "·" + GbkToUtf8(details.source->title));
            }
            call.out << fullName << '[' << name.score << "分]";
            if (name.quality) {
                call.out << "\t推荐度" << name.quality->value;
            }
            call.out << '\t' << GbkToUtf8(verdict) << '\t' << details.strokes << '\t' << source;
            if (name.quality && !name.quality->cons.empty()) {
                call.out << '\t' << GbkToUtf8(JoinCons(*name.quality));
            }
            call.out << '\n';
            continue;
        }
        // JSON mode gathers one object per name and prints them all as one array after the loop,
        // so no JSON is printed until every name is built.
        std::vector<std::string> meanings;
        std::vector<std::string> strokeCounts;
        // Strokes are given per character, as a JSON array of numbers, beside a meanings array of
        // {char, meaning, english}.
        for (const analysis::CharacterDetails& character : details.characters) {
            strokeCounts.push_back(std::to_string(character.strokes));
            JsonObject meaning;
            meaning.add("char", GbkToUtf8(character.character))
                .add("meaning", GbkToUtf8(character.meaning))
                .add("english", GbkToUtf8(character.english));
            meanings.push_back(meaning.str());
        }
        // parts is the explained score as PartsJson writes it; quality and source are null where
        // the name has none.
        JsonObject object;
        object.add("name", fullName)
            .add("given", GbkToUtf8(name.given))
            .add("score", name.score)
            .addRaw("parts", PartsJson(*name.explained, firstMissing))
            .addRaw("quality", name.quality ? QualityJson(*name.quality) : "null")
            .add("sound", GbkToUtf8(verdict))
            .addRaw("source", details.source ? SourceJson(call.tables, *details.source) : "null")
            .addRaw("meanings", JsonArray(meanings))
            .addRaw("strokes", JsonArray(strokeCounts));
        objects.push_back(object.str());
    }
    // In text mode the names were already written in the loop, so an empty outcome prints nothing
    // there.
    if (args.has(kJsonOption)) {
        call.out << JsonArray(objects) << '\n';
    }
    return kExitOk;
}

std::unique_ptr<Command> MakeRankCommand() {
    return std::make_unique<RankCommand>();
}

} // namespace velmora::cli
