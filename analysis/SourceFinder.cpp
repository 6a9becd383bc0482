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

// The name taken apart for matching: its distinct characters (slots), how often each occurs and where.
class NameIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit NameIndex(const std::vector<std::uint16_t>& codes) : m_codes(codes) {
        std::vector<std::pair<std::uint16_t, std::size_t>> positions; // (code, position), sorted
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (knowledge::IsIndexedCode(codes[i])) {
                positions.emplace_back(codes[i], i);
            }
        }
        std::sort(positions.begin(), positions.end());
        for (const auto& [code, position] : positions) {
            if (m_distinct.empty() || m_distinct.back() != code) {
                m_distinct.push_back(code);
                m_first.push_back(m_positions.size());
            }
            m_positions.push_back(position);
        }
        m_first.push_back(m_positions.size());
        if (m_distinct.size() > kLinearSlots) {
            m_dense.assign(std::size_t{1} << 16U, kNone);
            for (std::size_t slot = 0; slot < m_distinct.size(); ++slot) {
                m_dense[m_distinct[slot]] = slot;
            }
        }
    }

    std::size_t size() const noexcept { return m_codes.size(); }
    std::uint16_t code(std::size_t i) const noexcept { return m_codes[i]; }
    std::size_t slotCount() const noexcept { return m_distinct.size(); }
    std::uint16_t slotCode(std::size_t slot) const noexcept { return m_distinct[slot]; }
    std::size_t slotCount(std::size_t slot) const noexcept { return m_first[slot + 1] - m_first[slot]; }
    // The slot of a character, kNone when the name lacks it.
    std::size_t slot(std::uint16_t code) const noexcept {
        if (m_dense.empty()) {
            const auto found = std::find(m_distinct.begin(), m_distinct.end(), code);
            return found == m_distinct.end() ? kNone : static_cast<std::size_t>(found - m_distinct.begin());
        }
        return m_dense[code];
    }
    // Positions in the name of one slot's character, ascending.
    std::span<const std::size_t> positions(std::size_t slot) const noexcept {
        return std::span<const std::size_t>(m_positions).subspan(m_first[slot], m_first[slot + 1] - m_first[slot]);
    }

private:
    static constexpr std::size_t kLinearSlots = 8;
    const std::vector<std::uint16_t>& m_codes;
    std::vector<std::uint16_t> m_distinct; // ascending
    std::vector<std::size_t> m_first;      // start of each slot's positions, and the end
    std::vector<std::size_t> m_positions;
    std::vector<std::size_t> m_dense; // code -> slot, for long names
};

// How one sentence holds the name.
struct Fit {
    std::size_t held = 0;     // name characters the sentence holds, each occurrence of the name once
    std::size_t run = 0;      // longest stretch of the name standing adjacent and in order
    std::size_t runStart = 0; // where that stretch begins in the sentence
    bool ordered = false;     // the held characters can all be read in the name's order
};

// Working space reused from sentence to sentence.
struct Scratch {
    std::vector<std::size_t> slots;  // slot of each sentence position
    std::vector<std::size_t> counts; // occurrences in the sentence, by slot
    std::vector<std::size_t> tails;
};

// Name characters the sentence holds, each occurrence of the name once; leaves the slot of each sentence position
// in scratch.slots.
std::size_t HeldCount(const NameIndex& name, const ClassicSentence& sentence, Scratch& scratch) {
    const std::size_t length = sentence.length();
    scratch.slots.resize(length);
    scratch.counts.resize(name.slotCount(), 0);
    for (std::size_t j = 0; j < length; ++j) {
        scratch.slots[j] = name.slot(CodeAt(sentence, j));
        if (scratch.slots[j] != NameIndex::kNone) {
            ++scratch.counts[scratch.slots[j]];
        }
    }
    std::size_t held = 0;
    for (std::size_t j = 0; j < length; ++j) {
        const std::size_t slot = scratch.slots[j];
        if (slot != NameIndex::kNone && scratch.counts[slot] > 0) {
            held += std::min(scratch.counts[slot], name.slotCount(slot));
            scratch.counts[slot] = 0;
        }
    }
    return held;
}

Fit FitSentence(const NameIndex& name, const ClassicSentence& sentence, Scratch& scratch) {
    const std::size_t length = sentence.length();
    Fit fit;
    fit.held = HeldCount(name, sentence, scratch);

    // Longest stretch: each sentence position against each place of its character in the name.
    for (std::size_t j = 0; j < length && fit.run < length - j; ++j) {
        if (scratch.slots[j] == NameIndex::kNone) {
            continue;
        }
        for (const std::size_t i : name.positions(scratch.slots[j])) {
            std::size_t k = 1;
            // A stretch holds name characters only: a mark such as ， in the name is no character of it.
            while (j + k < length && i + k < name.size() && CodeAt(sentence, j + k) == name.code(i + k) &&
                   knowledge::IsIndexedCode(name.code(i + k))) {
                ++k;
            }
            if (k > fit.run) {
                fit.run = k;
                fit.runStart = j;
            }
        }
    }

    // In order: the longest common subsequence of name and sentence (Hunt–Szymanski) reaches every held character.
    if (fit.run >= fit.held) {
        fit.ordered = true;
        return fit;
    }
    std::vector<std::size_t>& tails = scratch.tails; // [k]: smallest name position ending a common run of k + 1
    tails.clear();
    for (std::size_t j = 0; j < length; ++j) {
        if (scratch.slots[j] == NameIndex::kNone) {
            continue;
        }
        const auto places = name.positions(scratch.slots[j]);
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            const auto slot = std::lower_bound(tails.begin(), tails.end(), *place);
            if (slot == tails.end()) {
                tails.push_back(*place);
            } else {
                *slot = *place;
            }
        }
    }
    fit.ordered = tails.size() >= fit.held;
    return fit;
}

// Marks: the longest stretch, then every other held occurrence from the left.
std::vector<std::size_t> Marks(const NameIndex& name, const ClassicSentence& sentence, const Fit& fit) {
    const std::size_t length = sentence.length();
    std::vector<std::size_t> left(name.slotCount(), 0);
    for (std::size_t slot = 0; slot < name.slotCount(); ++slot) {
        left[slot] = name.slotCount(slot);
    }
    std::vector<bool> marked(length, false);
    for (std::size_t j = fit.runStart; j < fit.runStart + fit.run; ++j) {
        marked[j] = true;
        --left[name.slot(CodeAt(sentence, j))];
    }
    for (std::size_t j = 0; j < length; ++j) {
        const std::size_t slot = name.slot(CodeAt(sentence, j));
        if (!marked[j] && slot != NameIndex::kNone && left[slot] > 0) {
            --left[slot];
            marked[j] = true;
        }
    }
    std::vector<std::size_t> marks;
    for (std::size_t j = 0; j < length; ++j) {
        if (marked[j]) {
            marks.push_back(j);
        }
    }
    return marks;
}

// The sentences holding at least one of the name's characters (all of them when the name has two).
std::vector<std::uint32_t> Candidates(const ClassicsLibrary& classics, const NameIndex& name) {
    if (name.slotCount() == 0) {
        return {};
    }
    if (name.slotCount() == 1) {
        const auto list = classics.sentencesWith(name.slotCode(0));
        return {list.begin(), list.end()};
    }
    if (name.size() == 2) {
        const auto a = classics.sentencesWith(name.slotCode(0));
        const auto b = classics.sentencesWith(name.slotCode(1));
        std::vector<std::uint32_t> both;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
        return both;
    }
    std::vector<bool> seen(classics.sentenceCount(), false);
    std::vector<std::uint32_t> any;
    for (std::size_t slot = 0; slot < name.slotCount(); ++slot) {
        for (const std::uint32_t id : classics.sentencesWith(name.slotCode(slot))) {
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

    // Sentences by how many of the name's characters they hold, most first; only the tiers that the results
    // reach are ranked further.
    Scratch scratch;
    std::vector<std::pair<std::size_t, std::uint32_t>> byHeld; // (characters not held, id)
    for (const std::uint32_t id : Candidates(classics, name)) {
        const std::size_t held = HeldCount(name, classics.sentence(id), scratch);
        if (held > 0 && (name.size() > 2 || held == name.size())) {
            byHeld.emplace_back(name.size() - held, id);
        }
    }
    std::sort(byHeld.begin(), byHeld.end());

    struct Ranked {
        std::tuple<std::size_t, bool, bool, std::uint32_t> key; // lower is better
        Fit fit;
    };
    std::vector<SourceMatch> found;
    std::vector<Ranked> tier;
    for (std::size_t first = 0; first < byHeld.size() && found.size() < limit;) {
        std::size_t last = first;
        tier.clear();
        for (; last < byHeld.size() && byHeld[last].first == byHeld[first].first; ++last) {
            const std::uint32_t id = byHeld[last].second;
            const Fit fit = FitSentence(name, classics.sentence(id), scratch);
            tier.push_back({{name.size() - fit.run, !fit.ordered, !classics.workOf(id).wellKnown, id}, fit});
        }
        std::sort(tier.begin(), tier.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
        for (const Ranked& entry : tier) {
            const std::uint32_t id = std::get<3>(entry.key);
            const ClassicSentence& sentence = classics.sentence(id);
            const bool repeated = std::any_of(found.begin(), found.end(),
                                              [&](const SourceMatch& match) { return match.text == sentence.text; });
            if (repeated) {
                continue;
            }
            const knowledge::ClassicWork& work = classics.work(sentence.work);
            found.push_back({id, work.book, work.title, work.author, sentence.text, Marks(name, sentence, entry.fit)});
            if (found.size() == limit) {
                break;
            }
        }
        first = last;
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
