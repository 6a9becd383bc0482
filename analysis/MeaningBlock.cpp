/*
 * Builds the report's 字义 lines from the character-facts table. MeaningBlockLines splits the given
 * name into characters and, for each one, writes a meaning line and a facts line. The small
 * pickers supply the level, sentiment and lean texts, and SharePercent formats both sex shares.
 * Red warning lines follow the two lines of the character they concern.
 */
#include "analysis/MeaningBlock.h"

#include "analysis/MeaningTexts.h"
#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"
#include "knowledge/Texts.h"

#include <cmath>
#include <cstdio>

namespace velmora::analysis {

namespace mt = meaning_text;

namespace {

// Levels 1 to 3 each have their own text. Any other level, 0 included, takes the level-0 text.
GbkView LevelText(int level) {
    switch (level) {
    case 1:
        return mt::kLevel1;
    case 2:
        return mt::kLevel2;
    case 3:
        return mt::kLevel3;
    default:
        return mt::kLevel0;
    }
}

// A value outside the named sentiments also gets the neutral text, and LeanText below does the
// same for sex lean.
GbkView SentimentText(knowledge::Sentiment sentiment) {
    switch (sentiment) {
    case knowledge::Sentiment::Positive:
        return mt::kPositive;
    case knowledge::Sentiment::Negative:
        return mt::kNegative;
    case knowledge::Sentiment::Neutral:
        break;
    }
    return mt::kNeutral;
}

GbkView LeanText(knowledge::SexLean lean) {
    switch (lean) {
    case knowledge::SexLean::Male:
        return mt::kLeanMale;
    case knowledge::SexLean::Female:
        return mt::kLeanFemale;
    case knowledge::SexLean::Neutral:
        break;
    }
    return mt::kLeanNeutral;
}

} // namespace

GbkText SharePercent(double share) {
    // Written as a negated comparison so that NaN and negative shares print "0" as well as a share
    // of zero.
    if (!(share > 0.0)) {
        return GbkText{"0"} + mt::kPercent;
    }
    char buffer[32];
    // Rounds at the hundred-thousandth of the share: 0.0203856 → 2038.56 → 2039 → 2.039.
    std::snprintf(buffer, sizeof buffer, "%.3f", std::round(share * 100000.0) / 1000.0);
    return GbkText{std::string(buffer)} + mt::kPercent;
}

std::vector<StyledLine> MeaningBlockLines(const knowledge::KnowledgeTables& tables, GbkView givenName) {
    const knowledge::CharacterFacts& facts = tables.facts();
    const GbkView end = text::kLineBreak;
    std::vector<StyledLine> lines;
    lines.push_back({GbkText{mt::kMeaningHeading}, kReportMagenta});
    const auto given = NameCharacters::from(givenName);
    // When the given name cannot be split, the block is the heading plus the not-analysed line for
    // that name, with an empty surname passed.
    if (!given) {
        lines.push_back(*NotAnalysedLine(GbkView{}, givenName));
        return lines;
    }
    for (const GbkView character : *given) {
        const GbkView meaning = facts.meaning(character);
        lines.push_back({GbkText{character} + mt::kReadingOpen + facts.nameReading(character) + mt::kReadingClose +
                             (meaning.empty() ? mt::kNoMeaning : meaning) + end,
                         kReportBlue});
        const int level = facts.level(character);
        const knowledge::Sentiment sentiment = facts.sentiment(character);
        lines.push_back({mt::kLevelLabel + LevelText(level) + mt::kSentimentLabel + SentimentText(sentiment) +
                             mt::kShareLabel + SharePercent(facts.maleShare(character)) + mt::kShareFemale +
                             SharePercent(facts.femaleShare(character)) + mt::kLeanLabel +
                             LeanText(facts.sexLean(character)) + end,
                         kReportBlue});
        // A character can get both warnings, and the outside-table warning comes first.
        if (level == 0) {
            lines.push_back({GbkText{mt::kOutsideWarning}, kReportRed});
        }
        if (sentiment == knowledge::Sentiment::Negative) {
            lines.push_back({GbkText{mt::kNegativeWarning}, kReportRed});
        }
    }
    return lines;
}

} // namespace velmora::analysis
