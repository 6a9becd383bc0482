/*
 * Ranks given names in the score order, either drawn from the library or taken from the classics,
 * and hands the quality order on to RankByQuality and RankClassicsByQuality. Ranker groups each
 * place's characters by stroke count and by whether they supply the first missing element, because
 * a combination's score is computed from those alone. It scores each combination of groups once,
 * sorts the combinations by score, and within each run of equal scores yields names best share
 * first, either through a heap over index lattices or through a full sort when every name is
 * wanted. Each name must pass NameFilter before it is kept. PrepareRank checks a request and
 * builds the RankInputs the rankers read.
 */
#include "generation/RankedSearch.h"

#include "analysis/BirthChart.h"
#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "facilities/MessageTexts.h"
#include "facilities/NameCharacters.h"
#include "generation/Candidate.h"
#include "generation/IndexLattice.h"
#include "generation/QualityOrder.h"
#include "generation/RankFilter.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_set>

namespace velmora::generation {

namespace {

// Lengths are clamped to this, and the per-place arrays are sized by it.
constexpr std::size_t kMaxLength = 3;

// One character that can stand in a place of the name.
struct Entry {
    GbkText character;
    // The character's code from CharacterCode; three of these 16-bit codes are packed into
    // Node::codes.
    std::uint16_t code = 0;
    // RankShare for the inputs' sex.
    double share = 0.0;
    bool meaningMatch = false; // holds one of the filter's words (always true without meaning words)
};

// The characters of one place that the score cannot tell apart, best share first, then code order.
struct Group {
    // Stroke count from LookupStroke; together with supplies it is the group's key in MakePlace.
    int strokes = 0;
    bool supplies = false; // has the chart's first missing element
    std::vector<Entry> entries;
};

using Place = std::vector<Group>;

// A combination of one group per place, with the score all its names share.
struct Combination {
    int score = 0;
    // One group index per place into m_places; places beyond the name's length stay 0.
    std::array<std::uint32_t, kMaxLength> groups{};
};

// A name inside a combination: one entry index per place.
struct Node {
    double share = 0.0;
    // Example: codes A, B, C pack as A << 32 | B << 16 | C, so comparing this number compares the
    // characters place by place.
    std::uint64_t codes = 0; // the characters' codes, first place highest: their code order as one number
    // Index into m_combinations, whose groups the index array refers to.
    std::uint32_t combination = 0;
    // An entry index within each place's group; all zeros is the combination's best-share name.
    std::array<std::uint32_t, kMaxLength> index{};
};

// The distinct library entries that are one Chinese character, in library order.
std::vector<GbkText> NameCharacters(const NameLibrary& library) {
    // Entries with the same code count once, and the first one in the library is kept.
    std::vector<GbkText> characters;
    std::unordered_set<std::uint16_t> seen;
    for (const GbkText& entry : library) {
        const auto code = knowledge::CharacterCode(entry);
        if (code && seen.insert(*code).second) {
            characters.push_back(entry);
        }
    }
    return characters;
}

class Ranker {
public:
    // m_firstMissing is a view into inputs.missing, so the inputs must outlive the Ranker; surname
    // strokes are computed once here for every score.
    Ranker(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters)
        : m_tables(tables), m_inputs(inputs), m_filters(filters), m_filter(tables, inputs, filters),
          m_length(static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kMaxLength)))),
          m_firstMissing(inputs.missing.view().substr(0, 2)), m_somethingMissing(!m_firstMissing.empty()),
          m_surname(analysis::SurnameStrokesOf(tables, inputs.surname)) {}

    RankOutcome run(std::size_t top) {
        RankOutcome outcome;
        const std::vector<GbkText> characters = NameCharacters(m_inputs.library);
        const std::optional<std::size_t> fixedPlace =
            m_inputs.fixedChar ? FixedCharPlace(static_cast<int>(m_length), m_inputs.position) : std::nullopt;
        // formable counts every distinct library character in each free place, before the drawable
        // filter narrows the places.
        outcome.formable = 1;
        for (std::size_t place = 0; place < m_length; ++place) {
            const bool fixed = fixedPlace == place;
            m_fixed[place] = fixed;
            // The fixed place holds only the generation character, and MakePlace does not apply
            // the drawable filter to it.
            m_places[place] = fixed ? MakePlace({*m_inputs.fixedChar}, true) : MakePlace(characters, false);
            outcome.formable *= fixed ? 1 : characters.size();
        }
        // With top 0 only formable is reported, and nothing is scored.
        if (top == 0) {
            return outcome;
        }
        std::vector<Combination> combinations = Combinations();
        // stable_sort keeps the enumeration order of Combinations among combinations with equal
        // scores, so runs come out the same each time.
        std::stable_sort(combinations.begin(), combinations.end(),
                         [](const Combination& a, const Combination& b) { return a.score > b.score; });
        m_combinations = std::move(combinations);
        m_explained.resize(m_combinations.size());
        outcome.names.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(top, outcome.formable)));

        // Runs of equal score are walked from the highest score down, and the loop stops once top
        // names are kept.
        for (std::size_t begin = 0; begin < m_combinations.size() && outcome.names.size() < top;) {
            std::size_t end = begin;
            while (end < m_combinations.size() && m_combinations[end].score == m_combinations[begin].score) {
                ++end;
            }
            walkScore(begin, end, top, outcome);
            begin = end;
        }
        return outcome;
    }

private:
    Place MakePlace(const std::vector<GbkText>& characters, bool fixed) const {
        // The map's key order lays out the groups by fewer strokes first, then non-supplying
        // before supplying. Example: three 8-stroke characters, one of which supplies, form two
        // groups.
        std::map<std::pair<int, bool>, Group> groups;
        for (const GbkText& character : characters) {
            const auto code = knowledge::CharacterCode(character);
            if (!code) {
                continue; // a generation character of other than one character forms no name
            }
            if (!fixed && !m_filter.drawable(character)) {
                continue;
            }
            Entry entry;
            entry.character = character;
            entry.code = *code;
            entry.share = RankShare(m_tables, m_inputs.sex, character);
            entry.meaningMatch = m_filter.meaningMatches(character);
            const int strokes = knowledge::LookupStroke(m_tables, character);
            // With nothing missing, no character supplies, so groups split by strokes alone.
            const bool supplies =
                m_somethingMissing && analysis::SuppliesMissingElement(m_tables, character, m_firstMissing);
            Group& group = groups[{strokes, supplies}];
            group.strokes = strokes;
            group.supplies = supplies;
            group.entries.push_back(std::move(entry));
        }
        Place place;
        for (auto& [key, group] : groups) {
            // Best share first puts each group's best name at index 0, and the code tie-break
            // makes the order total, which the lattice walk in walkScore relies on.
            std::sort(group.entries.begin(), group.entries.end(), [](const Entry& a, const Entry& b) {
                return a.share != b.share ? a.share > b.share : a.code < b.code;
            });
            place.push_back(std::move(group));
        }
        return place;
    }

    // Builds the score facts from the groups' strokes and supplies only, so every name in one
    // combination has the same score; at length 1 the first and last place are the same group.
    analysis::CandidateScoreFacts factsOf(const std::array<std::uint32_t, kMaxLength>& groups) const {
        std::array<int, kMaxLength> strokes{};
        for (std::size_t place = 0; place < m_length; ++place) {
            strokes[place] = m_places[place][groups[place]].strokes;
        }
        analysis::CandidateScoreFacts facts;
        facts.grids = analysis::CandidateGridsOfStrokes(m_surname, std::span<const int>(strokes.data(), m_length));
        facts.partCount = m_length;
        facts.somethingMissing = m_somethingMissing;
        facts.firstSupplies = m_places[0][groups[0]].supplies;
        facts.lastSupplies = m_places[m_length - 1][groups[m_length - 1]].supplies;
        facts.fixedCharOption = m_inputs.fixedChar.has_value();
        facts.birthYear = m_inputs.birthYear;
        facts.birthMonth = m_inputs.birthMonth;
        facts.birthDay = m_inputs.birthDay;
        return facts;
    }

    // Every combination of groups that can hold a name the filters let through, with its score.
    std::vector<Combination> Combinations() const {
        std::vector<Combination> combinations;
        std::array<std::uint32_t, kMaxLength> groups{};
        for (std::size_t place = 0; place < m_length; ++place) {
            // A place whose characters were all filtered out has no groups, so no combination can
            // form.
            if (m_places[place].empty()) {
                return combinations;
            }
        }
        for (;;) {
            bool supplies = false;
            for (std::size_t place = 0; place < m_length; ++place) {
                supplies = supplies || m_places[place][groups[place]].supplies;
            }
            // The missing-element filter is settled here per combination, because supplies is a
            // property of the whole group.
            if (!m_filters.suppliesMissing || !m_somethingMissing || supplies) {
                const int score = analysis::ExplainScore(m_tables, factsOf(groups)).total;
                // The minimum score prunes whole combinations, since all their names share the
                // score.
                if (!m_filters.minScore || score >= *m_filters.minScore) {
                    combinations.push_back({score, groups});
                }
            }
            // Steps groups to the next tuple within each place's group count; false after the
            // last.
            if (!AdvanceCombination(groups, m_length, [&](std::size_t place) { return m_places[place].size(); })) {
                return combinations;
            }
        }
    }

    const Entry& entryOf(const Node& node, std::size_t place) const {
        return m_places[place][m_combinations[node.combination].groups[place]].entries[node.index[place]];
    }

    // Sets the node's share product and codes from its entries.
    void settle(Node& node) const {
        const Entry& first = entryOf(node, 0);
        node.share = first.share;
        node.codes = first.code;
        for (std::size_t place = 1; place < m_length; ++place) {
            const Entry& entry = entryOf(node, place);
            node.share *= entry.share;
            // Each later place shifts the earlier codes up 16 bits. Example: 0x1234 then 0x5678
            // gives 0x12345678.
            node.codes = node.codes << 16 | entry.code;
        }
    }

    // True when a comes after b in the order: smaller share product, or the same and later characters.
    static bool after(const Node& a, const Node& b) {
        // When shares are equal, the smaller packed code comes first; all nodes have m_length
        // codes, so the numbers compare place by place.
        return a.share != b.share ? a.share < b.share : a.codes > b.codes;
    }

    // Walks the names of the combinations [begin, end), which share one score, best share first. Each
    // combination's names form a lattice whose every step to a larger index lowers the share product or keeps it
    // and raises the code; a node is pushed only by the one parent that differs from it in its last raised place,
    // so every name comes once and after all names before it.
    void walkScore(std::size_t begin, std::size_t end, std::size_t top, RankOutcome& outcome) {
        // With after as the heap's less-than, the front of the heap is always the node that comes
        // first in the order.
        const auto worse = [](const Node& a, const Node& b) { return after(a, b); };
        // When every name of this score is wanted anyway, sorting them all is cheaper than merging.
        std::uint64_t names = 0;
        for (std::size_t i = begin; i < end; ++i) {
            names += namesOf(m_combinations[i]);
        }
        // If this score's names cannot exceed the remaining slots, every one would be examined
        // anyway. Example: top 50 with 30 kept leaves 20, so a run of 12 names is sorted whole.
        if (names <= top - outcome.names.size()) {
            walkAll(begin, end, names, top, outcome);
            return;
        }
        std::vector<Node> heap;
        // Each combination starts with its all-zero index, its best-share name.
        heap.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            Node node;
            node.combination = static_cast<std::uint32_t>(i);
            settle(node);
            heap.push_back(node);
        }
        std::make_heap(heap.begin(), heap.end(), worse);
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), worse);
            const Node node = heap.back();
            heap.pop_back();
            // examined counts every name taken from the heap, including those the filters turn
            // away.
            ++outcome.examined;
            consider(node, outcome);
            if (outcome.names.size() >= top) {
                return;
            }
            // ForEachNextIndex yields the successors of the node's index within each group's size;
            // each is pushed by one parent only, so no name enters the heap twice.
            ForEachNextIndex(
                node.index, m_length,
                [&](std::size_t place) {
                    return m_places[place][m_combinations[node.combination].groups[place]].entries.size();
                },
                [&](const auto& index) {
                    Node next = node;
                    next.index = index;
                    settle(next);
                    heap.push_back(next);
                    std::push_heap(heap.begin(), heap.end(), worse);
                });
        }
    }

    std::uint64_t namesOf(const Combination& combination) const {
        std::uint64_t names = 1;
        for (std::size_t place = 0; place < m_length; ++place) {
            // Example: groups of 4 and 5 entries give 20 names.
            names *= m_places[place][combination.groups[place]].entries.size();
        }
        return names;
    }

    // Every name of the combinations [begin, end), sorted, then considered in order.
    void walkAll(std::size_t begin, std::size_t end, std::uint64_t names, std::size_t top, RankOutcome& outcome) {
        std::vector<Node> all;
        all.reserve(static_cast<std::size_t>(names));
        for (std::size_t i = begin; i < end; ++i) {
            Node node;
            node.combination = static_cast<std::uint32_t>(i);
            for (;;) {
                settle(node);
                all.push_back(node);
                // The index counts like a number: the last place first, carrying toward place 0;
                // m_length + 1 marks that place 0 wrapped and the combination is exhausted.
                std::size_t place = m_length;
                while (place > 0) {
                    --place;
                    const Group& group = m_places[place][m_combinations[i].groups[place]];
                    if (++node.index[place] < group.entries.size()) {
                        break;
                    }
                    node.index[place] = 0;
                    if (place == 0) {
                        place = m_length + 1; // every index has wrapped round
                        break;
                    }
                }
                if (place > m_length) {
                    break;
                }
            }
        }
        // after(b, a) as less-than sorts best first, the same order the heap walk yields.
        std::sort(all.begin(), all.end(), [](const Node& a, const Node& b) { return after(b, a); });
        for (const Node& node : all) {
            ++outcome.examined;
            consider(node, outcome);
            if (outcome.names.size() >= top) {
                return;
            }
        }
    }

    // Applies the filters on the whole name and keeps it when it passes.
    void consider(const Node& node, RankOutcome& outcome) {
        std::array<GbkView, kMaxLength> parts{};
        bool meaning = false;
        for (std::size_t place = 0; place < m_length; ++place) {
            const Entry& entry = entryOf(node, place);
            parts[place] = entry.character;
            // Only drawn places count toward the meaning filter, using the flag cached in
            // MakePlace, so a name failing it is dropped before any score is explained.
            meaning = meaning || (!m_fixed[place] && entry.meaningMatch);
        }
        if (!m_filters.meaningWords.empty() && !meaning) {
            return;
        }
        std::shared_ptr<const analysis::ScoreParts>& explained = m_explained[node.combination];
        // ScoreParts is built once per combination, when it first keeps a name, and shared by
        // every kept name from it.
        if (!explained) {
            explained = std::make_shared<const analysis::ScoreParts>(
                analysis::ExplainScore(m_tables, factsOf(m_combinations[node.combination].groups)));
        }
        const std::optional<std::size_t> fixedPlace =
            m_inputs.fixedChar ? FixedCharPlace(static_cast<int>(m_length), m_inputs.position) : std::nullopt;
        // NameFilter judges the whole name: favoured characters, total strokes, favourable
        // elements, source and sound.
        if (!m_filter.acceptsWithSound(std::span<const GbkView>(parts.data(), m_length), fixedPlace,
                                       explained->total)) {
            return;
        }
        RankedName name;
        for (std::size_t place = 0; place < m_length; ++place) {
            name.given += parts[place];
        }
        name.score = explained->total;
        name.explained = explained;
        name.share = node.share;
        outcome.names.push_back(std::move(name));
    }

    const knowledge::KnowledgeTables& m_tables;
    const RankInputs& m_inputs;
    const RankFilters& m_filters;
    NameFilter m_filter;
    std::size_t m_length;
    GbkView m_firstMissing;
    bool m_somethingMissing;
    analysis::SurnameStrokes m_surname;
    std::array<Place, kMaxLength> m_places;
    std::array<bool, kMaxLength> m_fixed{};
    std::vector<Combination> m_combinations;
    // The explained score of each combination a kept name comes from.
    std::vector<std::shared_ptr<const analysis::ScoreParts>> m_explained;
};

} // namespace

// A character without a positive share for the sex takes the table's smallest share for that sex
// instead of its own value.
double RankShare(const knowledge::KnowledgeTables& tables, Sex sex, GbkView character) {
    const knowledge::CharacterFacts& facts = tables.facts();
    const double share = sex == Sex::Male ? facts.maleShare(character) : facts.femaleShare(character);
    if (share > 0.0) {
        return share;
    }
    return sex == Sex::Male ? facts.smallestMaleShare() : facts.smallestFemaleShare();
}

RankOutcome RankNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters,
                      std::size_t top) {
    // The quality order is handled by QualityOrder; only the score order is ranked here.
    if (inputs.order == RankOrder::Quality) {
        return RankByQuality(tables, inputs, filters, top);
    }
    return Ranker(tables, inputs, filters).run(top);
}

RankOutcome RankClassicsNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                              const ClassicsDraw& draw, const RankFilters& filters, std::size_t top) {
    if (inputs.order == RankOrder::Quality) {
        return RankClassicsByQuality(tables, inputs, draw, filters, top);
    }
    struct Drawn {
        std::vector<GbkText> parts;
        GbkText given;
        int score = 0;
        double share = 0.0;
    };
    const int length = std::clamp(inputs.length, 1, static_cast<int>(kMaxLength));
    // kMaxLength marks that there is no fixed place, either because no generation character is set
    // or because FixedCharPlace found no place.
    const std::size_t fixedPlace =
        inputs.fixedChar ? FixedCharPlace(length, inputs.position).value_or(kMaxLength) : kMaxLength;
    const GbkView firstMissing = inputs.missing.view().substr(0, 2);
    std::vector<Drawn> names;
    std::unordered_set<std::string> seen;
    // Without a fixed place, 0 is passed as the place.
    draw.forEachName(length, fixedPlace < kMaxLength ? static_cast<int>(fixedPlace) : 0, [&](const ClassicsName& name) {
        Drawn drawn;
        for (const GbkText& part : name.parts) {
            drawn.given += part;
        }
        // A given name drawn twice is kept once, the first time.
        if (!seen.insert(drawn.given.bytes()).second) {
            return;
        }
        drawn.parts = name.parts;
        drawn.score = analysis::ExplainCandidateScore(tables, inputs.surname, drawn.parts, firstMissing,
                                                      inputs.fixedChar.has_value(), inputs.birthYear, inputs.birthMonth,
                                                      inputs.birthDay)
                          .total;
        drawn.share = RankShare(tables, inputs.sex, drawn.parts[0]);
        for (std::size_t place = 1; place < drawn.parts.size(); ++place) {
            drawn.share *= RankShare(tables, inputs.sex, drawn.parts[place]);
        }
        names.push_back(std::move(drawn));
    });
    // Highest score first, then the larger share product, then byte order of the name, so the
    // order is total.
    std::sort(names.begin(), names.end(), [](const Drawn& a, const Drawn& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.share != b.share ? a.share > b.share : a.given.bytes() < b.given.bytes();
    });

    RankOutcome outcome;
    // formable is the number of distinct names drawn from the classics, before filters.
    outcome.formable = names.size();
    const NameFilter filter(tables, inputs, filters);
    for (const Drawn& drawn : names) {
        // The list is sorted by score, so the first name below the minimum ends the walk.
        if (outcome.names.size() >= top || (filters.minScore && drawn.score < *filters.minScore)) {
            break;
        }
        ++outcome.examined;
        const std::vector<GbkView> parts(drawn.parts.begin(), drawn.parts.end());
        if (!filter.acceptsWithSound(
                parts, fixedPlace < kMaxLength ? std::optional<std::size_t>(fixedPlace) : std::nullopt, drawn.score)) {
            continue;
        }
        RankedName name;
        name.given = drawn.given;
        name.score = drawn.score;
        name.share = drawn.share;
        // The kept name's score is explained again in full, for its ScoreParts.
        name.explained = std::make_shared<const analysis::ScoreParts>(analysis::ExplainCandidateScore(
            tables, inputs.surname, drawn.parts, firstMissing, inputs.fixedChar.has_value(), inputs.birthYear,
            inputs.birthMonth, inputs.birthDay));
        outcome.names.push_back(std::move(name));
    }
    return outcome;
}

// Checks run in order: generation character, surname, birth moment, then library; the first
// failure returns its error and nothing else is built.
Result<RankInputs> PrepareRank(const knowledge::KnowledgeTables& tables, const RankRequest& request) {
    RankInputs inputs;
    if (request.fixedChar) {
        // A generation character that is present but empty gets its own message, separate from one
        // that is not a single Chinese character.
        if (request.fixedChar->empty()) {
            return Error{std::string(message::kEnterFixedChar)};
        }
        if (!knowledge::CharacterCode(*request.fixedChar)) {
            return Error{std::string(message::kFixedCharOneCharacter)};
        }
        inputs.fixedChar = *request.fixedChar;
    }
    auto surname = ParseSurname(request.surname);
    if (!surname) {
        return surname.error();
    }
    inputs.surname = GbkText{surname->text()};
    const auto moment = BirthMoment::make(request.birth);
    if (!moment) {
        return moment.error();
    }
    auto library = LoadLibraryAvoiding(tables.pinyin(), request.sex, request.libraryFolders, request.avoidance);
    if (!library) {
        return library.error();
    }
    inputs.library = std::move(library).value();
    inputs.sex = request.sex;
    inputs.length = request.length;
    inputs.position = request.position;
    inputs.birthYear = moment->year();
    inputs.birthMonth = moment->month();
    inputs.birthDay = moment->day();
    // The chart's missing elements feed the missing-element parts of scoring and filtering.
    inputs.missing = analysis::ComputeBirthChart(tables, *moment).missing;
    inputs.order = request.order;
    inputs.quality = analysis::ChartQualityContext(tables, *moment, request.sex, request.favourableElements);
    // These are set after ChartQualityContext, so the request's favoured characters and
    // allowDoubled are the values that stand.
    inputs.quality.favoured = request.favoured;
    inputs.quality.allowDoubled = request.allowDoubled;
    return inputs;
}

} // namespace velmora::generation
