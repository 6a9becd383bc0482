#include "knowledge/Elements.h"

#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <algorithm>

namespace velmora::knowledge {

namespace {

// The lists in lookup order.
constexpr std::array<GbkView, 5> kListElements{text::kEarth, text::kWood, text::kFire, text::kWater, text::kMetal};

} // namespace

ElementLists::ElementLists(const EmbeddedTable& table) : m_listOfCharacter(1u << 16, std::int8_t{-1}) {
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const auto code = CharacterCode(GbkView{table.cell(row, 0)});
        if (!code) {
            throw BrokenTableError(table, row, "not one Chinese character");
        }
        const GbkView element{table.cell(row, 1)};
        std::size_t list = 0;
        while (list < kListCount && kListElements[list] != element) {
            ++list;
        }
        if (list == kListCount) {
            throw BrokenTableError(table, row, "element must be 土, 木, 火, 水 or 金");
        }
        m_lists[list].append(table.cell(row, 0));
        m_listOfCharacter[*code] = std::max(m_listOfCharacter[*code], static_cast<std::int8_t>(list));
    }
}

GbkView ElementLists::elementOf(GbkView text) const {
    if (const auto code = CharacterCode(text)) {
        const std::int8_t list = m_listOfCharacter[*code];
        return list < 0 ? GbkView{} : kListElements[static_cast<std::size_t>(list)];
    }
    if (text.empty() || text.size() % 2 != 0) {
        return {};
    }
    // A run of several characters: the lists hold two-byte characters only, so a match must start on an even
    // byte; one that spans two neighbouring characters does not count.
    GbkView found;
    for (std::size_t list = 0; list < kListCount; ++list) {
        const std::string& characters = m_lists[list];
        for (std::size_t pos = characters.find(text.bytes()); pos != std::string::npos;
             pos = characters.find(text.bytes(), pos + 1)) {
            if (pos % 2 == 0) {
                found = kListElements[list];
                break;
            }
        }
    }
    return found;
}

GbkView CharacterElement(const KnowledgeTables& tables, GbkView text) {
    return tables.elements().elementOf(text);
}

GbkText NameElementText(const KnowledgeTables& tables, GbkView text) {
    GbkText joined;
    for (const GbkText& character : SplitCharacters(text)) {
        joined += text::kStrokeSeparator;
        joined += CharacterElement(tables, character);
    }
    return joined.empty() ? joined : GbkText{joined.view().substr(1)};
}

} // namespace velmora::knowledge
