// The built-in library of classical sentences and its character index, built once at start-up.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::knowledge {

// One poem, chapter or essay of a book.
struct ClassicWork {
    GbkView book;           // 诗经, 楚辞, 唐诗三百首 …
    GbkView section;        // 国风·郑风, 五言绝句, 卷一·周文; may be empty
    GbkView title;          // 子衿; empty for 大学 and 中庸
    GbkView author;         // empty where the source names none
    bool wellKnown = false; // one of the books a reader knows best (诗经, 楚辞, 唐诗三百首, 宋词三百首)
    bool oldest = false;    // 诗经 or 楚辞: where a one-character name has a source
};

// One sentence: two-byte characters only, ending at 。！？； or where its paragraph ends.
struct ClassicSentence {
    std::uint32_t work = 0;
    GbkView text;
    std::size_t length() const noexcept { return text.size() / 2; } // in characters
    GbkView character(std::size_t position) const noexcept { return text.substr(2 * position, 2); }
};

// A clause: a stretch of a sentence between the marks ，、：。！？；, without its mark; positions in characters.
struct ClassicClause {
    std::uint32_t sentence = 0;
    std::uint16_t first = 0;
    std::uint16_t length = 0;
};

// The code of a two-byte GBK character as CharacterCode gives it; punctuation (first byte 0xA1 to 0xA9) is never
// indexed.
constexpr bool IsIndexedCode(std::uint16_t code) noexcept {
    const unsigned lead = code >> 8U;
    return lead >= 0x81 && (lead < 0xA1 || lead > 0xA9);
}

class ClassicsLibrary {
public:
    // Reads a `book section title author sentence` table in which a row with a book starts a work and the rows
    // after it, with book, section, title and author empty, continue it. Throws BrokenTableError on a row that
    // breaks this, on a sentence holding anything but two-byte characters, and on a sentence longer than a
    // clause position can count. The table's cells must outlive this object.
    explicit ClassicsLibrary(const EmbeddedTable& table);
    ClassicsLibrary(const ClassicsLibrary&) = delete;
    ClassicsLibrary& operator=(const ClassicsLibrary&) = delete;

    std::size_t workCount() const noexcept { return m_works.size(); }
    std::size_t sentenceCount() const noexcept { return m_sentences.size(); }
    const ClassicWork& work(std::uint32_t id) const { return m_works.at(id); }
    const ClassicSentence& sentence(std::uint32_t id) const { return m_sentences.at(id); }
    const ClassicWork& workOf(std::uint32_t sentenceId) const { return m_works.at(sentence(sentenceId).work); }
    std::span<const ClassicClause> clauses() const noexcept { return m_clauses; }

    // Ids of the sentences (clauses) that hold the character, ascending, each once; empty for a character no
    // sentence holds and for punctuation.
    std::span<const std::uint32_t> sentencesWith(std::uint16_t code) const noexcept;
    std::span<const std::uint32_t> clausesWith(std::uint16_t code) const noexcept;

    // True when some sentence holds first immediately followed by second.
    bool hasAdjacentPair(std::uint16_t first, std::uint16_t second) const noexcept;
    // True when a sentence of 诗经 or 楚辞 holds the character.
    bool inOldestBooks(std::uint16_t code) const noexcept;

    // Bytes the index holds beyond the table itself: works, sentences, clauses, postings and the pair set.
    std::size_t indexBytes() const noexcept;

private:
    // Postings in compressed rows: the ids of code c are values[offsets[c] .. offsets[c + 1]).
    struct Postings {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint32_t> values;
        std::span<const std::uint32_t> of(std::uint16_t code) const noexcept;
    };
    template <typename Items, typename ForEachCode> static Postings BuildPostings(const Items&, ForEachCode);

    std::vector<ClassicWork> m_works;
    std::vector<ClassicSentence> m_sentences;
    std::vector<ClassicClause> m_clauses;
    Postings m_sentencePostings;
    Postings m_clausePostings;
    std::vector<std::uint32_t> m_adjacentPairs; // first << 16 | second, sorted, each once
    std::vector<bool> m_inOldestBooks;          // by code
};

} // namespace velmora::knowledge
