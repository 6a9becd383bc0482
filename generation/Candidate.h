// One candidate of a generation run: forming it from library draws, scoring it, listing it.
#pragma once

#include "analysis/Report.h"
#include "analysis/SourceFinder.h"
#include "facilities/GbkText.h"
#include "generation/ListedRow.h"
#include "generation/NameLibrary.h"

#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// What a run fixes when it starts.
struct RunInputs {
    GbkText surname;                  // trimmed
    std::optional<GbkText> fixedChar; // the generation character (辈分字) as typed, when the option was on at start
    NameLibrary library;              // at least one entry
    GbkText missing;                  // the birth chart's missing elements (金  木  …), empty when none is missing
    Sex sex = Sex::Male;              // the child's, for the sound check
};

// The settings a run reads again for every candidate, so a change during the run counts from the next candidate.
struct CandidateSettings {
    int length = 2;               // characters of the given name: 1, 2 or 3
    GbkText position;             // place of the generation character: "1", "2", "3" or anything typed
    bool fixedCharOption = false; // the generation-character option
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    bool candidateOption = true; // keep high scorers in the candidate list
    int threshold = 75;          // lowest score kept there
    bool soundFilter = false;    // leave out names the sound check judges 不宜 (off: every name is listed)
};

struct Candidate {
    std::vector<GbkText>
        parts;        // the given name's characters in order, each a library entry or the generation character
    GbkText fullName; // surname followed by the parts
    // The clause a name drawn from the classics comes from, its characters marked; none for a library name.
    std::optional<analysis::SourceMatch> source = std::nullopt;
};

// Where the generation character stands in a given name of length characters (0-based): none for length 1; first
// for position "1"; for length 3 second for "2"; otherwise last. Blanks around position are ignored.
std::optional<std::size_t> FixedCharPlace(int length, GbkView position);

// The same for a run's candidate: none with the option off or for a run without a generation character.
std::optional<std::size_t> FixedCharPlace(const RunInputs& inputs, const CandidateSettings& settings);

// Draws an entry uniformly from the library for each of the length's places and puts the generation character in
// its place when the option is on and the run has one: length 2 puts it first for position "1" and second for any
// other position; length 3 puts it first for "1", second for "2" and third for any other; length 1 never uses it.
// Sets traces.lastRunLength to 1 or 2 for those lengths.
Candidate FormCandidate(const RunInputs& inputs, const CandidateSettings& settings, std::mt19937_64& engine,
                        analysis::RunTraces& traces);

// The candidate's score: the name score of its grids and the birth date, 5 more above 80 with the generation
// character option on (then at most 100), and the element rule against the first missing element; never above
// 100, as the report shows it.
int ScoreCandidate(const knowledge::KnowledgeTables& tables, const Candidate& candidate, const RunInputs& inputs,
                   const CandidateSettings& settings);

// Where listed rows go: the result list of the run and the candidate list that outlives runs.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void clearResults() = 0;
    virtual void appendResult(const ListedRow& row) = 0;
    virtual void appendCandidate(const ListedRow& row) = 0;
};

// The names a run has listed, for the repeat check.
class ListedNames {
public:
    // True when fullName is new to the run (and remembers it); false for a repeat.
    bool add(const GbkText& fullName) { return m_names.insert(fullName).second; }
    std::size_t size() const noexcept { return m_names.size(); }

private:
    std::unordered_set<GbkText> m_names;
};

// Lists a candidate: a repeat of a name this run has listed writes nothing and gives false; otherwise its row goes
// to the result list, and to the candidate list too when the option is on and the score reaches the threshold.
bool ListCandidate(const Candidate& candidate, int score, const CandidateSettings& settings, ListedNames& listed,
                   RowSink& sink);

} // namespace velmora::generation
