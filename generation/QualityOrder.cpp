#include "generation/QualityOrder.h"

#include "analysis/FiveGrids.h"
#include "analysis/ScoreParts.h"
#include "analysis/SoundCheck.h"
#include "facilities/NameCharacters.h"
#include "generation/Candidate.h"
#include "generation/IndexLattice.h"
#include "generation/RankFilter.h"
#include "generation/RankedSearch.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace velmora::generation {

namespace {

constexpr std::size_t kMaxLength = 3;

// A name reached by a walk, judged as far as it has been.
struct Found {
    int value = 0;           // 推荐度; before the sound check an upper bound of it
    bool soundKnown = false; // value is final
    int gridPoints = 0;
    double share = 0.0;
    std::uint64_t codes = 0; // the characters' codes, first place highest: their code order as one number
    NameCharacters given;
    std::optional<std::size_t> fixedPlace;
};

// True when a comes before b in the quality order.
bool Before(const Found& a, const Found& b) {
    if (a.value != b.value) {
        return a.value > b.value;
    }
    if (a.gridPoints != b.gridPoints) {
        return a.gridPoints > b.gridPoints;
    }
    if (a.share != b.share) {
        return a.share < b.share;
    }
    return a.codes < b.codes;
}

struct FoundAfter {
    bool operator()(const Found& a, const Found& b) const { return Before(b, a); }
};

// Names in the quality order, each with its final value, from candidates pushed with an upper bound of their value
// and a ceiling no name not yet pushed can exceed.
class Judge {
public:
    Judge(const knowledge::KnowledgeTables& tables, const analysis::QualityModel& model, const NameFilter& filter,
          const GbkText& surname)
        : m_tables(tables), m_model(model), m_filter(filter), m_surname(surname) {}

    void push(Found found) { m_found.push(std::move(found)); }

    // The next name of the order when no name to come can beat it: every name still to be pushed is worth at most
    // ceiling. None when the best candidate must wait for the names below the ceiling, or when there is none.
    std::optional<Found> next(double ceiling) {
        while (!m_found.empty() && static_cast<double>(m_found.top().value) > ceiling) {
            Found best = m_found.top();
            m_found.pop();
            if (best.soundKnown) {
                return best;
            }
            const analysis::SoundCheck sound =
                analysis::CheckSound(m_tables, m_surname, best.given.text(), m_filter.soundOptions());
            if (!m_filter.soundPasses(sound.verdict)) {
                continue;
            }
            const analysis::NameQuality quality = m_model.evaluate(best.given, false, &sound);
            if (quality.exclusion != analysis::QualityExclusion::None) {
                continue;
            }
            best.value = quality.value;
            best.soundKnown = true;
            m_found.push(std::move(best));
        }
        return std::nullopt;
    }

    bool empty() const noexcept { return m_found.empty(); }

private:
    const knowledge::KnowledgeTables& m_tables;
    const analysis::QualityModel& m_model;
    const NameFilter& m_filter;
    const GbkText& m_surname;
    std::priority_queue<Found, std::vector<Found>, FoundAfter> m_found;
};

// The list as it is filled: the same characters in another order are passed over, and the next name is the best that
// keeps every character within the window.
class Lister {
public:
    Lister(std::size_t top, std::unordered_set<GbkText> exempt) : m_top(top), m_exempt(std::move(exempt)) {}

    bool full() const noexcept { return m_listed.size() >= m_top; }
    const std::vector<Found>& listed() const noexcept { return m_listed; }

    // Takes the next name of the order; false when it was passed over as another order of listed characters.
    void offer(Found found) {
        std::array<std::uint16_t, kMaxLength> codes{};
        for (std::size_t i = 0; i < found.given.size(); ++i) {
            codes[i] = *knowledge::CharacterCode(found.given[i]);
        }
        std::sort(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(found.given.size()));
        std::uint64_t key = found.given.size();
        for (const std::uint16_t code : codes) {
            key = key << 16 | code;
        }
        if (m_orders.insert(key).second) {
            m_pending.push_back(std::move(found));
        }
    }

    std::size_t pending() const noexcept { return m_pending.size(); }

    // Lists the best pending name that keeps to the window; with force, the best pending name when none does.
    // False when nothing was listed.
    bool listOne(bool force) {
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            if (fits(m_pending[i])) {
                list(i);
                return true;
            }
        }
        if (force && !m_pending.empty()) {
            list(0);
            return true;
        }
        return false;
    }

private:
    bool fits(const Found& found) const {
        for (const GbkView character : found.given) {
            if (m_exempt.contains(GbkText{character})) {
                continue;
            }
            const auto counted = m_window.find(GbkText{character});
            if (counted != m_window.end() && counted->second + 1 > static_cast<int>(kDiversityMostPerWindow)) {
                return false;
            }
        }
        return true;
    }

    void count(const Found& found, int change) {
        std::unordered_set<GbkText> seen;
        for (const GbkView character : found.given) {
            if (seen.insert(GbkText{character}).second) {
                m_window[GbkText{character}] += change;
            }
        }
    }

    void list(std::size_t index) {
        Found chosen = std::move(m_pending[index]);
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(index));
        count(chosen, 1);
        m_listed.push_back(std::move(chosen));
        if (m_listed.size() > kDiversityWindow - 1) {
            // The window holds the last names listed, so that the next name makes at most kDiversityWindow.
            count(m_listed[m_listed.size() - kDiversityWindow], -1);
        }
    }

    std::size_t m_top;
    std::unordered_set<GbkText> m_exempt;
    std::unordered_set<std::uint64_t> m_orders;
    std::deque<Found> m_pending;
    std::unordered_map<GbkText, int> m_window;
    std::vector<Found> m_listed;
};

// The characters no window limits: the generation character and the favoured ones.
std::unordered_set<GbkText> ExemptCharacters(const RankInputs& inputs) {
    std::unordered_set<GbkText> exempt(inputs.quality.favoured.begin(), inputs.quality.favoured.end());
    if (inputs.fixedChar) {
        exempt.insert(*inputs.fixedChar);
    }
    return exempt;
}

// Fills the list from a source of names in the quality order (next gives none when it has no more).
template <class Next> void FillList(Lister& lister, Next next) {
    bool exhausted = false;
    while (!lister.full()) {
        if (lister.listOne(false)) {
            continue;
        }
        // None of the names at hand keeps to the window: look further ahead, then give way.
        std::size_t pulled = 0;
        bool listed = false;
        while (!exhausted && pulled < kDiversityLookahead) {
            std::optional<Found> found = next();
            if (!found) {
                exhausted = true;
                break;
            }
            ++pulled;
            lister.offer(std::move(*found));
            if (lister.listOne(false)) {
                listed = true;
                break;
            }
        }
        if (!listed && !lister.listOne(true)) {
            return;
        }
    }
}

// The generation character's place in a name of the inputs' length; none without one.
std::optional<std::size_t> FixedPlaceOf(const RankInputs& inputs, std::size_t length) {
    return inputs.fixedChar ? FixedCharPlace(static_cast<int>(length), inputs.position) : std::nullopt;
}

// The listed names with their scores and qualities explained.
RankOutcome Explain(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                    const analysis::QualityModel& model, const std::vector<Found>& listed, RankOutcome outcome) {
    const GbkView firstMissing = inputs.missing.view().substr(0, 2);
    for (const Found& found : listed) {
        RankedName name;
        name.given = GbkText{found.given.text()};
        name.share = found.share;
        name.explained = std::make_shared<const analysis::ScoreParts>(analysis::ExplainCandidateScore(
            tables, inputs.surname, found.given.parts(), firstMissing, inputs.fixedChar.has_value(), inputs.birthYear,
            inputs.birthMonth, inputs.birthDay));
        name.score = name.explained->total;
        name.quality = std::make_shared<const analysis::NameQuality>(model.evaluate(found.given, true));
        outcome.names.push_back(std::move(name));
    }
    return outcome;
}

// The quality context of the inputs for a name of length characters.
analysis::QualityContext ContextOf(const RankInputs& inputs, std::size_t length) {
    analysis::QualityContext context = inputs.quality;
    context.sex = inputs.sex;
    context.fixedPlace = FixedPlaceOf(inputs, length);
    return context;
}

class LibraryWalk {
public:
    LibraryWalk(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters,
                const analysis::QualityModel& model, const NameFilter& filter)
        : m_tables(tables), m_inputs(inputs), m_filters(filters), m_model(model), m_filter(filter),
          m_length(static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kMaxLength)))),
          m_fixedPlace(FixedPlaceOf(inputs, m_length)), m_surname(analysis::SurnameStrokesOf(tables, inputs.surname)),
          m_firstMissing(inputs.missing.view().substr(0, 2)), m_judge(tables, model, filter, inputs.surname) {}

    std::uint64_t formable() const noexcept { return m_formable; }
    std::uint64_t examined() const noexcept { return m_examined; }

    // Prepares the places and the first node of every combination of stroke counts.
    void start() {
        std::vector<GbkText> characters;
        std::unordered_set<std::uint16_t> seen;
        for (const GbkText& entry : m_inputs.library) {
            const auto code = knowledge::CharacterCode(entry);
            if (code && seen.insert(*code).second) {
                characters.push_back(entry);
            }
        }
        m_formable = 1;
        for (std::size_t place = 0; place < m_length; ++place) {
            const bool fixed = m_fixedPlace == place;
            m_places[place] = makePlace(fixed ? std::vector<GbkText>{*m_inputs.fixedChar} : characters, place, fixed);
            m_formable *= fixed ? 1 : characters.size();
            if (m_places[place].empty()) {
                return;
            }
        }
        // Every combination of one group per place.
        std::array<std::uint32_t, kMaxLength> groups{};
        for (;;) {
            std::array<int, kMaxLength> strokes{};
            for (std::size_t place = 0; place < m_length; ++place) {
                strokes[place] = m_places[place][groups[place]].strokes;
            }
            const analysis::FiveGrids grids =
                analysis::CandidateGridsOfStrokes(m_surname, std::span<const int>(strokes.data(), m_length));
            Tuple tuple;
            tuple.groups = groups;
            tuple.strokes = strokes;
            tuple.numerology = m_model.numerologyPoints(grids, &tuple.gridPoints);
            m_tuples.push_back(tuple);
            Node node;
            node.tuple = static_cast<std::uint32_t>(m_tuples.size() - 1);
            node.bound = boundOf(node);
            m_nodes.push(node);
            if (!AdvanceCombination(groups, m_length, [&](std::size_t place) { return m_places[place].size(); })) {
                return;
            }
        }
    }

    // The next name of the order, or none when no name is left.
    std::optional<Found> next() {
        for (;;) {
            const double ceiling = m_nodes.empty() ? -std::numeric_limits<double>::infinity() : m_nodes.top().bound;
            if (std::optional<Found> found = m_judge.next(ceiling)) {
                return found;
            }
            if (m_nodes.empty()) {
                return std::nullopt;
            }
            const Node node = m_nodes.top();
            m_nodes.pop();
            examine(node);
            expand(node);
        }
    }

private:
    struct Entry {
        GbkText character;
        std::uint16_t code = 0;
        double share = 0.0;
        double key = 0.0; // what the character gives on its own, scaled to points, plus half the phrase it can gain
        bool meaningMatch = true;
    };
    // The characters of one place that the grids cannot tell apart, best key first.
    struct Group {
        int strokes = 0;
        std::vector<Entry> entries;
    };
    struct Tuple {
        std::array<std::uint32_t, kMaxLength> groups{};
        std::array<int, kMaxLength> strokes{};
        int numerology = 0;
        int gridPoints = 0;
    };
    // A name inside a combination of groups: one entry index per place, and the most it can be worth.
    struct Node {
        double bound = 0.0;
        std::uint32_t tuple = 0;
        std::array<std::uint32_t, kMaxLength> index{};
    };
    struct NodeBelow {
        bool operator()(const Node& a, const Node& b) const { return a.bound < b.bound; }
    };

    std::vector<Group> makePlace(const std::vector<GbkText>& characters, std::size_t place, bool fixed) const {
        std::map<int, Group> groups;
        for (const GbkText& character : characters) {
            const auto code = knowledge::CharacterCode(character);
            if (!code || (!fixed && !m_filter.drawable(character))) {
                continue;
            }
            Entry entry;
            entry.character = character;
            entry.code = *code;
            entry.share = RankShare(m_tables, m_inputs.sex, character);
            entry.meaningMatch = fixed || m_filter.meaningMatches(character);
            const analysis::QualityModel::CharacterUnits units = m_model.unitsOf(character, place);
            entry.key = 3.0 * units.sum() / static_cast<double>(m_length) +
                        m_model.pairingBonusShare(character, place, m_length);
            const int strokes = knowledge::LookupStroke(m_tables, character);
            Group& group = groups[strokes];
            group.strokes = strokes;
            group.entries.push_back(std::move(entry));
        }
        std::vector<Group> place_;
        for (auto& [strokes, group] : groups) {
            std::sort(group.entries.begin(), group.entries.end(), [](const Entry& a, const Entry& b) {
                if (a.key != b.key) {
                    return a.key > b.key;
                }
                return a.share != b.share ? a.share < b.share : a.code < b.code;
            });
            place_.push_back(std::move(group));
        }
        return place_;
    }

    const Entry& entryOf(const Node& node, std::size_t place) const {
        return m_places[place][m_tuples[node.tuple].groups[place]].entries[node.index[place]];
    }

    double boundOf(const Node& node) const {
        double bound = m_tuples[node.tuple].numerology + m_model.wholeNameBound(m_length);
        for (std::size_t place = 0; place < m_length; ++place) {
            bound += entryOf(node, place).key;
        }
        return bound;
    }

    // Pushes the names after node in its combination: each index vector once, from the one parent that differs from
    // it in its last raised place. Entries are sorted, so a child is never worth more than its parent.
    void expand(const Node& node) {
        ForEachNextIndex(
            node.index, m_length,
            [&](std::size_t place) { return m_places[place][m_tuples[node.tuple].groups[place]].entries.size(); },
            [&](const auto& index) {
                Node child = node;
                child.index = index;
                child.bound = boundOf(child);
                m_nodes.push(child);
            });
    }

    void examine(const Node& node) {
        ++m_examined;
        std::array<GbkView, kMaxLength> parts{};
        bool meaning = false;
        GbkText given;
        Found found;
        found.share = 1.0;
        for (std::size_t place = 0; place < m_length; ++place) {
            const Entry& entry = entryOf(node, place);
            parts[place] = entry.character;
            given += entry.character;
            meaning = meaning || (m_fixedPlace != place && entry.meaningMatch);
            found.share *= entry.share;
            found.codes = found.codes << 16 | entry.code;
        }
        if (!m_filters.meaningWords.empty() && !meaning) {
            return;
        }
        const std::span<const GbkView> name(parts.data(), m_length);
        const int score = m_filters.minScore ? scoreOf(node, name) : 0;
        if (!m_filter.accepts(name, m_fixedPlace, score)) {
            return;
        }
        found.given = *NameCharacters::from(given);
        found.fixedPlace = m_fixedPlace;
        found.gridPoints = m_tuples[node.tuple].gridPoints;
        found.value = m_model.valueBeforeSound(found.given);
        m_judge.push(std::move(found));
    }

    int scoreOf(const Node& node, std::span<const GbkView> parts) const {
        analysis::CandidateScoreFacts facts;
        const Tuple& tuple = m_tuples[node.tuple];
        facts.grids =
            analysis::CandidateGridsOfStrokes(m_surname, std::span<const int>(tuple.strokes.data(), m_length));
        facts.partCount = m_length;
        facts.somethingMissing = !m_firstMissing.empty();
        if (facts.somethingMissing) {
            facts.firstSupplies = analysis::SuppliesMissingElement(m_tables, parts.front(), m_firstMissing);
            facts.lastSupplies = analysis::SuppliesMissingElement(m_tables, parts.back(), m_firstMissing);
        }
        facts.fixedCharOption = m_inputs.fixedChar.has_value();
        facts.birthYear = m_inputs.birthYear;
        facts.birthMonth = m_inputs.birthMonth;
        facts.birthDay = m_inputs.birthDay;
        return analysis::ExplainScore(m_tables, facts).total;
    }

    const knowledge::KnowledgeTables& m_tables;
    const RankInputs& m_inputs;
    const RankFilters& m_filters;
    const analysis::QualityModel& m_model;
    const NameFilter& m_filter;
    std::size_t m_length;
    std::optional<std::size_t> m_fixedPlace;
    analysis::SurnameStrokes m_surname;
    GbkView m_firstMissing;
    std::array<std::vector<Group>, kMaxLength> m_places;
    std::vector<Tuple> m_tuples;
    std::priority_queue<Node, std::vector<Node>, NodeBelow> m_nodes;
    Judge m_judge;
    std::uint64_t m_formable = 0;
    std::uint64_t m_examined = 0;
};

} // namespace

RankOutcome RankByQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                          const RankFilters& filters, std::size_t top) {
    const std::size_t length = static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kMaxLength)));
    const analysis::QualityModel model(tables, ContextOf(inputs, length), *NameCharacters::from(inputs.surname));
    const NameFilter filter(tables, inputs, filters);
    LibraryWalk walk(tables, inputs, filters, model, filter);
    walk.start();
    Lister lister(top, ExemptCharacters(inputs));
    if (top > 0) {
        FillList(lister, [&] { return walk.next(); });
    }
    RankOutcome outcome;
    outcome.formable = walk.formable();
    outcome.examined = walk.examined();
    return Explain(tables, inputs, model, lister.listed(), std::move(outcome));
}

void JudgeQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, RankOutcome& outcome) {
    const std::size_t length = static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kMaxLength)));
    const auto surname = NameCharacters::from(inputs.surname);
    if (!surname) {
        return;
    }
    const analysis::QualityModel model(tables, ContextOf(inputs, length), *surname);
    for (RankedName& name : outcome.names) {
        if (name.quality) {
            continue;
        }
        if (const auto given = NameCharacters::from(name.given)) {
            name.quality = std::make_shared<const analysis::NameQuality>(model.evaluate(*given, true));
        }
    }
}

RankOutcome RankClassicsByQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                                  const ClassicsDraw& draw, const RankFilters& filters, std::size_t top) {
    const std::size_t length = static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kMaxLength)));
    const std::optional<std::size_t> fixedPlace = FixedPlaceOf(inputs, length);
    const analysis::QualityModel model(tables, ContextOf(inputs, length), *NameCharacters::from(inputs.surname));
    const NameFilter filter(tables, inputs, filters);
    Judge judge(tables, model, filter, inputs.surname);
    const GbkView firstMissing = inputs.missing.view().substr(0, 2);
    RankOutcome outcome;
    std::unordered_set<std::string> seen;
    draw.forEachName(
        static_cast<int>(length), fixedPlace ? static_cast<int>(*fixedPlace) : 0, [&](const ClassicsName& drawn) {
            GbkText given;
            for (const GbkText& part : drawn.parts) {
                given += part;
            }
            if (!seen.insert(given.bytes()).second) {
                return;
            }
            ++outcome.formable;
            ++outcome.examined;
            std::vector<GbkView> parts(drawn.parts.begin(), drawn.parts.end());
            const int score = filters.minScore
                                  ? analysis::ExplainCandidateScore(tables, inputs.surname, drawn.parts, firstMissing,
                                                                    inputs.fixedChar.has_value(), inputs.birthYear,
                                                                    inputs.birthMonth, inputs.birthDay)
                                        .total
                                  : 0;
            if (!filter.accepts(parts, fixedPlace, score)) {
                return;
            }
            Found found;
            found.given = *NameCharacters::from(given);
            found.fixedPlace = fixedPlace;
            found.share = 1.0;
            for (const GbkText& part : drawn.parts) {
                found.share *= RankShare(tables, inputs.sex, part);
                found.codes = found.codes << 16 | *knowledge::CharacterCode(part);
            }
            model.numerologyPoints(analysis::ComputeCandidateGrids(tables, inputs.surname, drawn.parts),
                                   &found.gridPoints);
            found.value = model.valueBeforeSound(found.given);
            judge.push(std::move(found));
        });
    Lister lister(top, ExemptCharacters(inputs));
    if (top > 0) {
        FillList(lister, [&] { return judge.next(-std::numeric_limits<double>::infinity()); });
    }
    return Explain(tables, inputs, model, lister.listed(), std::move(outcome));
}

} // namespace velmora::generation
