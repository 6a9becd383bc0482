/*
 * Writes the texts a listed row shows from its full name and score, and picks the given name a
 * double-click evaluates.
 */
#include "generation/ListedRow.h"

#include "generation/LibraryTexts.h"

#include <algorithm>
#include <vector>

namespace velmora::generation {

GbkText ResultRowText(GbkView fullName, int score) {
    return fullName + text::kRowOpen + FromInteger(score) + text::kScoreUnit + text::kRowClose;
}

GbkText EvaluatedGivenName(const ListedRow& row, int lengthSetting) {
    const std::vector<GbkText> characters = SplitCharacters(row.fullName);
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(lengthSetting, 1, 3));
    // The given name is taken from the end of the full name: 林小明 with setting 2 gives 小明, and
    // setting 3 on a two-character name gives both.
    const std::size_t first = characters.size() > wanted ? characters.size() - wanted : 0;
    GbkText given;
    for (std::size_t i = first; i < characters.size(); ++i) {
        given += characters[i];
    }
    return given;
}

GbkText ListedScoreText(const ListedRow& row) {
    return FromInteger(row.score) + text::kScoreUnit;
}

} // namespace velmora::generation
