#include "analysis/StarSign.h"

#include "analysis/ReportTexts.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

namespace velmora::analysis {

GbkText StarSignText(const knowledge::KnowledgeTables& tables, int month, int day) {
    const knowledge::StarSign* sign = tables.starSigns().find(month, day);
    return FromInteger(month) + report_text::kStarMonth + FromInteger(day) + report_text::kStarDay + text::kLineBreak +
           (sign ? sign->name : GbkView{}) + text::kLineBreak + (sign ? sign->description : GbkView{});
}

} // namespace velmora::analysis
