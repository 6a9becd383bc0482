// How a name character reads to a parent choosing today (elegant, plain, dated or in poor taste; the decade it
// belongs to; whether recent births use it most), which characters say the same thing twice, and the published
// top-ten names of newborns. Reviewed by hand: knowledge/data/char_taste.tsv and top_names.tsv.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::knowledge {

// The reviewed tier of a name character.
enum class TasteTier {
    Elegant, // 雅: bookish and well loved today
    Plain,   // 佳: good and plain
    Dated,   // 旧: a name of the parents' or grandparents' generation
    Poor,    // 俗: a cliché, nickname-like or in poor taste
};

// One of the ten commonest given names of the newborns of a year, as a national name report gives it.
struct TopName {
    int year = 0;
    Sex sex = Sex::Male;
    int rank = 0; // 1 to 10
    GbkView name; // the given name alone
};

class CharacterTaste {
public:
    // taste: `char tier era hot group doubled basis reason`; topNames: `year sex rank name basis`; sources:
    // `id address published gives`, the ids a basis may name. Throws BrokenTableError for a key that is not one
    // character or is listed twice, a tier other than 雅 佳 旧 俗, an era other than 1950s … 2000s, a dated
    // character without an era, a hot mark other than 热, a doubled mark other than 叠, a group longer than four
    // characters, a basis that names an unknown source or is empty beside an era or a hot mark (or set without
    // them), a missing reason (every tier but 佳, and every reviewed mark), and for a top name that is not one to
    // three characters, of a sex other than 男 女, whose ranks of a year and sex do not run 1, 2, 3 … or whose basis
    // is not one published source. The tables' cells must outlive this object.
    CharacterTaste(const EmbeddedTable& taste, const EmbeddedTable& topNames, const EmbeddedTable& sources);

    bool hasRow(GbkView character) const noexcept { return find(character) != nullptr; }
    // Plain for a character without a row.
    TasteTier tier(GbkView character) const noexcept;
    // The first year of the decade the character is dated to (1980 for the 1980s); 0 when it is dated to none.
    int eraDecade(GbkView character) const noexcept;
    // True for a character among the most used of recent births (about 2015–2024): common, so names repeat.
    bool hot(GbkView character) const noexcept;
    // The label of the character's near-synonym group (光 for 光 亮 辉 耀 …); empty when it has none.
    GbkView group(GbkView character) const noexcept;
    // True when both characters stand in one group, so that a given name of both says the same thing twice.
    bool sameGroup(GbkView first, GbkView second) const noexcept;
    // True for the few characters a parent today accepts doubled in a girl's given name (依依 盈盈); boys' names
    // are never doubled.
    bool doubled(GbkView character) const noexcept;
    // Our reason for a tier other than 佳 and for a reviewed mark, in Chinese; empty otherwise.
    GbkView reason(GbkView character) const noexcept;

    // Every published top name, by year, then boys before girls, then rank.
    const std::vector<TopName>& topNames() const noexcept { return m_topNames; }
    // The top names of one year and sex in rank order; empty for a year the table does not hold.
    std::vector<GbkView> topNames(int year, Sex sex) const;

private:
    struct Row {
        TasteTier tier = TasteTier::Plain;
        int eraDecade = 0;
        bool hot = false;
        bool doubled = false;
        std::string_view group;
        std::string_view reason;
    };
    const Row* find(GbkView character) const noexcept;

    std::unordered_map<std::uint16_t, Row> m_rows;
    std::vector<TopName> m_topNames;
};

} // namespace velmora::knowledge
