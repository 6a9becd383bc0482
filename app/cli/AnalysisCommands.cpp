// velmora-cli's analysis commands: grids, chart, star and evaluate.
#include "analysis/BirthChart.h"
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

int ChartCommand(const Invocation& call) {
    if (call.args.size() != 1) {
        return call.usageError("chart takes one birth moment, YYYY-MM-DDTHH");
    }
    int exitCode = kExitOk;
    const auto moment = ReadMoment(call, call.args[0], true, exitCode);
    if (!moment) {
        return exitCode;
    }
    for (const GbkText& line : BirthChartLines(call.tables, *moment)) {
        call.out << DisplayText(line);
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
