// velmora-cli's analysis commands: grids, chart, star and evaluate.
#include "analysis/BirthChart.h"
#include "analysis/FavourableBlock.h"
#include "analysis/FavourableElements.h"
#include "analysis/FiveGrids.h"
#include "analysis/Report.h"
#include "analysis/StarSign.h"
#include "app/cli/Arguments.h"
#include "app/cli/Batch.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <cstdio>

namespace velmora::cli {

namespace {

using namespace analysis;

// Reads a birth moment option or argument; prints the error and returns none when it fails.
std::optional<BirthMoment> ReadMoment(const Invocation& call, const std::string& text, bool withHour, int& exitCode) {
    const MomentParse parsed = ParseMoment(text, withHour);
    if (parsed.malformed) {
        exitCode = call.usageError(
            "a birth " + std::string(withHour ? "moment is written YYYY-MM-DDTHH" : "date is written YYYY-MM-DD") +
            ", not '" + text + "'");
    } else if (!parsed.moment) {
        exitCode = call.inputError(std::string(message::kInvalidBirthMoment));
    }
    return parsed.moment;
}

// Surname and given name as GBK; prints the error and returns false when one holds a character GBK lacks.
bool ReadName(const Invocation& call, const std::string& surname, const std::string& given, GbkText& gbkSurname,
              GbkText& gbkGiven, int& exitCode) {
    for (const auto& [utf8, gbk] : {std::pair{&surname, &gbkSurname}, std::pair{&given, &gbkGiven}}) {
        auto converted = Utf8ToGbk(*utf8);
        if (!converted) {
            exitCode = call.inputError(converted.error().message);
            return false;
        }
        *gbk = std::move(converted).value();
    }
    return true;
}

std::string ColourText(const Colour& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

} // namespace

int GridsCommand(const Invocation& call) {
    if (const auto batch = RunIfBatch(call, GridsCommand, BatchName::SurnameAndGiven)) {
        return *batch;
    }
    auto args = ParseArguments(call.args, {"--birth"}, {});
    if (!args || args->positional.size() != 2) {
        return call.usageError(args ? "grids takes a surname and a given name" : args.error().message);
    }
    int exitCode = kExitOk;
    GbkText surname, given;
    if (!ReadName(call, args->positional[0], args->positional[1], surname, given, exitCode)) {
        return exitCode;
    }
    std::optional<BirthMoment> birth;
    if (const auto text = args->option("--birth")) {
        birth = ReadMoment(call, *text, false, exitCode);
        if (!birth) {
            return exitCode;
        }
    }
    const FiveGrids grids = ComputeFiveGrids(call.tables, surname, given);
    const ThreeTalentNumbers talents = ThreeTalents(grids);
    const auto gridJson = [&](int number, std::optional<Grid> grid) {
        JsonObject object;
        const GbkView verdict = GridVerdict(call.tables, number);
        object.add("number", number).add("verdict", GbkToUtf8(verdict));
        if (grid) {
            const auto score = GridScore(*grid, verdict);
            object.addRaw("score", score ? std::to_string(*score) : "null");
        }
        return object.str();
    };
    JsonObject out;
    out.addRaw("heaven", gridJson(grids.heaven, std::nullopt))
        .addRaw("person", gridJson(grids.person, Grid::Person))
        .addRaw("earth", gridJson(grids.earth, Grid::Earth))
        .addRaw("outer", gridJson(grids.outer, Grid::Outer))
        .addRaw("total", gridJson(grids.total, Grid::Total));
    JsonObject talentJson;
    talentJson.add("heaven", talents.heaven).add("person", talents.person).add("earth", talents.earth);
    out.addRaw("talents", talentJson.str());
    out.addRaw("name_score",
               birth ? std::to_string(NameScore(call.tables, grids, birth->year(), birth->month(), birth->day()))
                     : "null");
    call.out << out.str() << '\n';
    return kExitOk;
}

std::optional<analysis::ElementList> ReadFavourableElements(const Invocation& call, const std::string& text,
                                                            int& exitCode) {
    auto gbk = Utf8ToGbk(text);
    if (!gbk) {
        exitCode = call.inputError(gbk.error().message);
        return std::nullopt;
    }
    auto named = ParseElementNames(*gbk);
    if (!named) {
        exitCode = call.inputError(named.error().message);
        return std::nullopt;
    }
    return std::move(named).value();
}

namespace {

// {"金":n,"木":n,"水":n,"火":n,"土":n}, the elements in order.
std::string ElementNumbersJson(const std::array<int, kElementCount>& numbers,
                               const std::array<Element, kElementCount>& order = kChartElementOrder) {
    JsonObject object;
    for (const Element element : order) {
        object.add(GbkToUtf8(ElementName(element)), numbers[ElementIndex(element)]);
    }
    return object.str();
}

std::string ElementListJson(const ElementList& list) {
    std::vector<std::string> names;
    for (const Element element : list) {
        names.push_back(JsonString(GbkToUtf8(ElementName(element))));
    }
    return JsonArray(names);
}

// The chart as the text prints it, then the favourable elements and every number of the method.
std::string ChartJson(const BirthChart& chart, GbkView animal, const FavourableElements& favourable) {
    JsonObject pillars;
    pillars.add("year", GbkToUtf8(chart.pillars.year))
        .add("month", GbkToUtf8(chart.pillars.month))
        .add("day", GbkToUtf8(chart.pillars.day))
        .add("hour", GbkToUtf8(chart.pillars.hour));
    ElementList missing;
    for (const Element element : kChartElementOrder) {
        if (chart.elementCounts[ElementIndex(element)] == 0) {
            missing.push_back(element);
        }
    }
    std::vector<std::string> reasons;
    for (const GbkText& reason : favourable.reasons) {
        reasons.push_back(JsonString(GbkToUtf8(reason)));
    }
    JsonObject method;
    method.addRaw("counts", ElementNumbersJson(favourable.counts))
        .addRaw("season_factors", ElementNumbersJson(favourable.seasonFactors))
        .addRaw("weighted", ElementNumbersJson(favourable.strengths))
        .add("total", favourable.total)
        .add("party", favourable.party)
        .addRaw("reasons", JsonArray(reasons));
    JsonObject out;
    out.add("animal", GbkToUtf8(animal))
        .addRaw("pillars", pillars.str())
        .add("elements_text", GbkToUtf8(chart.elementText))
        .add("nayin", GbkToUtf8(PillarNaYin(chart.pillars)))
        .addRaw("elements", ElementNumbersJson(chart.elementCounts))
        .addRaw("missing", ElementListJson(missing))
        .addRaw("strength", ElementNumbersJson(favourable.percentages, kDisplayElementOrder))
        .add("day_master", GbkToUtf8(favourable.dayMaster))
        .add("day_master_element", GbkToUtf8(ElementName(favourable.dayMasterElement)))
        .add("day_master_strength", GbkToUtf8(DayMasterStrengthName(favourable.dayMasterStrength)))
        .addRaw("favourable", ElementListJson(favourable.favourable))
        .addRaw("unfavourable", ElementListJson(favourable.unfavourable))
        .addRaw("climate_rule", favourable.climateRule ? "true" : "false")
        .addRaw("user_specified", favourable.userSpecified ? "true" : "false")
        .addRaw("method", method.str());
    return out.str();
}

} // namespace

int ChartCommand(const Invocation& call) {
    auto args = ParseArguments(call.args, {"--favourable-elements"}, {"--json"});
    if (!args || args->positional.size() != 1) {
        return call.usageError(args ? "chart takes one birth moment, YYYY-MM-DDTHH" : args.error().message);
    }
    int exitCode = kExitOk;
    const auto moment = ReadMoment(call, args->positional[0], true, exitCode);
    if (!moment) {
        return exitCode;
    }
    const BirthChart chart = ComputeBirthChart(call.tables, *moment);
    FavourableElements favourable = FavourableElementsOf(chart);
    if (const auto text = args->option("--favourable-elements")) {
        auto named = ReadFavourableElements(call, *text, exitCode);
        if (!named) {
            return exitCode;
        }
        favourable = WithUserFavourable(std::move(favourable), std::move(*named));
    }
    const GbkText animal = call.tables.calendar().ZodiacAnimal(*moment);
    if (args->has("--json")) {
        call.out << ChartJson(chart, animal, favourable) << '\n';
        return kExitOk;
    }
    for (const GbkText& line : ChartLines(chart, animal)) {
        call.out << DisplayText(line);
    }
    for (const StyledLine& line : FavourableBlockLines(favourable, FirstMissingElement(chart))) {
        call.out << DisplayText(line.text);
    }
    return kExitOk;
}

int StarCommand(const Invocation& call) {
    long long month = 0;
    long long day = 0;
    if (call.args.size() != 2 || !ParseInteger(call.args[0], month) || !ParseInteger(call.args[1], day) ||
        month < -1000 || month > 1000 || day < -1000 || day > 1000) {
        return call.usageError("star takes a month and a day");
    }
    call.out << DisplayText(StarSignText(call.tables, static_cast<int>(month), static_cast<int>(day))) << '\n';
    return kExitOk;
}

int EvaluateCommand(const Invocation& call) {
    if (const auto batch = RunIfBatch(call, EvaluateCommand, BatchName::SurnameAndGiven, "--json")) {
        return *batch;
    }
    auto args = ParseArguments(call.args, {"--birth", "--last-run-length", "--score"}, {"--fixed-char-used", "--json"});
    if (!args || args->positional.size() != 2 || !args->option("--birth")) {
        return call.usageError(args ? "evaluate takes a surname, a given name and --birth YYYY-MM-DDTHH"
                                    : args.error().message);
    }
    RunTraces traces;
    if (const auto length = args->option("--last-run-length")) {
        long long value = 0;
        if (!ParseInteger(*length, value) || value < 0 || value > 2) {
            return call.usageError("--last-run-length is 0, 1 or 2");
        }
        traces.lastRunLength = static_cast<int>(value);
    }
    traces.fixedCharUsed = args->has("--fixed-char-used");
    int exitCode = kExitOk;
    GbkText surname, given;
    if (!ReadName(call, args->positional[0], args->positional[1], surname, given, exitCode)) {
        return exitCode;
    }
    std::optional<GbkText> listedScore;
    if (const auto score = args->option("--score")) {
        auto gbk = Utf8ToGbk(*score);
        if (!gbk) {
            return call.inputError(gbk.error().message);
        }
        listedScore = std::move(gbk).value();
    }
    const auto moment = ReadMoment(call, *args->option("--birth"), true, exitCode);
    if (!moment) {
        return exitCode;
    }
    const auto lines = ShowEvaluation(call.tables, surname, given, *moment, traces, listedScore);
    if (args->has("--json")) {
        call.out << '[';
        for (std::size_t i = 0; i < lines.size(); ++i) {
            JsonObject line;
            line.add("text", GbkToUtf8(lines[i].text)).add("colour", ColourText(lines[i].colour));
            call.out << (i == 0 ? "" : ",") << line.str();
        }
        call.out << "]\n";
    } else {
        for (const StyledLine& line : lines) {
            call.out << DisplayText(line.text);
        }
    }
    return kExitOk;
}

} // namespace velmora::cli
