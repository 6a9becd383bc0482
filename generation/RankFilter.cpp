/*
 * Decides which characters a ranking may draw and which whole given names it may list, and counts
 * how many names of a library pass. NameFilter is built once from the tables, inputs and filters,
 * caching the favoured characters, the first missing element and the favourable element names.
 * drawable and meaningMatches judge single characters, accepts judges a whole name against every
 * filter but sound, and acceptsWithSound adds the sound verdict. CountPassingNames reduces the
 * library to distinct drawable characters, then either checks every combination or checks a seeded
 * random sample, depending on how many names there are and how costly each check is.
 */
#include "generation/RankFilter.h"

#include "analysis/BirthChart.h"
#include "analysis/FavourableElements.h"
#include "analysis/ScoreParts.h"
#include "analysis/SourceFinder.h"
#include "generation/Candidate.h"
#include "generation/IndexLattice.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <array>
#include <random>
#include <unordered_set>

namespace velmora::generation {

namespace {

// True for an ASCII letter of either case matching.
bool SameByte(char a, char b) {
    // Only ASCII capitals are folded; every other byte compares unchanged.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// True when word stands in text starting at a character boundary; ASCII letters match in either case.
bool ContainsWord(GbkView text, GbkView word) {
    const std::string_view t = text.bytes();
    const std::string_view w = word.bytes();
    if (w.empty()) {
        return false;
    }
    // start always advances by a whole character of text, so a match never begins on the second
    // byte of a two-byte character. With word "ab" and text "xAb", start 0 fails at 'x' and start
    // 1 matches.
    for (std::size_t start = 0; start + w.size() <= t.size(); start += CharacterSizeAt(text, start)) {
        std::size_t i = 0;
        while (i < w.size()) {
            const std::size_t size = CharacterSizeAt(word, i);
            // A one-byte character of word must face a one-byte character of text, and a two-byte
            // one a two-byte one, so a trail byte is never paired with an ASCII letter.
            if (CharacterSizeAt(text, start + i) != size) {
                break;
            }
            // Two-byte characters must match exactly; only single bytes ignore case.
            if (size == 1 ? !SameByte(t[start + i], w[i]) : t.substr(start + i, 2) != w.substr(i, 2)) {
                break;
            }
            i += size;
        }
        if (i == w.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

// m_firstMissing keeps the first two bytes of missing, the chart's first missing element, and is
// empty when nothing is missing.
NameFilter::NameFilter(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters)
    : m_tables(tables), m_inputs(inputs), m_filters(filters),
      m_soundOptions(analysis::NameSoundOptions(tables, inputs.sex)),
      m_firstMissing(inputs.missing.view().substr(0, 2)) {
    if (filters.favoured) {
        m_favoured.insert(filters.favoured->begin(), filters.favoured->end());
    }
    for (const analysis::Element element : inputs.quality.favourable) {
        m_favourableElements.emplace_back(analysis::ElementName(element));
    }
    // Without favourable elements the first missing element stands in; when both are empty, the
    // favourable filter lets every name through (see accepts).
    if (m_favourableElements.empty() && inputs.quality.firstMissing) {
        m_favourableElements.emplace_back(analysis::ElementName(*inputs.quality.firstMissing));
    }
}

bool NameFilter::drawable(GbkView character) const {
    // The level test applies only with levels12 set; any level other than 1 or 2 rejects the
    // character.
    if (m_filters.levels12) {
        const int level = m_tables.facts().level(character);
        if (level != 1 && level != 2) {
            return false;
        }
    }
    // With no stroke limit every character passes here; accepts also holds the whole name's total
    // to the same limit.
    return !m_filters.maxStrokes || knowledge::TraditionalStrokes(m_tables, character) <= *m_filters.maxStrokes;
}

bool NameFilter::meaningMatches(GbkView character) const {
    if (m_filters.meaningWords.empty()) {
        return true;
    }
    const knowledge::CharacterFacts& facts = m_tables.facts();
    return std::any_of(m_filters.meaningWords.begin(), m_filters.meaningWords.end(), [&](const GbkText& word) {
        return ContainsWord(facts.meaning(character), word) || ContainsWord(facts.english(character), word);
    });
}

bool NameFilter::soundPasses(analysis::SoundVerdict verdict) const noexcept {
    switch (m_filters.sound) {
    case SoundFilter::Off:
        return true;
    case SoundFilter::NotUnsuitable:
        return verdict != analysis::SoundVerdict::Unsuitable;
    case SoundFilter::GoodOnly:
        return verdict == analysis::SoundVerdict::Good;
    }
    // Reached only for a value outside the three cases, which then passes.
    return true;
}

// The score test comes first because it is cheapest. Each requirement flag starts true when its
// filter is off or cannot apply, and turns true once any character meets it; a character that is
// not drawable ends the check at once.
bool NameFilter::accepts(std::span<const GbkView> parts, std::optional<std::size_t> fixedPlace, int score) const {
    if (m_filters.minScore && score < *m_filters.minScore) {
        return false;
    }
    int strokes = 0;
    bool meaning = m_filters.meaningWords.empty();
    bool favoured = !m_filters.favoured;
    bool supplies = !m_filters.suppliesMissing || m_firstMissing.empty();
    bool favourable = !m_filters.favourable || m_favourableElements.empty();
    GbkText given;
    for (std::size_t place = 0; place < parts.size(); ++place) {
        const GbkView character = parts[place];
        given += character;
        // Strokes are summed over every place, the generation character included, and compared
        // with maxStrokes after the loop.
        strokes += knowledge::TraditionalStrokes(m_tables, character);
        // The missing-element and favourable tests look at every character, including the
        // generation character, because they run before the fixed-place skip.
        supplies = supplies || analysis::SuppliesMissingElement(m_tables, character, m_firstMissing);
        if (!favourable) {
            const GbkView element = knowledge::CharacterElement(m_tables, character);
            favourable = std::any_of(m_favourableElements.begin(), m_favourableElements.end(),
                                     [&](const GbkText& name) { return element.bytes().starts_with(name.bytes()); });
        }
        // The generation character is exempt from the filters on drawn characters: favoured,
        // drawable and meaning.
        if (fixedPlace == place) {
            continue;
        }
        favoured = favoured || m_favoured.contains(GbkText{character});
        if (!drawable(character)) {
            return false;
        }
        meaning = meaning || meaningMatches(character);
    }
    if (!meaning || !favoured || !supplies || !favourable ||
        (m_filters.maxStrokes && strokes > *m_filters.maxStrokes)) {
        return false;
    }
    // The source lookup runs last, on the whole given name, only after every cheaper test has
    // passed.
    return !m_filters.withSource || analysis::HasSource(m_tables, given);
}

bool NameFilter::acceptsWithSound(std::span<const GbkView> parts, std::optional<std::size_t> fixedPlace,
                                  int score) const {
    if (!accepts(parts, fixedPlace, score)) {
        return false;
    }
    // Without a sound filter, neither the name text nor a verdict is built.
    if (!judgesSound()) {
        return true;
    }
    GbkText given;
    for (const GbkView character : parts) {
        given += character;
    }
    return soundPasses(analysis::SoundVerdictOf(m_tables, m_inputs.surname, given, m_soundOptions));
}

PassingCount CountPassingNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                               const RankFilters& filters) {
    constexpr std::size_t kLongest = 3;
    // The length is clamped to 1..3, so 0 counts one-character names and 5 counts three-character
    // names.
    const auto length = static_cast<std::size_t>(std::clamp(inputs.length, 1, static_cast<int>(kLongest)));
    const std::optional<std::size_t> fixedPlace =
        inputs.fixedChar ? FixedCharPlace(static_cast<int>(length), inputs.position) : std::nullopt;
    // A generation character with no place, or one that is not a single Chinese character, forms
    // no name; the count is 0 and marked exact.
    if (inputs.fixedChar && (!fixedPlace || !knowledge::CharacterCode(*inputs.fixedChar))) {
        return {};
    }
    const NameFilter filter(tables, inputs, filters);
    std::vector<GbkText> drawn;
    std::unordered_set<GbkText> seen;
    for (const GbkText& entry : inputs.library) {
        // Entries are kept once by their text, only when they are one Chinese character and
        // drawable.
        if (knowledge::CharacterCode(entry) && seen.insert(entry).second && filter.drawable(entry)) {
            drawn.push_back(entry);
        }
    }
    std::array<std::size_t, kLongest> choices{};
    std::uint64_t total = 1;
    for (std::size_t place = 0; place < length; ++place) {
        // The fixed place has one choice. Example: length 2, fixed at place 0, 500 drawn
        // characters gives total 1 × 500 = 500.
        choices[place] = fixedPlace == place ? 1 : drawn.size();
        total *= choices[place];
    }
    // A free place with no drawn character makes total 0, so no name can form.
    if (total == 0) {
        return {};
    }

    const GbkView firstMissing = inputs.missing.view().substr(0, 2);
    std::vector<GbkText> parts(length);
    std::vector<GbkView> views(length);
    const auto passes = [&](const std::array<std::size_t, kLongest>& index) {
        for (std::size_t place = 0; place < length; ++place) {
            parts[place] = fixedPlace == place ? *inputs.fixedChar : drawn[index[place]];
            views[place] = parts[place];
        }
        // A score is computed only when a minimum score is set; otherwise 0 is passed, and accepts
        // does not look at it.
        const int score = filters.minScore
                              ? analysis::ExplainCandidateScore(tables, inputs.surname, parts, firstMissing,
                                                                inputs.fixedChar.has_value(), inputs.birthYear,
                                                                inputs.birthMonth, inputs.birthDay)
                                    .total
                              : 0;
        return filter.acceptsWithSound(views, fixedPlace, score);
    };

    // Checks are costly when each name needs a score or a sound verdict. Example: 800 drawn
    // characters at length 2 give 640,000 names, which are counted one by one under the cheap
    // limit but sampled under the costly one.
    const bool costly = filters.minScore.has_value() || filter.judgesSound();
    if (total <= (costly ? kPassingCostlyLimit : kPassingCheapLimit)) {
        PassingCount count;
        std::array<std::size_t, kLongest> index{};
        // The all-zero index is counted first; AdvanceCombination then steps through every index
        // within choices until it reports the end.
        do {
            count.names += passes(index) ? 1U : 0U;
        } while (AdvanceCombination(index, length, [&](std::size_t place) { return choices[place]; }));
        return count;
    }
    // A fixed seed gives the same sample, and so the same estimate, for the same inputs.
    std::mt19937_64 random(20261214);
    std::uint64_t hits = 0;
    std::array<std::size_t, kLongest> index{};
    for (std::uint64_t n = 0; n < kPassingSample; ++n) {
        for (std::size_t place = 0; place < length; ++place) {
            // Each place is drawn uniformly from its choices, so a sample may hold the same name
            // more than once; choices are at least 1 here because total is not 0.
            index[place] = std::uniform_int_distribution<std::size_t>(0, choices[place] - 1)(random);
        }
        hits += passes(index) ? 1U : 0U;
    }
    // Rounded to the sample's resolution: the count of names the share of the sample stands for.
    const auto estimate = static_cast<std::uint64_t>(static_cast<long double>(total) * hits / kPassingSample + 0.5L);
    // Example: total 640,000 with 5,000 hits out of 20,000 gives 160,000, marked not exact.
    return {estimate, false};
}

} // namespace velmora::generation
