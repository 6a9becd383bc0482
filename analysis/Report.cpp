/*
 * Assembles the full written evaluation of a name. ShowEvaluation computes the grids, the raw name
 * score, the birth chart and the lunar date once. It then appends coloured lines in a fixed order,
 * and finally the explaining blocks built in other analysis files. ReportScore turns the raw score
 * into the number on the first line; the result depends on the latest generation run's length and
 * on whether a given-name character supplies the chart's first missing element. NotAnalysedLine is
 * the refusal those blocks show when a character is not a whole two-byte character.
 */
#include "analysis/Report.h"

#include "analysis/BirthChart.h"
#include "analysis/FavourableBlock.h"
#include "analysis/FavourableElements.h"
#include "analysis/FiveGrids.h"
#include "analysis/MeaningBlock.h"
#include "analysis/NameQuality.h"
#include "analysis/ReportTexts.h"
#include "analysis/ScoreParts.h"
#include "analysis/SoundBlock.h"
#include "analysis/SourceBlock.h"
#include "analysis/StarSign.h"
#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velmora::analysis {

namespace {

namespace rt = report_text;

// The given name's first and last characters: its first and last two bytes.
GbkView FirstCharacter(GbkView givenName) {
    return givenName.substr(0, 2);
}
GbkView LastCharacter(GbkView givenName) {
    // A view shorter than one character is returned whole rather than cut, so the substr start
    // never goes below zero.
    return givenName.size() < 2 ? givenName : givenName.substr(givenName.size() - 2);
}

// Builds one grid's explanation from the number table: title and verdict in brackets, then the
// labelled fortune, family, health and meaning cells, each on its own line. A closing blank line
// keeps consecutive entries apart.
GbkText GridEntry(const knowledge::KnowledgeTables& tables, int number) {
    const auto cell = [&](knowledge::NumberColumn column) {
        return knowledge::NumberCell(tables, number, static_cast<int>(column));
    };
    using knowledge::NumberColumn;
    const GbkView end = text::kLineBreak;
    return cell(NumberColumn::Title) + rt::kOpenParen + cell(NumberColumn::Verdict) + rt::kCloseParen + end +
           rt::kFortuneLabel + cell(NumberColumn::Fortune) + end + rt::kFamilyLabel + cell(NumberColumn::Family) + end +
           rt::kHealthLabel + cell(NumberColumn::Health) + end + rt::kMeaningLabel + cell(NumberColumn::Meaning) + end +
           end;
}

// Lines 11 to 13: reading, strokes and elements of the traditional surname and of each given-name character.
void AppendNameParts(std::vector<StyledLine>& lines, const knowledge::KnowledgeTables& tables,
                     GbkView traditionalSurname, GbkView givenName) {
    // Holds only the first character, plus the last when the given name is exactly four bytes. The
    // caller runs this only for two- or four-byte names, so a three-character name never reaches
    // here.
    std::vector<GbkView> characters{FirstCharacter(givenName)};
    if (givenName.size() == 4) {
        characters.push_back(LastCharacter(givenName));
    }
    // Each line starts with the traditional surname's value and gets one separator-led entry per
    // given-name character, so the three lines list the same characters in the same order.
    GbkText pinyin = rt::kPinyinLabel + knowledge::SurnamePinyin(tables, traditionalSurname);
    GbkText strokes = rt::kStrokesLabel + knowledge::NameStrokeText(tables, traditionalSurname);
    GbkText elements = rt::kNameElementsLabel + knowledge::NameElementText(tables, traditionalSurname);
    for (const GbkView character : characters) {
        pinyin += rt::kPartSeparator + knowledge::NamePinyin(tables, character, false);
        strokes += rt::kPartSeparator + knowledge::NameStrokeText(tables, character);
        elements += rt::kPartSeparator + knowledge::CharacterElement(tables, character);
    }
    for (GbkText* line : {&pinyin, &strokes, &elements}) {
        *line += text::kLineBreak;
        lines.push_back({std::move(*line), kReportBlue});
    }
}

} // namespace

std::optional<StyledLine> NotAnalysedLine(GbkView surname, GbkView givenName) {
    // The surname is checked first, so when both parts hold an odd character only the surname's is
    // named.
    GbkView odd = FirstNonChineseCharacter(surname);
    if (odd.empty()) {
        odd = FirstNonChineseCharacter(givenName);
    }
    if (odd.empty()) {
        return std::nullopt;
    }
    return StyledLine{rt::kNotAnalysedLead + GbkText{NonChineseCharacterLabel(odd)} + rt::kNotAnalysedEnd, kReportRed};
}

GbkText ReportScore(const knowledge::KnowledgeTables& tables, int rawScore, GbkView givenName, GbkView firstMissing,
                    const RunTraces& traces, const std::optional<GbkText>& listedScore) {
    // A listed score is shown only when both hold: a fixed-character run happened and the caller
    // has a listed row.
    if (traces.fixedCharUsed && listedScore) {
        return *listedScore;
    }
    int score = rawScore;
    const bool lacksElement = !firstMissing.empty();
    // After a one-character run only the last character counts: supplying the missing element
    // gives 100, otherwise a raw 104 drops to 99.
    if (traces.lastRunLength == 1 && lacksElement) {
        if (SuppliesMissingElement(tables, LastCharacter(givenName), firstMissing)) {
            score = 100;
        } else if (score > 99) {
            score = 99;
        }
    } else if (traces.lastRunLength == 2 && lacksElement) {
        // After a two-character run, a supplying first character lifts the score to 100, but the
        // cap below brings it back to 99 unless the last character supplies too. For example, raw
        // 80 with only the first supplying shows 99.
        if (SuppliesMissingElement(tables, FirstCharacter(givenName), firstMissing)) {
            score = 100;
        }
        if (SuppliesMissingElement(tables, LastCharacter(givenName), firstMissing)) {
            score = 100;
        } else if (score > 99) {
            score = 99;
        }
    }
    // The min also covers the paths that changed nothing. With no missing element, or no run yet
    // (length 0), raw 104 shows 100 and raw 87 stays 87.
    return FromInteger(std::min(score, 100));
}

std::vector<StyledLine> ShowEvaluation(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName,
                                       const BirthMoment& moment, const RunTraces& traces,
                                       const std::optional<GbkText>& listedScore, const SourceMatch* drawnFrom) {
    const GbkView end = text::kLineBreak;
    const GbkText traditionalSurname = knowledge::ToTraditional(tables, surname);
    const GbkText traditionalGiven = knowledge::ToTraditional(tables, givenName);
    // These grids come from the whole given-name text. The 评分构成 block instead uses candidate grids
    // built from the name's parts, and it explains any resulting difference in score.
    const FiveGrids grids = ComputeFiveGrids(tables, surname, givenName);
    const ThreeTalentNumbers talents = ThreeTalents(grids);
    const int rawScore = NameScore(tables, grids, moment.year(), moment.month(), moment.day());
    const BirthChart chart = ComputeBirthChart(tables, moment);
    const std::array<GbkText, 9> chartLines = ChartLines(chart, tables.calendar().ZodiacAnimal(moment));
    const LunarDay lunar = tables.calendar().LunarDate(moment);

    std::vector<StyledLine> lines;
    lines.reserve(40);
    const auto blue = [&](GbkText line) { lines.push_back({std::move(line), kReportBlue}); };

    lines.push_back({rt::kScoreLabel +
                         ReportScore(tables, rawScore, givenName, FirstMissingElement(chart), traces, listedScore) +
                         end,
                     kReportRed});
    lines.push_back({GbkText{rt::kBasicsHeading}, kReportMagenta});
    blue(rt::kNameLabel + surname + givenName + end);
    blue(rt::kTraditionalLabel + traditionalSurname + traditionalGiven + end);
    blue(rt::kLunarLabel + FromInteger(lunar.year) + rt::kLunarYear + FromInteger(lunar.month) + rt::kLunarMonth +
         FromInteger(lunar.day) + rt::kLunarDay + end);
    // The chart's nine lines are split: the first five come before the per-character lines, the
    // remaining four after them.
    for (std::size_t i = 0; i < 5; ++i) {
        blue(chartLines[i]);
    }
    if (givenName.size() == 2 || givenName.size() == 4) {
        AppendNameParts(lines, tables, traditionalSurname, givenName);
    }
    for (std::size_t i = 5; i < chartLines.size(); ++i) {
        blue(chartLines[i]);
    }
    blue(rt::kGridsLabel + FromInteger(grids.heaven) + rt::kGridsPerson + FromInteger(grids.person) + rt::kGridsEarth +
         FromInteger(grids.earth) + rt::kGridsOuter + FromInteger(grids.outer) + rt::kGridsTotal +
         FromInteger(grids.total) + rt::kCloseParen + end);
    blue(rt::kTalentsLabel + FromInteger(talents.heaven) + rt::kTalentsPerson + FromInteger(talents.person) +
         rt::kTalentsEarth + FromInteger(talents.earth) + rt::kCloseParen + end + end + end);

    lines.push_back({GbkText{rt::kGridHeading}, kReportMagenta});
    // Total is explained before outer here, unlike the order on the grids line above.
    const std::array<std::pair<GbkView, int>, 5> explanations{{
        {rt::kHeavenIntro, grids.heaven},
        {rt::kPersonIntro, grids.person},
        {rt::kEarthIntro, grids.earth},
        {rt::kTotalIntro, grids.total},
        {rt::kOuterIntro, grids.outer},
    }};
    for (const auto& [intro, number] : explanations) {
        lines.push_back({GbkText{intro}, kReportRed});
        blue(GridEntry(tables, number));
    }

    lines.push_back({GbkText{rt::kStarHeading}, kReportMagenta});
    blue(StarSignText(tables, moment.month(), moment.day()) + end + end);

    // A name listed by a run with the generation character was scored with its bonus.
    const bool fixedCharOption = traces.fixedCharUsed && listedScore.has_value();
    // Every block is built before any is appended, since the braced list constructs them all
    // first. Each is then moved onto the end in the order listed.
    for (std::vector<StyledLine> block :
         {ScoreBreakdownBlockLines(tables, surname, givenName, moment, traces, listedScore, fixedCharOption),
          MeaningBlockLines(tables, givenName), SourceBlockLines(tables, givenName, drawnFrom),
          SoundBlockLines(tables, surname, givenName),
          FavourableBlockLines(FavourableElementsOf(chart), FirstMissingElement(chart)),
          QualityBlockLines(tables, surname, givenName, moment)}) {
        std::move(block.begin(), block.end(), std::back_inserter(lines));
    }
    return lines;
}

} // namespace velmora::analysis
