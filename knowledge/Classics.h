// The built-in library of classical sentences and its character index, built once at start-up.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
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

// One sentence: two-byte characters only, ending at 。！？ or where its paragraph ends.
struct ClassicSentence {
    std::uint32_t work = 0;
    GbkView text;
    // False for a sentence of bad sense (death, cruelty, disaster, vice, grief …, as the table marks it): it is never
    // offered as the source of a name, and no name is drawn from it.
    bool goodSense = true;
    std::size_t length() const noexcept { return text.size() / 2; } // in characters
    GbkView character(std::size_t position) const noexcept { return text.substr(2 * position, 2); }
    // The character's code as CharacterCode gives it.
    std::uint16_t code(std::size_t position) const noexcept {
        const std::string_view bytes = text.bytes();
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * position]) << 8U |
                                          static_cast<unsigned char>(bytes[2 * position + 1]));
    }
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

// Whether the code is one of the marks that part a sentence's clauses: ，、：。！？；
bool IsClauseMarkCode(std::uint16_t code) noexcept;

class ClassicsLibrary {
public:
    // Reads a `book section title author sentence sense` table in which a row with a book starts a work and the
    // rows after it, with book, section, title and author empty, continue it; sense is `good` or `bad`. Throws
    // BrokenTableError on a row that breaks this, on a sentence holding anything but two-byte characters, and on a
    // sentence longer than a clause position can count. The table's cells must outlive this object.
    explicit ClassicsLibrary(const EmbeddedTable& table);
    ClassicsLibrary(const ClassicsLibrary&) = delete;
    ClassicsLibrary& operator=(const ClassicsLibrary&) = delete;

    std::size_t workCount() const noexcept { return m_works.size(); }
    std::size_t sentenceCount() const noexcept { return m_sentences.size(); }
    const ClassicWork& work(std::uint32_t id) const { return m_works.at(id); }
    const ClassicSentence& sentence(std::uint32_t id) const { return m_sentences.at(id); }
    const ClassicWork& workOf(std::uint32_t sentenceId) const { return m_works.at(sentence(sentenceId).work); }
    std::span<const ClassicClause> clauses() const noexcept { return m_clauses; }

    // Ids of the sentences of good sense (the ones a name's source may be) that hold the character, ascending,
    // each once; empty for a character none holds and for punctuation.
    std::span<const std::uint32_t> sourcesWith(std::uint16_t code) const noexcept;
    // Ids of the clauses (of any sentence) that hold the character, ascending, each once.
    std::span<const std::uint32_t> clausesWith(std::uint16_t code) const noexcept;

    // True when a sentence of good sense of 诗经 or 楚辞 holds the character.
    bool inOldestBooks(std::uint16_t code) const noexcept;

    // Bytes the index holds beyond the table itself: works, sentences, clauses and postings.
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
    Postings m_sourcePostings; // sentences of good sense
    Postings m_clausePostings;
    std::vector<bool> m_inOldestBooks; // by code
};

} // namespace velmora::knowledge
