// The phrases of the classics: which two characters stand adjacent and in order in a sentence of good sense, for
// ranking a given name that is a phrase of the classics and for telling whether a name has a source.
#pragma once

#include "knowledge/Classics.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace velmora::knowledge {

class ClassicPhrases {
public:
    static constexpr std::uint32_t kNoSentence = std::numeric_limits<std::uint32_t>::max();

    // Indexes every pair of characters that stand adjacent and in order in a sentence of good sense (punctuation
    // parts a pair), with the best sentence of each. The library must outlive this object. Built once, on first use,
    // by KnowledgeTables::classicPhrases().
    explicit ClassicPhrases(const ClassicsLibrary& library);
    ClassicPhrases(const ClassicPhrases&) = delete;
    ClassicPhrases& operator=(const ClassicPhrases&) = delete;

    // Whether second stands right after first in some sentence of good sense; codes as CharacterCode gives them
    // (false for punctuation). Constant time (one hash probe, rarely two), no allocation, safe from many threads.
    bool adjacent(std::uint16_t first, std::uint16_t second) const noexcept { return slotOf(first, second) != kEmpty; }

    // The sentence to show for the phrase: of the sentences of good sense that hold it, one of 诗经, 楚辞,
    // 唐诗三百首 or 宋词三百首 where there is one, else the first in the library's order; the one that
    // analysis::FindSources lists first for the two characters as a name. kNoSentence when none holds it.
    // Constant time, no allocation.
    std::uint32_t bestSentence(std::uint16_t first, std::uint16_t second) const noexcept;

    // Every character that stands right after first in a sentence of good sense, ascending codes, each once, so
    // that a search can bound what a phrase may add to a name that starts with first; followerSentences(first)
    // gives the best sentence of each, in the same order. Empty for a character that starts no phrase.
    std::span<const std::uint16_t> followers(std::uint16_t first) const noexcept;
    std::span<const std::uint32_t> followerSentences(std::uint16_t first) const noexcept;

    // Distinct pairs indexed, and the bytes the index holds.
    std::size_t pairCount() const noexcept { return m_followers.size(); }
    std::size_t indexBytes() const noexcept;

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    // The index in m_followers of the pair, kEmpty when the pair is not indexed.
    std::uint32_t slotOf(std::uint16_t first, std::uint16_t second) const noexcept;

    // Pairs grouped by first character: those of code c are m_followers[m_offsets[c] .. m_offsets[c + 1]), with
    // their best sentences in m_sentences at the same places.
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint16_t> m_followers;
    std::vector<std::uint32_t> m_sentences;

    // Open addressing with linear probing, at most half full: key first << 16 | second (never 0, which marks an
    // empty slot, as no indexed code is below 0x8140) and the pair's index in m_followers.
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t pair = 0;
    };
    std::vector<Slot> m_slots;
    std::uint32_t m_mask = 0;
    unsigned m_shift = 0;
};

} // namespace velmora::knowledge
