#include "generation/GenerationRun.h"

#include "analysis/BirthChart.h"
#include "analysis/SoundCheck.h"
#include "facilities/MessageTexts.h"
#include "knowledge/KnowledgeTables.h"

#include <charconv>
#include <string>

namespace velmora::generation {

namespace {

// The given name of a candidate: its parts joined.
GbkText GivenName(const Candidate& candidate) {
    GbkText given;
    for (const GbkText& part : candidate.parts) {
        given += part;
    }
    return given;
}

} // namespace

std::uint64_t SeedDigits(int year, int month, int day) {
    const std::string digits = std::to_string(year) + std::to_string(month) + std::to_string(day);
    std::uint64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

Result<std::unique_ptr<GenerationRun>> GenerationRun::start(const knowledge::KnowledgeTables& tables,
                                                            const StartRequest& request, analysis::RunTraces& traces,
                                                            const SettingsSource& settings, RowSink& sink) {
    std::optional<GbkText> fixedChar;
    if (request.fixedCharOption) {
        traces.fixedCharUsed = true;
        if (request.fixedChar.empty()) {
            return Error{std::string(message::kEnterFixedChar)};
        }
        // A generation character stands in one place of the name: more than one character, or a letter, would
        // make names the lists and the evaluation cannot take apart again.
        if (!knowledge::CharacterCode(request.fixedChar)) {
            return Error{std::string(message::kFixedCharOneCharacter)};
        }
        fixedChar = request.fixedChar;
    }
    if (request.surname.empty()) {
        return Error{std::string(message::kEnterSurname)};
    }
    const auto moment = BirthMoment::make(request.birth);
    if (!moment) {
        return moment.error();
    }

    sink.clearResults();
    RunInputs inputs;
    inputs.surname = TrimBlanks(request.surname);
    inputs.sex = request.sex;
    inputs.fixedChar = std::move(fixedChar);
    auto library = LoadNameLibrary(request.sex, request.libraryFolders);
    if (!library) {
        return library.error();
    }
    inputs.library = AvoidCharacters(tables.pinyin(), *library, request.avoidance);
    if (inputs.library.empty()) {
        return Error{std::string(message::kAvoidedEverything)};
    }
    inputs.missing = analysis::ComputeBirthChart(tables, *moment).missing;
    const std::uint64_t seed = request.clock + SeedDigits(request.birth.year, request.birth.month, request.birth.day);
    return std::unique_ptr<GenerationRun>(new GenerationRun(tables, std::move(inputs), traces, settings, sink, seed));
}

GenerationRun::GenerationRun(const knowledge::KnowledgeTables& tables, RunInputs inputs, analysis::RunTraces& traces,
                             const SettingsSource& settings, RowSink& sink, std::uint64_t seed)
    : m_tables(tables), m_inputs(std::move(inputs)), m_traces(traces), m_settings(settings), m_sink(sink), m_seed(seed),
      m_engine(seed), m_soundOptions(analysis::NameSoundOptions(tables, m_inputs.sex)) {}

StepOutcome GenerationRun::step() {
    const CandidateSettings settings = m_settings.current();
    const Candidate candidate = FormCandidate(m_inputs, settings, m_engine, m_traces);
    StepOutcome outcome;
    if (settings.soundFilter &&
        !analysis::SoundAcceptable(m_tables, m_inputs.surname, GivenName(candidate), m_soundOptions)) {
        outcome.skipped = true;
    } else {
        const int score = ScoreCandidate(m_tables, candidate, m_inputs, settings);
        outcome.isNew = ListCandidate(candidate, score, settings, m_listed, m_sink);
        m_repeatsInARow = outcome.isNew ? 0 : m_repeatsInARow + 1;
    }
    ++m_candidates;
    if (m_repeatsInARow > kMaxRepeatsInARow) {
        outcome.end = RunEnd::Repeats;
    } else if (m_stopRequested) {
        outcome.end = RunEnd::Stopped;
    } else if (m_candidates >= kMaxCandidates) {
        outcome.end = RunEnd::Completed;
    }
    m_ended = outcome.end.has_value();
    return outcome;
}

} // namespace velmora::generation
