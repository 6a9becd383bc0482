// Ranked search: every name the library can form, in one complete order, best first, filtered while walking it.
#pragma once

#include "analysis/ScoreParts.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "generation/ClassicsDraw.h"
#include "generation/NameLibrary.h"
#include "generation/RankTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// The share by which a character orders names for sex: its share of that sex's given-name characters, or, for a
// character the name corpus lacks, the smallest share the corpus has.
double RankShare(const knowledge::KnowledgeTables& tables, Sex sex, GbkView character);

// The best top names that pass filters, in the order inputs.order names. The quality order is RankByQuality's
// (generation/QualityOrder.h). The score order: score (as ScoreCandidate gives it, the generation-character
// option on exactly when inputs.fixedChar is set), highest first; then the product of the characters' RankShare
// (first character first), largest first; then the given name's characters in code order. A library character
// can stand in several places of one name. Characters are grouped by what the score reads of them (numerology
// strokes and whether they have the first missing element), each combination of groups is scored once, and names
// within a score are merged from per-place lists sorted by share.
RankOutcome RankNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters,
                      std::size_t top);

// The same orders and filters over the names the classics draw can give (ClassicsDraw::forEachName with the
// length and the place of the generation character), each name once; inputs.library is not read. The draw must
// have been made with inputs.fixedChar.
RankOutcome RankClassicsNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                              const ClassicsDraw& draw, const RankFilters& filters, std::size_t top);

// What a search starts from, as typed.
struct RankRequest {
    GbkText surname;
    Sex sex = Sex::Male;
    BirthFields birth;
    int length = 2;
    std::optional<GbkText> fixedChar;
    GbkText position;
    std::vector<std::filesystem::path> libraryFolders; // searched in order for zm.fne / zw.fne
    Avoidance avoidance;                               // characters and sounds left out of the library
    RankOrder order = RankOrder::Quality;
    std::vector<GbkText> favoured; // the user's favoured characters, which 推荐度 counts the best in meaning
    bool allowDoubled = false;     // 允许叠字: a girl's name of one reviewed character twice may be offered
    // Favourable elements the user names instead of the method's; none: the method's.
    std::optional<analysis::ElementList> favourableElements;
};

// Checks a request and loads its library as a generation run does: a generation character of one Chinese
// character (message::kEnterFixedChar, message::kFixedCharOneCharacter), a surname of one or two Chinese characters
// (ParseSurname), a birth moment the calendar covers, the library of the sex (its own messages) less the avoided
// characters and sounds (message::kAvoidedEverything). The quality context is the chart's (ChartQualityContext) with
// the request's favoured characters and 允许叠字.
Result<RankInputs> PrepareRank(const knowledge::KnowledgeTables& tables, const RankRequest& request);

} // namespace velmora::generation
