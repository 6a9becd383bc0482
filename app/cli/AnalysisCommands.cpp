// velmora-cli's analysis commands: grids, chart, star and evaluate.
#include "analysis/BirthChart.h"
#include "analysis/FavourableBlock.h"
#include "analysis/FavourableElements.h"
#include "analysis/FiveGrids.h"
#include "analysis/Report.h"
#include "analysis/StarSign.h"
#include "app/cli/Batch.h"
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <cstdio>

namespace velmora::cli {

namespace {

using namespace analysis;

// A surname and a given name, the two words of a command for one name, in GBK; none when the reader refused them.
struct TypedName {
    GbkText surname;
    GbkText given;
};
std::optional<TypedName> ReadName(CommandCall& call) {
    std::optional<GbkText> surname = call.args.gbk(call.args.positional()[0]);
    std::optional<GbkText> given = call.args.gbk(call.args.positional()[1]);
    if (!surname || !given) {
        return std::nullopt;
    }
    return TypedName{std::move(*surname), std::move(*given)};
}

std::string ColourText(const Colour& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

class GridsCommand final : public Command {
public:
    GridsCommand()
        : Command({.name = "grids",
                   .summary = "the five grids, three talents, verdicts and scores of a name (JSON)",
                   .synopsis = {"grids SURNAME GIVEN [--birth YYYY-MM-DD]", "grids --batch [--birth YYYY-MM-DD]"},
                   .description =
                       "Prints the five grids of a name, the three talents, each grid's verdict and score and, "
                       "with --birth, the name score, as JSON.\n",
                   .options = {Described(kBirthDateOption, "the birth date, for the name score; years 1900 to 2100"),
                               kBatchOption},
                   .words = {2, "a surname and a given name"}}) {}

private:
    int run(CommandCall& call) const override;
};

int GridsCommand::run(CommandCall& call) const {
    if (call.args.has(kBatchOption)) {
        return RunBatch(call, BatchName::SurnameAndGiven);
    }
    const std::optional<TypedName> name = ReadName(call);
    std::optional<BirthMoment> birth;
    if (const auto text = call.args.text(kBirthDateOption)) {
        birth = call.args.birthMoment(*text, BirthForm::Date);
    }
    if (call.args.refused()) {
        return call.refused();
    }
    const FiveGrids grids = ComputeFiveGrids(call.tables, name->surname, name->given);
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

class ChartCommand final : public Command {
public:
    ChartCommand()
        : Command({.name = "chart",
                   .summary = "the birth chart of a moment and its favourable elements (五行喜用)",
                   .synopsis = {"chart YYYY-MM-DDTHH [--favourable-elements ELEMENTS] [--json]"},
                   .description =
                       "Prints the nine lines of the birth chart of a moment (years 1900 to 2100, hour 00 to 23), then "
                       "the strength of its five elements, the day master and the favourable and unfavourable elements "
                       "by the balancing method with its climate step. --favourable-elements names the favourable "
                       "elements instead (shown as 用户指定); --json gives the chart and every number of the method as "
                       "one object.\n",
                   .options = {kFavourableElementsOption, kJsonOption},
                   .words = {1, "one birth moment, YYYY-MM-DDTHH"}}) {}

private:
    int run(CommandCall& call) const override;
};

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

int ChartCommand::run(CommandCall& call) const {
    const auto moment = call.args.birthMoment(call.args.positional()[0], BirthForm::DateAndHour);
    const auto named = call.args.elements(kFavourableElementsOption);
    if (call.args.refused()) {
        return call.refused();
    }
    const BirthChart chart = ComputeBirthChart(call.tables, *moment);
    FavourableElements favourable = FavourableElementsOf(chart);
    if (named) {
        favourable = WithUserFavourable(std::move(favourable), *named);
    }
    const GbkText animal = call.tables.calendar().ZodiacAnimal(*moment);
    if (call.args.has(kJsonOption)) {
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

class StarCommand final : public Command {
public:
    StarCommand()
        : Command({.name = "star",
                   .summary = "the star sign of a day",
                   .synopsis = {"star MONTH DAY"},
                   .description = "Prints the star-sign text of a day of the year.\n",
                   .options = {},
                   .words = {2, "a month and a day"}}) {}

private:
    int run(CommandCall& call) const override;
};

int StarCommand::run(CommandCall& call) const {
    const std::vector<std::string>& words = call.args.positional();
    long long month = 0;
    long long day = 0;
    if (!ParseInteger(words[0], month) || !ParseInteger(words[1], day) || month < -1000 || month > 1000 ||
        day < -1000 || day > 1000) {
        return call.usageError("star takes a month and a day");
    }
    call.out << DisplayText(StarSignText(call.tables, static_cast<int>(month), static_cast<int>(day))) << '\n';
    return kExitOk;
}

constexpr Option kLastRunLengthOption{"--last-run-length", "0|1|2",
                                      "the length setting of the last run, as the window keeps it (0 unless given)"};
constexpr Option kFixedCharUsedOption{"--fixed-char-used", "",
                                      "as after a run with a generation character: the report shows --score"};
constexpr Option kScoreOption{"--score", "S", "the score the run listed, such as 95分"};

class EvaluateCommand final : public Command {
public:
    EvaluateCommand()
        : Command({.name = "evaluate",
                   .summary = "the written evaluation of a name",
                   .synopsis = {"evaluate SURNAME GIVEN --birth YYYY-MM-DDTHH [--last-run-length 0|1|2] "
                                "[--fixed-char-used --score S] [--json]",
                                "evaluate --batch --birth YYYY-MM-DDTHH [...]"},
                   .description =
                       "Prints the written evaluation of a name, or with --json a list of {\"text\",\"colour\"} "
                       "lines, the colour written #rrggbb. With --batch the --json evaluation of each line.\n",
                   .options = {kBirthMomentOption, kLastRunLengthOption, kFixedCharUsedOption, kScoreOption,
                               Described(kJsonOption, "prints the lines as JSON, each with its colour"), kBatchOption},
                   .words = {2, "a surname, a given name and --birth YYYY-MM-DDTHH"}}) {}

private:
    int run(CommandCall& call) const override;
};

int EvaluateCommand::run(CommandCall& call) const {
    if (call.args.has(kBatchOption)) {
        return RunBatch(call, BatchName::SurnameAndGiven, kJsonOption);
    }
    call.args.require(kBirthMomentOption);
    RunTraces traces;
    traces.lastRunLength = static_cast<int>(call.args.integer(kLastRunLengthOption, 0, 2).value_or(0));
    traces.fixedCharUsed = call.args.has(kFixedCharUsedOption);
    const std::optional<TypedName> name = ReadName(call);
    const std::optional<GbkText> listedScore = call.args.gbk(kScoreOption);
    const auto moment = call.args.birthMoment(call.args.text(kBirthMomentOption).value_or(""), BirthForm::DateAndHour);
    if (call.args.refused()) {
        return call.refused();
    }
    const auto lines = ShowEvaluation(call.tables, name->surname, name->given, *moment, traces, listedScore);
    if (call.args.has(kJsonOption)) {
        std::vector<std::string> objects;
        for (const StyledLine& line : lines) {
            objects.push_back(
                JsonObject().add("text", GbkToUtf8(line.text)).add("colour", ColourText(line.colour)).str());
        }
        call.out << JsonArray(objects) << '\n';
    } else {
        for (const StyledLine& line : lines) {
            call.out << DisplayText(line.text);
        }
    }
    return kExitOk;
}

} // namespace

std::unique_ptr<Command> MakeGridsCommand() {
    return std::make_unique<GridsCommand>();
}

std::unique_ptr<Command> MakeChartCommand() {
    return std::make_unique<ChartCommand>();
}

std::unique_ptr<Command> MakeStarCommand() {
    return std::make_unique<StarCommand>();
}

std::unique_ptr<Command> MakeEvaluateCommand() {
    return std::make_unique<EvaluateCommand>();
}

} // namespace velmora::cli
