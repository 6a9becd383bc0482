/*
 * Writes the report's sound block. SoundBlockLines splits the surname and the given name into
 * characters and runs CheckSound with NameSoundOptions for the sex. It then emits the heading,
 * pinyin line, tone line, verdict and one line per reason, each formatted by SoundReasonText. Blue
 * marks a good verdict or a note; red marks anything more severe.
 */
#include "analysis/SoundBlock.h"

#include "analysis/SoundCheck.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/SoundTexts.h"

namespace velmora::analysis {

namespace st = sound_text;

namespace {

// The n-th (1-based) of the comma-separated tone names 一声 … 轻声.
GbkView ToneName(int tone) {
    // The loop skips tone - 1 commas, so tone 3 drops the first two names and keeps the text up to
    // the next comma. A tone past the list's end leaves an empty view.
    std::string_view names = st::kToneNames.bytes();
    for (int index = 1; index < tone && !names.empty(); ++index) {
        const std::size_t comma = names.find(',');
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return GbkView{names.substr(0, names.find(','))};
}

} // namespace

GbkText SoundReasonText(const SoundReason& reason) {
    GbkText text{st::kReasonBullet};
    // A note uses the block's own note word rather than SoundSeverityText.
    text += reason.severity == SoundSeverity::Note ? st::kNote : SoundSeverityText(reason.severity);
    text += GbkView{" "};
    switch (reason.kind) {
    case SoundReasonKind::Homophone:
        text += reason.syllables;
        text += GbkView{" "};
        text += st::kSoundsLike;
        text += reason.word;
        text += st::kSoundsLikeEnd;
        text += st::kMeaningOpen;
        text += reason.meaning;
        text += st::kMeaningClose;
        break;
    case SoundReasonKind::Polyphone: {
        text += reason.meaning;
        text += st::kPolyphoneReadings;
        // Blank-separated readings are rejoined with the block's separator, so "lè yuè" becomes
        // lè, separator, yuè, with no separator before the first.
        std::string_view readings = reason.syllables.bytes(); // blank-separated
        for (bool first = true; !readings.empty(); first = false) {
            const std::size_t blank = readings.find(' ');
            text += first ? GbkView{} : st::kReadingSeparator;
            text += GbkView{readings.substr(0, blank)};
            readings = blank == std::string_view::npos ? std::string_view{} : readings.substr(blank + 1);
        }
        break;
    }
    // Every other kind shows its meaning, followed by its syllables in brackets when it has any.
    default:
        text += reason.meaning;
        if (!reason.syllables.empty()) {
            text += st::kMeaningOpen;
            text += reason.syllables;
            text += st::kMeaningClose;
        }
        break;
    }
    // Each reason ends with a line break, so the block can push reasons as whole lines.
    text += st::kLineBreak;
    return text;
}

std::vector<StyledLine> SoundBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                                        std::optional<Sex> sex) {
    std::vector<StyledLine> lines;
    lines.push_back({GbkText{st::kSoundHeading}, kReportMagenta});
    const auto surnameCharacters = NameCharacters::from(surname);
    const auto givenCharacters = NameCharacters::from(given);
    // When both names are refused, the surname's error is the one shown.
    if (!surnameCharacters || !givenCharacters) {
        // 名字含非汉字字符“A”，本段不作分析: the message names the character whole, never half of one.
        const std::string& message = (!surnameCharacters ? surnameCharacters : givenCharacters).error().message;
        // A message that fails to convert to GBK leaves only the not-analysed words.
        const auto gbk = Utf8ToGbk(message);
        lines.push_back({(gbk ? *gbk : GbkText{}) + st::kNotAnalysed + st::kLineBreak, kReportBlue});
        return lines;
    }
    const SoundCheck check = CheckSound(tables, *surnameCharacters, *givenCharacters, NameSoundOptions(tables, sex));
    // Four lines are reserved for the pinyin, tones, verdict and the possible no-findings line;
    // the heading is already in, and each reason adds one more.
    lines.reserve(4 + check.reasons.size());

    GbkText pinyin{st::kPinyinLabel};
    GbkText tones{st::kTonesLabel};
    for (std::size_t i = 0; i < check.characters.size(); ++i) {
        const CharacterSound& one = check.characters[i];
        if (i > 0) {
            pinyin += GbkView{" "};
            tones += GbkView{" "};
        }
        pinyin += one.reading;
        tones += one.character;
        // The tone name follows its character directly, so a second-tone character is written with
        // the second name of the list.
        tones += ToneName(one.tone);
    }
    lines.push_back({pinyin + st::kLineBreak, kReportBlue});
    lines.push_back({tones + st::kLineBreak, kReportBlue});
    const Colour verdictColour = check.verdict == SoundVerdict::Good ? kReportBlue : kReportRed;
    lines.push_back({st::kVerdictLabel + SoundVerdictText(check.verdict) + st::kLineBreak, verdictColour});
    // A name with no reasons still gets one bullet line, so the block never ends at the verdict.
    if (check.reasons.empty()) {
        lines.push_back({st::kReasonBullet + st::kNoFindings + st::kLineBreak, kReportBlue});
    }
    for (const SoundReason& reason : check.reasons) {
        lines.push_back({SoundReasonText(reason), reason.severity == SoundSeverity::Note ? kReportBlue : kReportRed});
    }
    return lines;
}

} // namespace velmora::analysis
