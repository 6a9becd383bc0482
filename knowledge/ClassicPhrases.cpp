/*
 * Builds the phrase index in one pass over the library and then answers lookups from flat arrays.
 * Every adjacent pair of indexed codes in a sentence of good sense becomes one 64-bit entry.
 * Sorting the entries groups them by pair and puts the preferred sentence first, so a single sweep
 * keeps one follower and one sentence per pair and counts pairs per first code into prefix-summed
 * offsets. A hash table then maps each pair key to its position in those arrays, which adjacent
 * and bestSentence probe, while followers and followerSentences slice the arrays directly.
 */
#include "knowledge/ClassicPhrases.h"

#include <algorithm>
#include <bit>

namespace velmora::knowledge {

namespace {

constexpr std::size_t kCodeCount = std::size_t{1} << 16U;

constexpr std::uint32_t Key(std::uint16_t first, std::uint16_t second) noexcept {
    return std::uint32_t{first} << 16U | second;
}

} // namespace

// There are 65537 offsets, so code c's range always has an end at c + 1.
ClassicPhrases::ClassicPhrases(const ClassicsLibrary& library) : m_offsets(kCodeCount + 1, 0) {
    // Every pair of every sentence of good sense as key << 32 | rank << 31 | sentence, rank 0 for a well-known book:
    // sorted, the first entry of a key names its best sentence.
    std::vector<std::uint64_t> entries;
    for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
        const ClassicSentence& sentence = library.sentence(id);
        if (!sentence.goodSense) {
            continue;
        }
        // Rank 0 sorts before rank 1, so a pair found in a well-known book keeps that book's
        // sentence. Within one rank, the lowest id wins.
        const std::uint64_t rank = library.workOf(id).wellKnown ? 0 : 1;
        for (std::size_t i = 0; i + 1 < sentence.length(); ++i) {
            const std::uint16_t first = sentence.code(i);
            const std::uint16_t second = sentence.code(i + 1);
            // A non-indexed code, such as punctuation, breaks the chain, so no pair spans it.
            if (IsIndexedCode(first) && IsIndexedCode(second)) {
                // The id shares the low 32 bits with the rank bit, so it must stay below 2^31.
                entries.push_back(std::uint64_t{Key(first, second)} << 32U | rank << 31U | id);
            }
        }
    }
    std::sort(entries.begin(), entries.end());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto key = static_cast<std::uint32_t>(entries[i] >> 32U);
        // Only the first entry of each key is kept, which is the best one.
        if (i > 0 && static_cast<std::uint32_t>(entries[i - 1] >> 32U) == key) {
            continue;
        }
        // Entries are sorted by key, so followers are appended grouped by first code, with the
        // second codes ascending.
        m_followers.push_back(static_cast<std::uint16_t>(key & 0xFFFFU));
        m_sentences.push_back(static_cast<std::uint32_t>(entries[i] & 0x7FFFFFFFU));
        // Counts go into slot first + 1, so that the prefix sum below turns them into start
        // offsets. For pairs (A,B), (A,C) and (D,E), A gets 2 and D gets 1.
        ++m_offsets[(key >> 16U) + 1];
    }
    for (std::size_t code = 0; code < kCodeCount; ++code) {
        m_offsets[code + 1] += m_offsets[code];
    }

    // A table of a power of two slots, at least twice the pairs.
    const std::size_t size = std::max<std::size_t>(2, std::bit_ceil(2 * m_followers.size()));
    m_slots.assign(size, Slot{});
    m_mask = static_cast<std::uint32_t>(size - 1);
    // The shift keeps the top log2(size) bits of the 32-bit product as the first slot.
    m_shift = 32U - static_cast<unsigned>(std::countr_zero(size));
    for (std::size_t first = 0; first < kCodeCount; ++first) {
        for (std::uint32_t pair = m_offsets[first]; pair < m_offsets[first + 1]; ++pair) {
            const std::uint32_t key = Key(static_cast<std::uint16_t>(first), m_followers[pair]);
            std::uint32_t slot = (key * 0x9E3779B1U) >> m_shift;
            // The table is at most half full, so probing always reaches an empty slot.
            while (m_slots[slot].key != 0) {
                slot = (slot + 1) & m_mask;
            }
            m_slots[slot] = {key, pair};
        }
    }
}

std::uint32_t ClassicPhrases::slotOf(std::uint16_t first, std::uint16_t second) const noexcept {
    const std::uint32_t key = Key(first, second);
    // Key 0 is the empty-slot marker and would otherwise match the first empty slot it probed.
    if (key == 0) {
        return kEmpty;
    }
    // The loop ends because the table always holds an empty slot.
    for (std::uint32_t slot = (key * 0x9E3779B1U) >> m_shift;; slot = (slot + 1) & m_mask) {
        if (m_slots[slot].key == key) {
            return m_slots[slot].pair;
        }
        if (m_slots[slot].key == 0) {
            return kEmpty;
        }
    }
}

std::uint32_t ClassicPhrases::bestSentence(std::uint16_t first, std::uint16_t second) const noexcept {
    const std::uint32_t pair = slotOf(first, second);
    return pair == kEmpty ? kNoSentence : m_sentences[pair];
}

std::span<const std::uint16_t> ClassicPhrases::followers(std::uint16_t first) const noexcept {
    return std::span<const std::uint16_t>(m_followers)
        .subspan(m_offsets[first], m_offsets[first + std::size_t{1}] - m_offsets[first]);
}

std::span<const std::uint32_t> ClassicPhrases::followerSentences(std::uint16_t first) const noexcept {
    return std::span<const std::uint32_t>(m_sentences)
        .subspan(m_offsets[first], m_offsets[first + std::size_t{1}] - m_offsets[first]);
}

std::size_t ClassicPhrases::indexBytes() const noexcept {
    // Counts capacity rather than size, so the total includes reserved but unused space.
    const auto bytes = [](const auto& vector) { return vector.capacity() * sizeof(vector[0]); };
    return bytes(m_offsets) + bytes(m_followers) + bytes(m_sentences) + bytes(m_slots);
}

} // namespace velmora::knowledge
