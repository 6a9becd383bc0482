/*
 * Builds the report's 出处 block as styled lines. SourceBlock puts the heading first, then the
 * drawn-from sentence if there is one, then sentences found by FindSources, each formatted by
 * FormatSource. FormatSource wraps runs of the name's characters in brackets and records their
 * byte spans. SourceBlockLines moves those spans onto each StyledLine.
 */
#include "analysis/SourceBlock.h"

#include "analysis/ReportTexts.h"
#include "analysis/SourceFinder.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/Texts.h"

#include <algorithm>

namespace velmora::analysis {

namespace {

namespace rt = report_text;

constexpr std::size_t kSourcesShown = 3;

} // namespace

SourceLine FormatSource(const SourceMatch& match) {
    GbkText text = rt::kSourceBookOpen + match.book;
    if (!match.title.empty()) {
        text = std::move(text) + rt::kSourceTitleDot + match.title;
    }
    text = std::move(text) + rt::kSourceBookClose + match.author + rt::kSourceAuthorEnd;

    std::vector<MarkedSpan> marks;
    // The sentence is read as two bytes per character, so positions count characters and byte
    // offsets are twice them.
    const std::size_t length = match.text.size() / 2;
    for (std::size_t position = 0; position < length;) {
        // The binary search relies on match.marks being ascending.
        const bool marked = std::binary_search(match.marks.begin(), match.marks.end(), position);
        if (!marked) {
            text += match.text.substr(2 * position, 2);
            ++position;
            continue;
        }
        // Consecutive marked positions share one pair of brackets. For example, marks {2,3} give a
        // single span of 4 bytes.
        std::size_t end = position + 1;
        while (end < length && std::binary_search(match.marks.begin(), match.marks.end(), end)) {
            ++end;
        }
        text += rt::kSourceMarkOpen;
        // A span starts at the byte just after the opening bracket, so it covers only the
        // characters.
        marks.push_back({text.size(), 2 * (end - position)});
        text = std::move(text) + match.text.substr(2 * position, 2 * (end - position)) + rt::kSourceMarkClose;
        position = end;
    }
    text += text::kLineBreak;
    return {{std::move(text), kReportBlue}, std::move(marks)};
}

std::vector<SourceLine> SourceBlock(const knowledge::KnowledgeTables& tables, GbkView given,
                                    const SourceMatch* drawnFrom) {
    std::vector<SourceLine> block;
    block.push_back({{GbkText{rt::kSourceHeading}, kReportMagenta}, {}});
    if (const auto name = NameCharacters::from(given); !name) {
        // 名字含非汉字字符“A”，本段不作分析
        auto message = Utf8ToGbk(name.error().message); // names a letter, a blank or a byte, all of them in GBK
        // If the message cannot be converted, the line holds only the not-analysed text.
        GbkText line = message ? std::move(message).value() : GbkText{};
        block.push_back({{std::move(line) + rt::kSourceNotAnalysed, kReportBlue}, {}});
        return block;
    }
    if (drawnFrom != nullptr) {
        block.push_back(FormatSource(*drawnFrom));
    }
    // One more than shown, in case the sentence drawn from is among them.
    for (const SourceMatch& match : FindSources(tables, given, kSourcesShown + 1)) {
        // The heading counts as one entry, so stopping above kSourcesShown caps the block at three
        // source lines, the drawn-from sentence included.
        if (block.size() > kSourcesShown) {
            break;
        }
        if (drawnFrom == nullptr || match.text != drawnFrom->text) {
            block.push_back(FormatSource(match));
        }
    }
    // A block of size 1 means neither a drawn-from sentence nor any match was added.
    if (block.size() == 1) {
        block.push_back({{GbkText{rt::kSourceNone}, kReportBlue}, {}});
    }
    return block;
}

std::vector<StyledLine> SourceBlockLines(const knowledge::KnowledgeTables& tables, GbkView given,
                                         const SourceMatch* drawnFrom) {
    std::vector<StyledLine> lines;
    for (SourceLine& line : SourceBlock(tables, given, drawnFrom)) {
        line.line.marks = std::move(line.marks);
        lines.push_back(std::move(line.line));
    }
    return lines;
}

} // namespace velmora::analysis
