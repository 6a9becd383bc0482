#include "analysis/SourceFinder.h"

#include "knowledge/KnowledgeTables.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <tuple>
#include <utility>

namespace velmora::analysis {

namespace {

using knowledge::ClassicSentence;
using knowledge::ClassicsLibrary;

// The codes of the name's characters in order; a one-byte character (ASCII) is code 0, which no sentence holds.
std::vector<std::uint16_t> NameCodes(GbkView given) {
    std::vector<std::uint16_t> codes;
    codes.reserve(given.size() / 2 + 1);
    const std::string_view bytes = given.bytes();
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (IsLeadByte(bytes[pos]) && pos + 1 < bytes.size()) {
            codes.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[pos]) << 8U |
                                                       static_cast<unsigned char>(bytes[pos + 1])));
            pos += 2;
        } else {
            codes.push_back(0);
            pos += 1;
        }
    }
    return codes;
}

std::uint16_t CodeAt(const ClassicSentence& sentence, std::size_t position) noexcept {
    const std::string_view bytes = sentence.text.bytes();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * position]) << 8U |
                                      static_cast<unsigned char>(bytes[2 * position + 1]));
}

// The name taken apart for matching: how often each character occurs, and where.
class NameIndex {
public:
    explicit NameIndex(const std::vector<std::uint16_t>& codes) : m_codes(codes) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (knowledge::IsIndexedCode(codes[i])) {
                m_positions.emplace_back(codes[i], i);
            }
        }
        std::sort(m_positions.begin(), m_positions.end());
        for (const auto& [code, position] : m_positions) {
            if (m_counts.empty() || m_counts.back().first != code) {
                m_counts.emplace_back(code, 0);
            }
            ++m_counts.back().second;
        }
    }

    std::size_t size() const noexcept { return m_codes.size(); }
    std::uint16_t code(std::size_t i) const noexcept { return m_codes[i]; }
    // Distinct characters that a sentence can hold, with their counts in the name, by code.
    const std::vector<std::pair<std::uint16_t, std::size_t>>& counts() const noexcept { return m_counts; }
    std::size_t count(std::uint16_t code) const noexcept {
        const auto found =
            std::lower_bound(m_counts.begin(), m_counts.end(), std::pair<std::uint16_t, std::size_t>(code, 0));
        return found != m_counts.end() && found->first == code ? found->second : 0;
    }
    // Positions in the name of one character, ascending.
    std::span<const std::pair<std::uint16_t, std::size_t>> positions(std::uint16_t code) const noexcept {
        const auto [first, last] = std::equal_range(m_positions.begin(), m_positions.end(), code, Compare{});
        return {first, last};
    }

private:
    struct Compare {
        bool operator()(const std::pair<std::uint16_t, std::size_t>& a, std::uint16_t b) const { return a.first < b; }
        bool operator()(std::uint16_t a, const std::pair<std::uint16_t, std::size_t>& b) const { return a < b.first; }
    };
    const std::vector<std::uint16_t>& m_codes;
    std::vector<std::pair<std::uint16_t, std::size_t>> m_positions; // (code, position), sorted
    std::vector<std::pair<std::uint16_t, std::size_t>> m_counts;    // (code, count), sorted
};

// How one sentence holds the name.
struct Fit {
    std::size_t held = 0;     // name characters the sentence holds, each occurrence of the name once
    std::size_t run = 0;      // longest stretch of the name standing adjacent and in order
    std::size_t runStart = 0; // where that stretch begins in the sentence
    bool ordered = false;     // the held characters can all be read in the name's order
    std::vector<std::size_t> marks;
};

Fit FitSentence(const NameIndex& name, const ClassicSentence& sentence) {
    const std::size_t length = sentence.length();
    Fit fit;

    // Held: per character, the smaller of its counts in the sentence and in the name.
    std::vector<std::pair<std::uint16_t, std::size_t>> budget; // (code, occurrences still to mark)
    for (std::size_t j = 0; j < length; ++j) {
        if (const std::uint16_t code = CodeAt(sentence, j); name.count(code) > 0) {
            budget.emplace_back(code, 1);
        }
    }
    std::sort(budget.begin(), budget.end());
    std::vector<std::pair<std::uint16_t, std::size_t>> merged;
    for (const auto& [code, one] : budget) {
        if (merged.empty() || merged.back().first != code) {
            merged.emplace_back(code, 0);
        }
        merged.back().second += one;
    }
    for (auto& [code, count] : merged) {
        count = std::min(count, name.count(code));
        fit.held += count;
    }
    const auto budgetOf = [&](std::uint16_t code) -> std::size_t& {
        return std::lower_bound(merged.begin(), merged.end(), std::pair<std::uint16_t, std::size_t>(code, 0))->second;
    };

    // Longest stretch: each sentence position against each place of its character in the name.
    for (std::size_t j = 0; j < length; ++j) {
        for (const auto& [code, i] : name.positions(CodeAt(sentence, j))) {
            std::size_t k = 1;
            while (j + k < length && i + k < name.size() && CodeAt(sentence, j + k) == name.code(i + k)) {
                ++k;
            }
            if (k > fit.run) {
                fit.run = k;
                fit.runStart = j;
            }
        }
    }

    // In order: the longest common subsequence of name and sentence (Hunt–Szymanski) reaches every held character.
    std::vector<std::size_t> tails; // tails[k]: smallest name position ending a common subsequence of length k + 1
    for (std::size_t j = 0; j < length; ++j) {
        const auto places = name.positions(CodeAt(sentence, j));
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            const auto slot = std::lower_bound(tails.begin(), tails.end(), place->second);
            if (slot == tails.end()) {
                tails.push_back(place->second);
            } else {
                *slot = place->second;
            }
        }
    }
    fit.ordered = tails.size() >= fit.held;

    // Marks: the longest stretch, then every other held occurrence from the left.
    std::vector<bool> marked(length, false);
    for (std::size_t j = fit.runStart; j < fit.runStart + fit.run; ++j) {
        marked[j] = true;
        --budgetOf(CodeAt(sentence, j));
    }
    for (std::size_t j = 0; j < length; ++j) {
        if (!marked[j] && name.count(CodeAt(sentence, j)) > 0) {
            std::size_t& left = budgetOf(CodeAt(sentence, j));
            if (left > 0) {
                --left;
                marked[j] = true;
            }
        }
    }
    for (std::size_t j = 0; j < length; ++j) {
        if (marked[j]) {
            fit.marks.push_back(j);
        }
    }
    return fit;
}

// The sentences holding at least one of the name's characters (all of them when the name has two).
std::vector<std::uint32_t> Candidates(const ClassicsLibrary& classics, const NameIndex& name) {
    const auto& counts = name.counts();
    if (counts.empty()) {
        return {};
    }
    if (counts.size() == 1) {
        const auto list = classics.sentencesWith(counts.front().first);
        return {list.begin(), list.end()};
    }
    if (name.size() == 2) {
        const auto a = classics.sentencesWith(counts[0].first);
        const auto b = classics.sentencesWith(counts[1].first);
        std::vector<std::uint32_t> both;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
        return both;
    }
    std::vector<bool> seen(classics.sentenceCount(), false);
    std::vector<std::uint32_t> any;
    for (const auto& [code, count] : counts) {
        for (const std::uint32_t id : classics.sentencesWith(code)) {
            if (!seen[id]) {
                seen[id] = true;
                any.push_back(id);
            }
        }
    }
    return any;
}

} // namespace

std::vector<SourceMatch> FindSources(const knowledge::KnowledgeTables& tables, GbkView given, std::size_t limit) {
    const ClassicsLibrary& classics = tables.classics();
    const std::vector<std::uint16_t> codes = NameCodes(given);
    const NameIndex name(codes);
    if (limit == 0) {
        return {};
    }

    struct Ranked {
        std::tuple<std::size_t, std::size_t, bool, bool, std::uint32_t> key; // lower is better
        Fit fit;
    };
    std::vector<Ranked> ranked;
    for (const std::uint32_t id : Candidates(classics, name)) {
        Fit fit = FitSentence(name, classics.sentence(id));
        if (fit.held == 0 || (name.size() <= 2 && fit.held < name.size())) {
            continue;
        }
        ranked.push_back(
            {{name.size() - fit.held, name.size() - fit.run, !fit.ordered, !classics.workOf(id).wellKnown, id},
             std::move(fit)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });

    std::vector<SourceMatch> found;
    for (Ranked& entry : ranked) {
        const std::uint32_t id = std::get<4>(entry.key);
        const ClassicSentence& sentence = classics.sentence(id);
        const bool repeated = std::any_of(found.begin(), found.end(),
                                          [&](const SourceMatch& match) { return match.text == sentence.text; });
        if (repeated) {
            continue;
        }
        const knowledge::ClassicWork& work = classics.work(sentence.work);
        found.push_back({id, work.book, work.title, work.author, sentence.text, std::move(entry.fit.marks)});
        if (found.size() == limit) {
            break;
        }
    }
    return found;
}

bool HasSource(const knowledge::KnowledgeTables& tables, GbkView given) {
    const ClassicsLibrary& classics = tables.classics();
    const std::vector<std::uint16_t> codes = NameCodes(given);
    if (codes.size() == 1) {
        return classics.inOldestBooks(codes[0]);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            if (classics.hasAdjacentPair(codes[i], codes[j])) {
                return true;
            }
        }
    }
    return false;
}

} // namespace velmora::analysis
