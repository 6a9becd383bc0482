// The written evaluation of a name for a birth moment, as a list of coloured lines.
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {
struct SourceMatch;
}

namespace velmora::analysis {

// What the generation runs of this session leave behind for the report.
struct RunTraces {
    bool fixedCharUsed = false; // a run was started with the fixed generation character switched on
    int lastRunLength = 0;      // given-name length (1 or 2) of the latest one- or two-character candidate; 0 before
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kReportRed{255, 0, 0};
inline constexpr Colour kReportMagenta{255, 0, 255};
inline constexpr Colour kReportBlue{0, 0, 255};

// A stretch of a line's text that a window shows in kReportRed (the name's characters in a sentence), in bytes of
// the GBK text; the brackets 【】 around it are outside the stretch.
struct MarkedSpan {
    std::size_t begin = 0;
    std::size_t size = 0;
    friend bool operator==(const MarkedSpan&, const MarkedSpan&) = default;
};

// One piece of the report: a text (ending in its own line breaks), its colour and the stretches marked in it.
struct StyledLine {
    GbkText text;
    Colour colour;
    std::vector<MarkedSpan> marks{}; // in order, not overlapping; none for most lines
};

// The line a block that explains a name shows in place of its analysis when the surname or the given name holds a
// character that is no whole two-byte character (名字含非汉字字符“A”，本段不作分析); none when every character is
// whole.
std::optional<StyledLine> NotAnalysedLine(GbkView surname, GbkView givenName);

// The score shown on the report's first line, from the raw name score: capped at 100, with the element rules of
// the latest run's length when the chart lacks an element (a given-name character that supplies the first missing
// element raises it to 100; otherwise it stays at most 99). After a run with the fixed character, a score taken
// from a listed row (listedScore, such as 95分) is shown unchanged instead.
GbkText ReportScore(const knowledge::KnowledgeTables& tables, int rawScore, GbkView givenName, GbkView firstMissing,
                    const RunTraces& traces, const std::optional<GbkText>& listedScore);

// The whole report for surname and given name (as typed or listed) and the birth moment, in order: score line,
// basic information, the grid explanations and the star sign; then the blocks that explain the name further:
// 评分构成 (ScoreBreakdownBlockLines), 字义 (MeaningBlockLines), 出处 (SourceBlockLines), 音韵
// (SoundBlockLines, the child's sex not known), 五行喜用 (FavourableBlockLines, by the method) and 推荐度
// (QualityBlockLines, judged without the child's sex).
// For a name drawn from the classics, drawnFrom is the sentence it was drawn from: the 出处 block shows it first.
std::vector<StyledLine> ShowEvaluation(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName,
                                       const BirthMoment& moment, const RunTraces& traces,
                                       const std::optional<GbkText>& listedScore,
                                       const SourceMatch* drawnFrom = nullptr);

} // namespace velmora::analysis
