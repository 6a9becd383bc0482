/*
 * Draws given names from clauses of the classics. ClassicsCharacters decides, with a per-code
 * cache, which characters a clause may give. Make uses such a test to pool the clauses of the
 * chosen books, and the constructor indexes the pool by how many eligible characters each clause
 * has. draw picks a random clause and a random set of its eligible positions, while forEachName
 * visits every such set of every pooled clause; both insert the generation character, when there
 * is one and the name is longer than one character, at the clamped place.
 */
#include "generation/ClassicsDraw.h"

#include "facilities/MessageFormat.h"
#include "facilities/TextCodec.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <string>

namespace velmora::generation {

namespace {

// The longest given name drawn; m_with has one list for each count from 0 to this.
constexpr std::size_t kLongest = 3;

bool Chosen(const std::vector<GbkText>& books, GbkView book) {
    // An empty choice of books means every book.
    return books.empty() || std::find(books.begin(), books.end(), GbkText{book}) != books.end();
}

// Tables indexed by CharacterCode's result hold this many slots, so that result must be below
// 65536.
constexpr std::size_t kCodes = 1U << 16U;

} // namespace

ClassicsCharacters::ClassicsCharacters(const knowledge::CharacterFacts& facts, const NameLibrary& library, Sex sex,
                                       AvoidedSet avoided)
    : m_facts(&facts), m_inLibrary(kCodes, false), m_sex(sex), m_avoided(std::move(avoided)), m_judged(kCodes, -1) {
    // Entries without a code are skipped, and so are never marked as library characters.
    for (const GbkText& entry : library) {
        if (const auto code = knowledge::CharacterCode(entry)) {
            m_inLibrary[*code] = true;
        }
    }
}

bool ClassicsCharacters::operator()(GbkView character) const {
    const auto code = knowledge::CharacterCode(character);
    if (!code) {
        return false;
    }
    // m_judged caches each verdict: -1 not yet judged, 0 no, 1 yes; the first query for a code
    // fixes its answer for the object's life.
    std::int8_t& judged = m_judged[*code];
    if (judged < 0) {
        const knowledge::SexLean otherSex = m_sex == Sex::Male ? knowledge::SexLean::Female : knowledge::SexLean::Male;
        const int level = m_facts->level(character);
        // A library character fits outright; another must be positive in sentiment, of level 1 to
        // 3 and not lean to the other sex. Either way an avoided character is refused.
        const bool fits = m_inLibrary[*code] || (m_facts->sentiment(character) == knowledge::Sentiment::Positive &&
                                                 level >= 1 && level <= 3 && m_facts->sexLean(character) != otherSex);
        judged = fits && !m_avoided.avoids(character) ? 1 : 0;
    }
    return judged == 1;
}

std::vector<GbkText> ClassicsBooks(const knowledge::ClassicsLibrary& library) {
    std::vector<GbkText> books;
    // Book names appear once each, in the order of their first work.
    for (std::uint32_t id = 0; id < library.workCount(); ++id) {
        const GbkText book{library.work(id).book};
        if (std::find(books.begin(), books.end(), book) == books.end()) {
            books.push_back(book);
        }
    }
    return books;
}

ClassicsDraw::ClassicsDraw(const knowledge::ClassicsLibrary& library, std::vector<Pooled> pooled,
                           std::optional<GbkText> fixedChar)
    : m_library(&library), m_pooled(std::move(pooled)), m_with(kLongest + 1), m_fixedChar(std::move(fixedChar)) {
    // Clause i goes into m_with[k] for every k up to its eligible count, capped at kLongest: a
    // clause with two eligible positions is listed under 0, 1 and 2, so m_with[n] holds exactly
    // the clauses that can supply n characters.
    for (std::size_t i = 0; i < m_pooled.size(); ++i) {
        for (std::size_t k = 0; k <= std::min(kLongest, m_pooled[i].eligible.size()); ++k) {
            m_with[k].push_back(i);
        }
    }
}

Result<ClassicsDraw> ClassicsDraw::Make(const knowledge::ClassicsLibrary& library, const std::vector<GbkText>& books,
                                        const std::function<bool(GbkView)>& eligible,
                                        const std::optional<GbkText>& fixedChar) {
    std::vector<Pooled> pooled;
    const auto clauses = library.clauses();
    bool fixedFound = false;
    for (std::uint32_t c = 0; c < clauses.size(); ++c) {
        const knowledge::ClassicClause& clause = clauses[c];
        const knowledge::ClassicSentence& sentence = library.sentence(clause.sentence);
        if (!sentence.goodSense || !Chosen(books, library.workOf(clause.sentence).book)) {
            continue;
        }
        Pooled entry{c, {}};
        // Without a generation character every clause counts as holding it; with one, the clause
        // must contain it.
        bool holdsFixed = !fixedChar;
        for (std::size_t i = clause.first; i < std::size_t{clause.first} + clause.length; ++i) {
            const GbkView character = sentence.character(i);
            // Occurrences of the generation character are never eligible positions, so a name does
            // not take it a second time from the clause.
            if (fixedChar && character == fixedChar->view()) {
                holdsFixed = true;
            } else if (eligible(character)) {
                entry.eligible.push_back(i);
            }
        }
        fixedFound = fixedFound || (fixedChar && holdsFixed);
        // With a generation character a clause holding it is kept even with no eligible position;
        // without one a clause needs at least one.
        if (holdsFixed && (fixedChar || !entry.eligible.empty())) {
            pooled.push_back(std::move(entry));
        }
    }
    // A generation character found in no chosen clause is reported before the empty-pool error.
    if (fixedChar && !fixedFound) {
        return Error{FillMessage(message::kClassicsNoFixedChar, {GbkToUtf8(*fixedChar)}), ErrorKind::Input};
    }
    if (pooled.empty()) {
        return Error{std::string(message::kClassicsNothingToDraw), ErrorKind::Input};
    }
    return ClassicsDraw(library, std::move(pooled), fixedChar);
}

std::optional<ClassicsName> ClassicsDraw::draw(int length, int fixedPlace, std::mt19937_64& engine) const {
    if (length < 1 || length > static_cast<int>(kLongest)) {
        return std::nullopt;
    }
    const bool withFixed = m_fixedChar && length > 1;
    // The generation character takes one place, so for length 3 with it only two characters come
    // from the clause; for length 1 it is left out.
    const std::size_t fromClause = static_cast<std::size_t>(length) - (withFixed ? 1 : 0);
    // Every clause in this list has at least fromClause eligible positions, which the selection
    // below relies on.
    const std::vector<std::size_t>& pool = m_with[fromClause];
    if (pool.empty()) {
        return std::nullopt;
    }
    const Pooled& entry = m_pooled[pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(engine)]];
    // A uniform set of fromClause eligible positions, in the clause's order (selection sampling).
    ClassicsName name;
    name.clause = entry.clause;
    std::size_t needed = fromClause;
    for (std::size_t i = 0; i < entry.eligible.size() && needed > 0; ++i) {
        const std::size_t left = entry.eligible.size() - i;
        // Each position is kept with probability needed / left, which reaches 1 once left equals
        // needed, so exactly fromClause positions are taken, ascending: with 4 eligible and 2
        // needed the first is taken with chance 2/4.
        if (std::uniform_int_distribution<std::size_t>(0, left - 1)(engine) < needed) {
            name.positions.push_back(entry.eligible[i]);
            --needed;
        }
    }
    const knowledge::ClassicSentence& sentence = m_library->sentence(m_library->clauses()[entry.clause].sentence);
    for (const std::size_t position : name.positions) {
        name.parts.emplace_back(sentence.character(position));
    }
    if (withFixed) {
        // An out-of-range place is clamped: fixedPlace 5 with length 3 inserts at 2, the end of
        // the two clause characters.
        const auto place = static_cast<std::size_t>(std::clamp(fixedPlace, 0, length - 1));
        name.parts.insert(name.parts.begin() + static_cast<std::ptrdiff_t>(place), *m_fixedChar);
    }
    return name;
}

void ClassicsDraw::forEachName(int length, int fixedPlace,
                               const std::function<void(const ClassicsName&)>& visit) const {
    if (length < 1 || length > static_cast<int>(kLongest)) {
        return;
    }
    const bool withFixed = m_fixedChar && length > 1;
    const std::size_t fromClause = static_cast<std::size_t>(length) - (withFixed ? 1 : 0);
    const auto place = static_cast<std::size_t>(std::clamp(fixedPlace, 0, length - 1));
    // name is reused for every visit, so visit must copy whatever it keeps.
    ClassicsName name;
    std::vector<std::size_t> chosen(fromClause);
    for (const std::size_t index : m_with[fromClause]) {
        const Pooled& entry = m_pooled[index];
        const knowledge::ClassicSentence& sentence = m_library->sentence(m_library->clauses()[entry.clause].sentence);
        name.clause = entry.clause;
        // Every set of fromClause eligible positions in ascending order, as chosen[] indexes into entry.eligible.
        for (std::size_t k = 0; k < fromClause; ++k) {
            chosen[k] = k;
        }
        for (;;) {
            name.positions.clear();
            name.parts.clear();
            for (const std::size_t k : chosen) {
                name.positions.push_back(entry.eligible[k]);
                name.parts.emplace_back(sentence.character(entry.eligible[k]));
            }
            if (withFixed) {
                name.parts.insert(name.parts.begin() + static_cast<std::ptrdiff_t>(place), *m_fixedChar);
            }
            visit(name);
            // Finds the rightmost index that can still grow, raises it and packs later ones behind
            // it; with 4 eligible and 2 taken the order is 0-1, 0-2, 0-3, 1-2, 1-3, 2-3, and k
            // reaching 0 ends the clause.
            std::size_t k = fromClause;
            while (k > 0 && chosen[k - 1] == entry.eligible.size() - fromClause + (k - 1)) {
                --k;
            }
            if (k == 0) {
                break;
            }
            ++chosen[k - 1];
            for (std::size_t later = k; later < fromClause; ++later) {
                chosen[later] = chosen[later - 1] + 1;
            }
        }
    }
}

} // namespace velmora::generation
