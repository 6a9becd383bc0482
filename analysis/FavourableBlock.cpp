#include "analysis/FavourableBlock.h"

#include "analysis/FavourableTexts.h"
#include "knowledge/Texts.h"

namespace velmora::analysis {

namespace {

namespace ft = favourable_text;

GbkText NameList(const ElementList& list) {
    if (list.empty()) {
        return GbkText{ft::kNone};
    }
    GbkText line;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            line += ft::kListSeparator;
        }
        line += ElementName(list[i]);
    }
    return line;
}

} // namespace

GbkText StrengthBar(int percentage) {
    GbkText bar;
    for (int blocks = (percentage + 2) / 5; blocks > 0; --blocks) {
        bar += ft::kBar;
    }
    return bar;
}

std::vector<StyledLine> FavourableBlockLines(const FavourableElements& elements, GbkView firstMissing) {
    const GbkView end = text::kLineBreak;
    std::vector<StyledLine> lines;
    lines.reserve(12);
    lines.push_back({GbkText{ft::kHeading}, kReportMagenta});
    for (const Element element : kDisplayElementOrder) {
        GbkText line = ElementName(element) + text::kBlank;
        line += StrengthBar(elements.percentages[ElementIndex(element)]);
        line += text::kBlank;
        line += FromInteger(elements.percentages[ElementIndex(element)]);
        if (element == elements.dayMasterElement) {
            line += ft::kDayMasterMark;
        }
        line += end;
        lines.push_back({std::move(line), ElementColour(element)});
    }
    const auto blue = [&](GbkText line) {
        line += end;
        lines.push_back({std::move(line), kReportBlue});
    };
    blue(ft::kDayMasterLabel + elements.dayMaster + ElementName(elements.dayMasterElement) + ft::kComma +
         DayMasterStrengthName(elements.dayMasterStrength));
    const GbkText& dayMasterReason = elements.reason(FavourableStep::DayMaster);
    if (elements.userSpecified) {
        blue(ft::kFavourableUserLabel + NameList(elements.favourable));
        blue(ft::kReasonLabel + dayMasterReason + elements.reason(FavourableStep::UserNamed));
    } else {
        blue(ft::kFavourableMethodLabel + NameList(elements.favourable));
        blue(ft::kUnfavourableMethodLabel + NameList(elements.unfavourable));
        blue(ft::kReasonLabel + dayMasterReason + elements.reason(FavourableStep::Lists));
        blue(ft::kClimateLabel + elements.reason(FavourableStep::Climate));
    }
    const GbkView first = elements.favourable.empty() ? GbkView{} : ElementName(elements.favourable.front());
    if (first != TrimBlanks(firstMissing).view()) {
        blue(GbkText{elements.userSpecified ? ft::kNoteUser : ft::kNoteMethod});
    }
    blue(GbkText{ft::kCaveat});
    return lines;
}

} // namespace velmora::analysis
