// The five elements (金 木 水 火 土) of characters, from the five built-in element lists.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::knowledge {

class KnowledgeTables;

// The five lists in the order the lookup tests them: 土, 木, 火, 水, 金. A character stands in one list, except a
// few (文 章 自) that stand in two and are settled by that order: the last list holding a text wins.
class ElementLists {
public:
    // Builds the lists from a `char element source` table whose rows are in list order. Throws BrokenTableError
    // for an element that is none of the five.
    explicit ElementLists(const EmbeddedTable& table);

    // The element of the last list that holds text as a run of whole characters; empty when none does.
    GbkView elementOf(GbkView text) const;

private:
    static constexpr std::size_t kListCount = 5;
    std::array<std::string, kListCount> m_lists; // each a run of two-byte characters
    std::vector<std::int8_t> m_listOfCharacter;  // by character code: index of the winning list, −1 for none
};

// The element of a text: one of 金 木 水 火 土, or the empty text when no list holds it. A text of several
// characters is found only where exactly those characters stand side by side in a list. Single-byte
// characters (letters, digits, "*", CR, LF) have no element.
GbkView CharacterElement(const KnowledgeTables& tables, GbkView text);

// CharacterElement of each character of text, joined by "-" (a character without an element leaves its place
// empty, so "-" can lead, trail or double); empty for a text without characters.
GbkText NameElementText(const KnowledgeTables& tables, GbkView text);

} // namespace velmora::knowledge
