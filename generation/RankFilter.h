// The filters of a ranking as one object: what every path through the names (the score order, the quality order, the
// names of the classics) asks of a character it may draw and of a name it may list.
#pragma once

#include "analysis/SoundCheck.h"
#include "facilities/GbkText.h"
#include "generation/RankTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

class NameFilter {
public:
    // The objects must outlive the filter.
    NameFilter(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters);

    // True when a character the search draws (not the generation character) may stand in a listed name on its own:
    // its level, and its strokes within the limit.
    bool drawable(GbkView character) const;

    // True when the character's Chinese meaning or English gloss holds one of the filter's words (always true
    // without words).
    bool meaningMatches(GbkView character) const;

    // True when the whole name passes every filter but the sound filter: parts are its characters, fixedPlace the
    // generation character's place, score the score a run lists for it.
    bool accepts(std::span<const GbkView> parts, std::optional<std::size_t> fixedPlace, int score) const;

    // accepts, and the sound filter with the verdict made here (only when a sound filter is on).
    bool acceptsWithSound(std::span<const GbkView> parts, std::optional<std::size_t> fixedPlace, int score) const;

    // True for names whose sound the filter judges (a sound filter is on).
    bool judgesSound() const noexcept { return m_filters.sound != SoundFilter::Off; }
    // True when the verdict passes the sound filter.
    bool soundPasses(analysis::SoundVerdict verdict) const noexcept;

    const analysis::SoundCheckOptions& soundOptions() const noexcept { return m_soundOptions; }

private:
    const knowledge::KnowledgeTables& m_tables;
    const RankInputs& m_inputs;
    const RankFilters& m_filters;
    analysis::SoundCheckOptions m_soundOptions;
    std::unordered_set<GbkText> m_favoured;
    GbkText m_firstMissing;
    std::vector<GbkText> m_favourableElements; // the element names of the chart's favourable elements
};

// How many names of the library pass the filters of a ranking, before any are left out as mirror images or for the
// quality order's own reasons.
struct PassingCount {
    std::uint64_t names = 0;
    bool exact = true; // false: estimated from a fixed random sample of the names
};

// Counts the names of inputs' library (each character may stand in every free place; the generation character in its
// own) that pass filters. Names are counted one by one when the filters are cheap to ask or the names few; otherwise
// (a sound or score filter over many names) a fixed sample of kPassingSample names estimates the count. Same inputs,
// same count.
inline constexpr std::uint64_t kPassingCheapLimit = 2'000'000;
inline constexpr std::uint64_t kPassingCostlyLimit = 40'000;
inline constexpr std::uint64_t kPassingSample = 20'000;
PassingCount CountPassingNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                               const RankFilters& filters);

} // namespace velmora::generation
