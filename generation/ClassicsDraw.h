// Drawing given names from the clauses of the classics: the core of the classics run mode.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "generation/NameLibrary.h"
#include "knowledge/Classics.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace velmora::knowledge {
class CharacterFacts;
}

namespace velmora::generation {

// Which characters a name drawn from the classics may take, for one sex: those of the sex's library, and those the
// character facts give as positive, of levels 1 to 3 and not leaning to the other sex; never one the user's lists
// avoid. Each character is judged once and remembered.
class ClassicsCharacters {
public:
    // facts must outlive this object; library is the sex's library (the avoided entries may still be in it).
    ClassicsCharacters(const knowledge::CharacterFacts& facts, const NameLibrary& library, Sex sex, AvoidedSet avoided);

    bool operator()(GbkView character) const;

private:
    const knowledge::CharacterFacts* m_facts;
    std::vector<bool> m_inLibrary; // by character code
    Sex m_sex;
    AvoidedSet m_avoided;
    mutable std::vector<std::int8_t> m_judged; // by character code: -1 not yet judged, 0 no, 1 yes
};

// The names of the library's books, each once, in the table's order.
std::vector<GbkText> ClassicsBooks(const knowledge::ClassicsLibrary& library);

// One name drawn from a clause.
struct ClassicsName {
    std::vector<GbkText> parts; // the given name's characters in order
    std::uint32_t clause = 0;   // index into ClassicsLibrary::clauses()
    // Positions in the clause's sentence (in characters) of the parts drawn from it, ascending; the generation
    // character counts only when it was drawn from the clause, which then is its place there.
    std::vector<std::size_t> positions;
};

// The clauses of the chosen books with their eligible characters, prepared once for a run. Only clauses of sentences
// of good sense are drawn from: the sentence a name is drawn from is shown as its source.
class ClassicsDraw {
public:
    // books: the books to draw from (names as the table writes them); empty for all. eligible: whether a character
    // may be drawn, asked once for each character of the chosen books. fixedChar: the generation character, when
    // the run has one; then only clauses that hold it are drawn. Fails with a message when no clause of good sense
    // of the chosen books holds the generation character, or none has a character that may be drawn.
    static Result<ClassicsDraw> Make(const knowledge::ClassicsLibrary& library, const std::vector<GbkText>& books,
                                     const std::function<bool(GbkView)>& eligible,
                                     const std::optional<GbkText>& fixedChar);

    // A name of length 1, 2 or 3. A clause is drawn uniformly among those that can give the name (as drawing
    // again after a clause with too few eligible characters would give), then uniformly a set of its eligible
    // characters of the length needed, kept in the clause's order. With a generation character every clause drawn
    // holds it; for lengths 2 and 3 it stands at fixedPlace (0-based, clamped below length) and the others come
    // from the clause, for length 1 (which never uses it) the name is one character of the clause. None when no
    // clause can give a name of this length.
    std::optional<ClassicsName> draw(int length, int fixedPlace, std::mt19937_64& engine) const;

    // Calls visit for every name draw can give with these arguments, clause by clause; a name that several
    // clauses can give comes once for each.
    void forEachName(int length, int fixedPlace, const std::function<void(const ClassicsName&)>& visit) const;

private:
    struct Pooled {
        std::uint32_t clause = 0;
        std::vector<std::size_t> eligible; // positions in the sentence, ascending
    };
    ClassicsDraw(const knowledge::ClassicsLibrary& library, std::vector<Pooled> pooled,
                 std::optional<GbkText> fixedChar);

    const knowledge::ClassicsLibrary* m_library;
    std::vector<Pooled> m_pooled;                 // every clause of the chosen books with an eligible character
    std::vector<std::vector<std::size_t>> m_with; // [k]: indexes of m_pooled with at least k eligible characters
    std::optional<GbkText> m_fixedChar;
};

} // namespace velmora::generation
