// A row of the result and candidate lists: the name it lists, its score, and the text the lists show for it.
// The row's text is written here and a double-clicked row is read back here, from the row's data.
#pragma once

#include "analysis/SourceFinder.h"
#include "facilities/GbkText.h"

#include <optional>

namespace velmora::generation {

struct ListedRow {
    GbkText fullName;  // surname followed by the given name, as formed
    GbkText givenName; // the given name as formed (the generation character in its place)
    int score = 0;     // the candidate's score, at most 100
    // For a name drawn from the classics: the clause's sentence with its book, title and author, the name's
    // characters marked in it. The texts are the classics table's own and live as long as the knowledge tables.
    std::optional<analysis::SourceMatch> source = std::nullopt;
};

// The text of a row: full name + "[" + score + "分]", such as 林小明[92分].
GbkText ResultRowText(GbkView fullName, int score);
inline GbkText RowText(const ListedRow& row) {
    return ResultRowText(row.fullName, row.score);
}

// The given name that a double-click on the row evaluates: the last lengthSetting characters (1 to 3; other
// settings are taken as the nearest of them) of the listed full name, all of it when it is shorter.
GbkText EvaluatedGivenName(const ListedRow& row, int lengthSetting);

// The row's score as the report shows a listed score: score + "分", such as 92分.
GbkText ListedScoreText(const ListedRow& row);

} // namespace velmora::generation
