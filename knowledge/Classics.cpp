/*
 * Loads the classics table into works, sentences and clauses, and builds indexes over them keyed
 * by character code. Each row holds one sentence. A row with a book opens a new work, and the
 * book-less rows after it continue that work. Once every row is checked, sentences are cut into
 * clauses at clause marks, and the codes of good-sense sentences of the oldest books are flagged.
 * BuildPostings then turns sentences (good sense only) and clauses (all of them) into per-code
 * lists of ids. Lookups take a span of those lists, which is empty for a code that is not indexed.
 */
#include "knowledge/Classics.h"

#include "knowledge/Strokes.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace velmora::knowledge {

namespace {

enum Column : std::size_t { kBook, kSection, kTitle, kAuthor, kSentence, kSense, kColumnCount };

constexpr std::size_t kCodeCount = std::size_t{1} << 16U;

// True when book is one of the blank-separated names of list.
bool Lists(GbkView list, std::string_view book) {
    // Splits at single spaces. For example, book "X" is found in "W X" but not in "WX".
    std::string_view rest = list.bytes();
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (rest.substr(0, blank) == book) {
            return true;
        }
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    }
    return false;
}

// Joins the two bytes at the character position high byte first. The position must be below the
// text's character count.
std::uint16_t CodeAt(GbkView text, std::size_t position) noexcept {
    const std::string_view bytes = text.bytes();
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * position]) << 8U |
                                      static_cast<unsigned char>(bytes[2 * position + 1]));
}

} // namespace

bool IsClauseMarkCode(std::uint16_t code) noexcept {
    static constexpr std::uint16_t kMarks[] = {0xA3AC, 0xA1A2, 0xA3BA, 0xA1A3,
                                               0xA3A1, 0xA3BF, 0xA3BB}; // ，、：。！？；
    return std::find(std::begin(kMarks), std::end(kMarks), code) != std::end(kMarks);
}

template <typename Items, typename ForEachCode>
ClassicsLibrary::Postings ClassicsLibrary::BuildPostings(const Items& items, ForEachCode forEachCode) {
    // Two passes: count each code once per item, then fill; items are visited in id order, so lists come sorted.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    // lastItem records the last id that counted each code, so a code that repeats within one item
    // is posted once.
    std::vector<std::uint32_t> lastItem(kCodeCount, kNone);
    Postings postings;
    postings.offsets.assign(kCodeCount + 1, 0);
    for (std::uint32_t id = 0; id < items.size(); ++id) {
        forEachCode(items[id], [&](std::uint16_t code) {
            if (lastItem[code] != id) {
                lastItem[code] = id;
                // Counts go into slot code + 1, so that the prefix sum below turns them into start
                // offsets.
                ++postings.offsets[code + std::size_t{1}];
            }
        });
    }
    for (std::size_t code = 0; code < kCodeCount; ++code) {
        postings.offsets[code + 1] += postings.offsets[code];
    }
    // For items {A B A} and {B}, A has one posting and B has two. After the fill, A lists [0] and
    // B lists [0, 1].
    postings.values.resize(postings.offsets.back());
    // next holds each code's write position, starting at that code's offset.
    std::vector<std::uint32_t> next(postings.offsets.begin(), postings.offsets.end() - 1);
    std::fill(lastItem.begin(), lastItem.end(), kNone);
    for (std::uint32_t id = 0; id < items.size(); ++id) {
        forEachCode(items[id], [&](std::uint16_t code) {
            if (lastItem[code] != id) {
                lastItem[code] = id;
                postings.values[next[code]++] = id;
            }
        });
    }
    return postings;
}

std::span<const std::uint32_t> ClassicsLibrary::Postings::of(std::uint16_t code) const noexcept {
    return std::span<const std::uint32_t>(values).subspan(offsets[code],
                                                          offsets[code + std::size_t{1}] - offsets[code]);
}

// The flags cover all 65536 codes, so inOldestBooks can index any code.
ClassicsLibrary::ClassicsLibrary(const EmbeddedTable& table) : m_inOldestBooks(kCodeCount, false) {
    if (table.columnCount != kColumnCount) {
        throw BrokenTableError(table, 0, "the classics table has six columns");
    }
    m_sentences.reserve(table.rowCount());
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const std::string_view book = table.cell(row, kBook);
        // A row with a book opens a new work, and every later sentence belongs to the last work
        // opened.
        if (!book.empty()) {
            m_works.push_back({GbkView{book}, GbkView{table.cell(row, kSection)}, GbkView{table.cell(row, kTitle)},
                               GbkView{table.cell(row, kAuthor)}, Lists(text::kClassicsWellKnownBooks, book),
                               Lists(text::kClassicsOldestBooks, book)});
        } else if (m_works.empty() || !table.cell(row, kSection).empty() || !table.cell(row, kTitle).empty() ||
                   !table.cell(row, kAuthor).empty()) {
            throw BrokenTableError(table, row, "a row without a book continues a work and holds only a sentence");
        }
        const GbkView text{table.cell(row, kSentence)};
        // The count is capped because clause starts and lengths are stored in 16 bits.
        if (text.empty() || text.size() % 2 != 0 || text.size() / 2 > std::numeric_limits<std::uint16_t>::max()) {
            throw BrokenTableError(table, row, "a sentence is one to 65535 two-byte characters");
        }
        const std::string_view sense = table.cell(row, kSense);
        if (sense != "good" && sense != "bad") {
            throw BrokenTableError(table, row, "a sentence's sense is good or bad");
        }
        const ClassicSentence sentence{static_cast<std::uint32_t>(m_works.size() - 1), text, sense == "good"};
        for (std::size_t i = 0; i < sentence.length(); ++i) {
            // Every character must give a CharacterCode, so CodeAt below reads whole two-byte
            // characters.
            if (!CharacterCode(sentence.character(i))) {
                throw BrokenTableError(table, row, "a sentence holds a character that is not two bytes");
            }
        }
        m_sentences.push_back(sentence);
    }

    // Clauses and the characters of the oldest books.
    for (std::uint32_t id = 0; id < m_sentences.size(); ++id) {
        const ClassicSentence& sentence = m_sentences[id];
        std::size_t start = 0;
        // The loop runs one past the end, so the last clause closes without a mark. Empty clauses
        // between adjacent marks are skipped. "AB，C。" gives clauses (0, 2) and (3, 1), and nothing
        // at the end.
        for (std::size_t i = 0; i <= sentence.length(); ++i) {
            if (i == sentence.length() || IsClauseMarkCode(CodeAt(sentence.text, i))) {
                if (i > start) {
                    m_clauses.push_back({id, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(i - start)});
                }
                start = i + 1;
            }
        }
        // Only good-sense sentences of works flagged oldest mark their codes.
        if (sentence.goodSense && m_works[sentence.work].oldest) {
            for (std::size_t i = 0; i < sentence.length(); ++i) {
                if (const std::uint16_t code = CodeAt(sentence.text, i); IsIndexedCode(code)) {
                    m_inOldestBooks[code] = true;
                }
            }
        }
    }

    // Bad-sense sentences post nothing here, so sourcesWith lists only good-sense ids.
    m_sourcePostings = BuildPostings(m_sentences, [](const ClassicSentence& sentence, auto&& visit) {
        for (std::size_t i = 0; sentence.goodSense && i < sentence.length(); ++i) {
            if (const std::uint16_t code = CodeAt(sentence.text, i); IsIndexedCode(code)) {
                visit(code);
            }
        }
    });
    // Clauses of every sentence are posted, including those of bad sense.
    m_clausePostings = BuildPostings(m_clauses, [this](const ClassicClause& clause, auto&& visit) {
        const GbkView text = m_sentences[clause.sentence].text;
        for (std::size_t i = clause.first; i < std::size_t{clause.first} + clause.length; ++i) {
            if (const std::uint16_t code = CodeAt(text, i); IsIndexedCode(code)) {
                visit(code);
            }
        }
    });
}

std::span<const std::uint32_t> ClassicsLibrary::sourcesWith(std::uint16_t code) const noexcept {
    return IsIndexedCode(code) ? m_sourcePostings.of(code) : std::span<const std::uint32_t>{};
}

std::span<const std::uint32_t> ClassicsLibrary::clausesWith(std::uint16_t code) const noexcept {
    return IsIndexedCode(code) ? m_clausePostings.of(code) : std::span<const std::uint32_t>{};
}

bool ClassicsLibrary::inOldestBooks(std::uint16_t code) const noexcept {
    // The flags need no code check, because their 65536 entries cover every uint16.
    return m_inOldestBooks[code];
}

std::size_t ClassicsLibrary::indexBytes() const noexcept {
    const auto bytes = [](const auto& vector) { return vector.capacity() * sizeof(vector[0]); };
    // vector<bool> packs its flags as bits, so capacity / 8 gives an approximate byte count.
    return bytes(m_works) + bytes(m_sentences) + bytes(m_clauses) + bytes(m_sourcePostings.offsets) +
           bytes(m_sourcePostings.values) + bytes(m_clausePostings.offsets) + bytes(m_clausePostings.values) +
           m_inOldestBooks.capacity() / 8;
}

} // namespace velmora::knowledge
