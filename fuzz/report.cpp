// Fuzz target: the evaluation report of arbitrary names at dates in and around the calendar's range, the report
// score under arbitrary run traces, and the given name a double-click takes from a listed name.
#include "analysis/Report.h"

#include "FuzzSupport.h"
#include "analysis/FavourableElements.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/MessageTexts.h"
#include "generation/ListedRow.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::analysis;
using fuzz::Check;

struct Fixture {
    knowledge::KnowledgeTables tables;
    std::array<GbkText, 5> elements{fuzz::Gbk("金"), fuzz::Gbk("木"), fuzz::Gbk("水"), fuzz::Gbk("火"),
                                    fuzz::Gbk("土")};
};

const Fixture& GetFixture() {
    static const Fixture fixture;
    return fixture;
}

// Whether the calendar should accept the moment, by the standard library's Gregorian calendar.
bool IsChartable(int year, int month, int day, int hour) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return year >= 1900 && year <= 2100 && month >= 1 && day >= 1 && date.ok() && hour >= 0 && hour <= 23;
}

void CheckReport(const Fixture& fixture, GbkView surname, GbkView givenName, const BirthMoment& moment,
                 const RunTraces& traces, const std::optional<GbkText>& listedScore) {
    const std::vector<StyledLine> lines =
        ShowEvaluation(fixture.tables, surname, givenName, moment, traces, listedScore);
    Check(lines.size() >= 3, "a report has a score line, a heading and the name");
    Check(lines.front().colour == kReportRed, "the score line is red");
    for (const StyledLine& line : lines) {
        Check(!line.text.empty(), "no report line is empty");
        // The report's own colours, and the five elements' colours of the 五行喜用 block's bars.
        bool elementColour = false;
        for (const Element element : kDisplayElementOrder) {
            elementColour = elementColour || line.colour == ElementColour(element);
        }
        Check(line.colour == kReportRed || line.colour == kReportMagenta || line.colour == kReportBlue || elementColour,
              "a report line is red, magenta, blue or an element's colour");
    }
    const GbkText name = surname + givenName;
    Check(lines[2].text.view().find(name) != std::string::npos, "the report names the name");
}

void CheckReportScore(const Fixture& fixture, int rawScore, GbkView givenName, GbkView firstMissing,
                      const RunTraces& traces, const std::optional<GbkText>& listedScore) {
    const GbkText score = ReportScore(fixture.tables, rawScore, givenName, firstMissing, traces, listedScore);
    if (traces.fixedCharUsed && listedScore) {
        Check(score == *listedScore, "after a run with the fixed character the listed score is shown");
        return;
    }
    const int value = ToInteger(score);
    Check(FromInteger(value) == score, "the report score is a decimal number");
    Check(value <= 100, "the report score is at most 100");
    const bool elementRules = (traces.lastRunLength == 1 || traces.lastRunLength == 2) && !firstMissing.empty();
    if (!elementRules) {
        Check(value == std::min(rawScore, 100), "without the element rules the score is the capped raw score");
    } else {
        // With two characters, a first character that supplies the missing element alone ends at 99.
        const bool firstAloneMatched = traces.lastRunLength == 2 && value == 99;
        Check(value == 100 || value == std::min(rawScore, 99) || firstAloneMatched,
              "the element rules raise the score to 100 or cap it at 99");
    }
}

void CheckListedName(GbkView fullName, int lengthSetting) {
    const generation::ListedRow row{GbkText{fullName}, GbkText{}, 92};
    const GbkText given = generation::EvaluatedGivenName(row, lengthSetting);
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(lengthSetting, 1, 3));
    const std::size_t characters = SplitCharacters(fullName).size();
    // A stretch of ASCII spaces counts no character when it stands alone.
    const bool spacesOnly = given.bytes().find_first_not_of(' ') == std::string_view::npos;
    Check(SplitCharacters(given).size() == (spacesOnly ? 0 : std::min(wanted, characters)),
          "a listed given name has its length, or all of a shorter name");
    Check(fullName.bytes().ends_with(given.bytes()), "a listed given name ends the listed name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& fixture = GetFixture();
    FuzzedDataProvider input(data, size);

    // Dates in and a little around the range the calendar covers.
    const int year = input.ConsumeIntegralInRange(1890, 2110);
    const int month = input.ConsumeIntegralInRange(-1, 14);
    const int day = input.ConsumeIntegralInRange(-1, 33);
    const int hour = input.ConsumeIntegralInRange(-2, 25);
    RunTraces traces;
    traces.fixedCharUsed = input.ConsumeBool();
    traces.lastRunLength = input.ConsumeIntegralInRange(-1, 3);
    const int rawScore = input.ConsumeBool() ? input.ConsumeIntegralInRange(-300, 300) : input.ConsumeIntegral<int>();
    const int lengthSetting = input.ConsumeIntegralInRange(0, 4);
    const GbkText surname{input.ConsumeRandomLengthString(6)};
    const GbkText givenName{input.ConsumeRandomLengthString(8)};
    std::optional<GbkText> listedScore;
    if (input.ConsumeBool()) {
        listedScore = GbkText{input.ConsumeRandomLengthString(8)};
    }
    GbkText firstMissing;
    if (const int pick = input.ConsumeIntegralInRange(0, 6); pick >= 1 && pick <= 5) {
        firstMissing = fixture.elements[static_cast<std::size_t>(pick - 1)];
    } else if (pick == 6) {
        firstMissing = GbkText{input.ConsumeRandomLengthString(4)};
    }
    const GbkText listedName{input.ConsumeRemainingBytesAsString()};

    const Result<BirthMoment> moment = BirthMoment::make(year, month, day, hour);
    Check(moment.ok() == IsChartable(year, month, day, hour), "BirthMoment takes exactly the real dates of 1900-2100");
    if (moment) {
        Check(moment->year() == year && moment->month() == month && moment->day() == day && moment->hour() == hour,
              "a birth moment keeps its date and hour");
        CheckReport(fixture, surname, givenName, *moment, traces, listedScore);
    } else {
        Check(moment.error().message == velmora::message::kInvalidBirthMoment,
              "an impossible date has its one message");
    }
    CheckReportScore(fixture, rawScore, givenName, firstMissing, traces, listedScore);
    CheckListedName(listedName, lengthSetting);
    return 0;
}
