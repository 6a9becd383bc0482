// A generation run: checked and prepared when it starts, then advanced one candidate per call by its driver.
#pragma once

#include "analysis/Report.h"
#include "analysis/SoundCheck.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "facilities/Sex.h"
#include "generation/Avoidance.h"
#include "generation/Candidate.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// At most this many candidates per run.
inline constexpr int kMaxCandidates = 5000;
// A run gives up at the first repeat beyond this many repeats in a row.
inline constexpr int kMaxRepeatsInARow = 500;

using velmora::NameSource;

// What a run starts from: the naming inputs, the texts as typed (GBK), the birth moment as numbers not yet checked.
struct StartRequest {
    GbkText surname;
    Sex sex = Sex::Male;
    bool fixedCharOption = false;
    GbkText fixedChar;
    BirthFields birth;
    std::vector<std::filesystem::path> libraryFolders; // searched in order for zm.fne / zw.fne
    std::uint64_t clock = 0; // a clock reading, added to the date digits to seed the run's draws
    Avoidance avoidance;     // characters and sounds left out of the library (the user's lists)
    NameSource source = NameSource::Library;
    // With NameSource::Classics, the books drawn from, as ClassicsBooks names them; empty for all of them.
    std::vector<GbkText> books;
};

// Gives the settings in force for the next candidate.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual CandidateSettings current() const = 0;
};

enum class RunEnd {
    Completed, // 5,000 candidates
    Repeats,   // more than 500 repeats in a row: the library has little left to offer
    Stopped,   // the user asked the run to stop
};

// The outcome of one step.
struct StepOutcome {
    bool isNew = false;        // the candidate was listed (not a repeat)
    bool skipped = false;      // the sound filter left the candidate out: not listed, and no repeat either
    std::optional<RunEnd> end; // set when the run has ended with this step
};

class GenerationRun {
public:
    ~GenerationRun();

    // Checks and prepares a run, in this order: with the generation-character option on, records it in traces and
    // needs a generation character (message::kEnterFixedChar) of one Chinese character
    // (message::kFixedCharOneCharacter); needs a surname, blanks counting (message::kEnterSurname); needs a birth
    // moment the calendar covers (message::kInvalidBirthMoment); then clears the sink's result list and loads the
    // library of the sex (its own messages), less
    // the request's avoided characters and sounds (AvoidCharacters), which must leave some
    // (message::kAvoidedEverything). A classics run checks its books before it clears the list
    // (message::kUnknownBook) and, after the library, prepares its clauses (ClassicsDraw::Make's messages: no clause
    // of the chosen books holds the generation character, or none has a character a name may take). On failure
    // nothing else has changed.
    static Result<std::unique_ptr<GenerationRun>> start(const knowledge::KnowledgeTables& tables,
                                                        const StartRequest& request, analysis::RunTraces& traces,
                                                        const SettingsSource& settings, RowSink& sink);

    // Forms, scores and lists one candidate with the settings in force, and tells whether the run ends with it: after
    // the 5,000th candidate, at the 501st repeat in a row, or after a stop was requested. Not to be called once ended.
    // With the sound filter on, a candidate the sound check judges 不宜 is neither scored nor listed; it still counts
    // toward the 5,000, so a run stays bounded, and it leaves the count of repeats in a row as it was.
    // A classics run draws each name from one clause (ClassicsDraw::draw), from the clauses that hold the generation
    // character while the option is on; a length the chosen clauses cannot give lists nothing and counts as a
    // repeat. Its rows carry the clause as their source.
    StepOutcome step();

    // Ends the run after the next candidate.
    void requestStop() noexcept { m_stopRequested = true; }

    bool ended() const noexcept { return m_ended; }
    int candidates() const noexcept { return m_candidates; }
    const RunInputs& inputs() const noexcept { return m_inputs; }
    std::uint64_t seed() const noexcept { return m_seed; }

private:
    struct ClassicsMode;

    GenerationRun(const knowledge::KnowledgeTables& tables, RunInputs inputs, analysis::RunTraces& traces,
                  const SettingsSource& settings, RowSink& sink, std::uint64_t seed);
    // The next name of a classics run, none when the chosen clauses cannot give one of the settings' length.
    std::optional<Candidate> formClassicsCandidate(const CandidateSettings& settings);

    const knowledge::KnowledgeTables& m_tables;
    RunInputs m_inputs;
    analysis::RunTraces& m_traces;
    const SettingsSource& m_settings;
    RowSink& m_sink;
    std::uint64_t m_seed;
    std::mt19937_64 m_engine;
    analysis::SoundCheckOptions m_soundOptions;
    ListedNames m_listed;
    int m_candidates = 0;
    int m_repeatsInARow = 0;
    bool m_stopRequested = false;
    bool m_ended = false;
    std::unique_ptr<ClassicsMode> m_classics; // set for a classics run
};

// The seed digits of a birth date: year, month and day written one after another (2019, 3, 10 give 2019310); 0 when
// they do not form a number.
std::uint64_t SeedDigits(int year, int month, int day);

} // namespace velmora::generation
