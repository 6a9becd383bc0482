#include "generation/Candidate.h"

#include "analysis/BirthChart.h"
#include "analysis/FiveGrids.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>

namespace velmora::generation {

std::optional<std::size_t> FixedCharPlace(const RunInputs& inputs, const CandidateSettings& settings) {
    if (!settings.fixedCharOption || !inputs.fixedChar || settings.length < 2) {
        return std::nullopt;
    }
    const GbkText position = TrimBlanks(settings.position);
    if (position == GbkView{"1"}) {
        return 0;
    }
    if (settings.length == 3 && position == GbkView{"2"}) {
        return 1;
    }
    return static_cast<std::size_t>(settings.length - 1);
}

Candidate FormCandidate(const RunInputs& inputs, const CandidateSettings& settings, std::mt19937_64& engine,
                        analysis::RunTraces& traces) {
    const std::size_t length = static_cast<std::size_t>(std::clamp(settings.length, 1, 3));
    std::uniform_int_distribution<std::size_t> draw(0, inputs.library.size() - 1);
    Candidate candidate;
    candidate.parts.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        candidate.parts.push_back(inputs.library[draw(engine)]);
    }
    if (const auto place = FixedCharPlace(inputs, settings)) {
        candidate.parts[*place] = *inputs.fixedChar;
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
    using analysis::Grid;
    const analysis::FiveGrids grids = analysis::ComputeCandidateGrids(tables, inputs.surname, candidate.parts);
    int score = analysis::NameScore(tables, grids, settings.birthYear, settings.birthMonth, settings.birthDay);
    if (settings.fixedCharOption) {
        if (score > 80) {
            score += 5;
        }
        score = std::min(score, 100);
    }

    const GbkView firstMissing = inputs.missing.view().substr(0, 2);
    const GbkView fullName = candidate.fullName;
    const GbkView last = fullName.substr(fullName.size() >= 2 ? fullName.size() - 2 : 0);
    const GbkView firstGiven = candidate.parts.empty() ? GbkView{} : candidate.parts.front().view().substr(0, 2);
    if (firstMissing.empty()) {
        if (score > 100) {
            score = 100;
        } else if (score == 100 && candidate.parts.size() == 2) {
            score = 99;
        }
    } else if (candidate.parts.size() == 1) {
        if (analysis::SuppliesMissingElement(tables, last, firstMissing)) {
            score = 100;
        }
    } else if (analysis::SuppliesMissingElement(tables, last, firstMissing)) {
        score = 100;
    } else if (analysis::SuppliesMissingElement(tables, firstGiven, firstMissing)) {
        score = 99;
    } else {
        score = std::min(score, 99);
    }
    return std::min(score, 100);
}

bool ListCandidate(const Candidate& candidate, int score, const CandidateSettings& settings, ListedNames& listed,
                   RowSink& sink) {
    if (!listed.add(candidate.fullName)) {
        return false;
    }
    ListedRow row{candidate.fullName, GbkText{}, score, candidate.source};
    for (const GbkText& part : candidate.parts) {
        row.givenName += part;
    }
    sink.appendResult(row);
    if (settings.candidateOption && score >= settings.threshold) {
        sink.appendCandidate(row);
    }
    return true;
}

} // namespace velmora::generation
