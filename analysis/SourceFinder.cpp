#include "analysis/SourceFinder.h"

#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>

namespace velmora::analysis {

namespace {

using knowledge::ClassicSentence;
using knowledge::ClassicsLibrary;

// The codes of the name's characters in order; none for a name NameCharacters refuses or one holding a character
// no sentence is indexed under (punctuation).
std::optional<std::vector<std::uint16_t>> NameCodes(GbkView given) {
    const auto name = NameCharacters::from(given);
    if (!name) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> codes;
    codes.reserve(name->size());
    for (const GbkView character : *name) {
        const auto code = knowledge::CharacterCode(character);
        if (!code || !knowledge::IsIndexedCode(*code)) {
            return std::nullopt;
        }
        codes.push_back(*code);
    }
    return codes;
}

// How a sentence holds a name.
enum class Fit { Together, OneClause };

struct Placed {
    Fit fit = Fit::Together;
    std::vector<std::size_t> marks; // positions in the sentence, in characters, ascending
};

// Where the name first stands together in the sentence; none when it never does.
std::optional<std::size_t> TogetherAt(std::span<const std::uint16_t> name, const ClassicSentence& sentence) {
    for (std::size_t start = 0; start + name.size() <= sentence.length(); ++start) {
        std::size_t k = 0;
        while (k < name.size() && sentence.code(start + k) == name[k]) {
            ++k;
        }
        if (k == name.size()) {
            return start;
        }
    }
    return std::nullopt;
}

// How and where the sentence holds the name: together, else in order within one clause (the leftmost reading of
// the first clause that holds it); none when it holds it neither way.
std::optional<Placed> Place(std::span<const std::uint16_t> name, const ClassicSentence& sentence) {
    if (const auto start = TogetherAt(name, sentence)) {
        Placed placed{Fit::Together, {}};
        for (std::size_t k = 0; k < name.size(); ++k) {
            placed.marks.push_back(*start + k);
        }
        return placed;
    }
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < sentence.length(); ++i) {
        if (knowledge::IsClauseMarkCode(sentence.code(i))) {
            marks.clear(); // a new clause
        } else if (sentence.code(i) == name[marks.size()]) {
            marks.push_back(i);
            if (marks.size() == name.size()) {
                return Placed{Fit::OneClause, std::move(marks)};
            }
        }
    }
    return std::nullopt;
}

// The sentences of good sense that hold every character of the name, ascending.
std::vector<std::uint32_t> Candidates(const ClassicsLibrary& classics, std::span<const std::uint16_t> name) {
    std::vector<std::uint16_t> distinct(name.begin(), name.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // The rarest character first keeps the intersections small.
    std::sort(distinct.begin(), distinct.end(), [&](std::uint16_t a, std::uint16_t b) {
        return classics.sourcesWith(a).size() < classics.sourcesWith(b).size();
    });
    const auto rarest = classics.sourcesWith(distinct.front());
    std::vector<std::uint32_t> found(rarest.begin(), rarest.end());
    std::vector<std::uint32_t> both;
    for (std::size_t i = 1; i < distinct.size() && !found.empty(); ++i) {
        const auto list = classics.sourcesWith(distinct[i]);
        both.clear();
        std::set_intersection(found.begin(), found.end(), list.begin(), list.end(), std::back_inserter(both));
        found.swap(both);
    }
    return found;
}

} // namespace

std::vector<SourceMatch> FindSources(const knowledge::KnowledgeTables& tables, GbkView given, std::size_t limit) {
    const ClassicsLibrary& classics = tables.classics();
    const auto name = NameCodes(given);
    if (!name || name->empty() || limit == 0) {
        return {};
    }
    struct Ranked {
        std::tuple<Fit, bool, std::uint32_t> key; // lower is better: fit, not a well-known book, library order
        std::vector<std::size_t> marks;
    };
    std::vector<Ranked> ranked;
    for (const std::uint32_t id : Candidates(classics, *name)) {
        if (auto placed = Place(*name, classics.sentence(id))) {
            ranked.push_back({{placed->fit, !classics.workOf(id).wellKnown, id}, std::move(placed->marks)});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });

    std::vector<SourceMatch> found;
    for (Ranked& entry : ranked) {
        const std::uint32_t id = std::get<2>(entry.key);
        const ClassicSentence& sentence = classics.sentence(id);
        const bool repeated = std::any_of(found.begin(), found.end(),
                                          [&](const SourceMatch& match) { return match.text == sentence.text; });
        if (repeated) {
            continue;
        }
        const knowledge::ClassicWork& work = classics.work(sentence.work);
        found.push_back({id, work.book, work.title, work.author, sentence.text, std::move(entry.marks)});
        if (found.size() == limit) {
            break;
        }
    }
    return found;
}

bool HasSource(const knowledge::KnowledgeTables& tables, GbkView given) {
    const auto name = NameCodes(given);
    if (!name || name->empty()) {
        return false;
    }
    const ClassicsLibrary& classics = tables.classics();
    if (name->size() == 1) {
        return classics.inOldestBooks(name->front());
    }
    const knowledge::ClassicPhrases& phrases = tables.classicPhrases();
    for (std::size_t i = 0; i + 1 < name->size(); ++i) {
        if (!phrases.adjacent((*name)[i], (*name)[i + 1])) {
            return false;
        }
    }
    if (name->size() == 2) {
        return true;
    }
    // Three or more: every neighbouring pair is a phrase somewhere; one sentence must hold them all together.
    const auto rarest = std::min_element(name->begin(), name->end(), [&](std::uint16_t a, std::uint16_t b) {
        return classics.sourcesWith(a).size() < classics.sourcesWith(b).size();
    });
    const auto list = classics.sourcesWith(*rarest);
    return std::any_of(list.begin(), list.end(),
                       [&](std::uint32_t id) { return TogetherAt(*name, classics.sentence(id)).has_value(); });
}

} // namespace velmora::analysis
