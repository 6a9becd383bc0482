/*
 * Builds, scores and lists the candidates of a generation run. FormCandidate fills each place from
 * the library and then overwrites one place with the generation character at the index
 * FixedCharPlace picks. ScoreCandidate hands the parts to the analysis score. ListCandidate drops
 * repeats through ListedNames and sends the rest to a RowSink.
 */
#include "generation/Candidate.h"

#include "analysis/BirthChart.h"
#include "analysis/ScoreParts.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>

namespace velmora::generation {

std::optional<std::size_t> FixedCharPlace(int length, GbkView position) {
    // Worked: length 2 with position "2" falls through to min(2, 3) - 1 = 1, the last place;
    // length 3 with "7" gives 2; a length above 3 is capped at 2 as well.
    if (length < 2) {
        return std::nullopt;
    }
    const GbkText trimmed = TrimBlanks(position);
    if (trimmed == GbkView{"1"}) {
        return 0;
    }
    if (length == 3 && trimmed == GbkView{"2"}) {
        return 1;
    }
    return static_cast<std::size_t>(std::min(length, 3) - 1);
}

std::optional<std::size_t> FixedCharPlace(const RunInputs& inputs, const CandidateSettings& settings) {
    if (!settings.fixedCharOption || !inputs.fixedChar) {
        return std::nullopt;
    }
    return FixedCharPlace(settings.length, settings.position);
}

Candidate FormCandidate(const RunInputs& inputs, const CandidateSettings& settings, std::mt19937_64& engine,
                        analysis::RunTraces& traces) {
    // Lengths outside 1 to 3 are clamped; the draw needs a library of at least one entry, as
    // RunInputs requires, since size() - 1 is its upper bound.
    const std::size_t length = static_cast<std::size_t>(std::clamp(settings.length, 1, 3));
    std::uniform_int_distribution<std::size_t> draw(0, inputs.library.size() - 1);
    Candidate candidate;
    candidate.parts.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        candidate.parts.push_back(inputs.library[draw(engine)]);
    }
    // The fixed character replaces a drawn entry rather than adding a place, so the given name
    // keeps length characters.
    if (settings.fixedCharOption && inputs.fixedChar) {
        if (const auto place = FixedCharPlace(static_cast<int>(length), settings.position)) {
            candidate.parts[*place] = *inputs.fixedChar;
        }
    }
    candidate.fullName = inputs.surname;
    for (const GbkText& part : candidate.parts) {
        candidate.fullName += part;
    }
    if (length <= 2) {
        traces.lastRunLength = static_cast<int>(length);
    }
    return candidate;
}

int ScoreCandidate(const knowledge::KnowledgeTables& tables, const Candidate& candidate, const RunInputs& inputs,
                   const CandidateSettings& settings) {
    // missing holds two-byte GBK characters, so its first two bytes are the first missing element:
    // "金  木" passes "金".
    return analysis::ExplainCandidateScore(tables, inputs.surname, candidate.parts, inputs.missing.view().substr(0, 2),
                                           settings.fixedCharOption, settings.birthYear, settings.birthMonth,
                                           settings.birthDay)
        .total;
}

bool ListCandidate(const Candidate& candidate, int score, const CandidateSettings& settings, ListedNames& listed,
                   RowSink& sink) {
    // The repeat check comes first, so a repeated name reaches neither list.
    if (!listed.add(candidate.fullName)) {
        return false;
    }
    ListedRow row{candidate.fullName, GbkText{}, score, candidate.source};
    for (const GbkText& part : candidate.parts) {
        row.givenName += part;
    }
    sink.appendResult(row);
    // Only a row already sent to the result list can enter the candidate list.
    if (settings.candidateOption && score >= settings.threshold) {
        sink.appendCandidate(row);
    }
    return true;
}

} // namespace velmora::generation
