/*
 * Builds shortlist entries from typed requests, and turns stored entries into the texts the front
 * ends show: export details, a side-by-side comparison and a name card. BuildShortlistEntry checks
 * the surname, given name and birth moment, and settles the generation character. It then scores
 * the name through ScoreCandidate, using the missing elements of the birth chart. The review
 * functions read only what an entry stores (names, score, ScoredWith) and recompute the rest from
 * the tables: grids, score parts, 推荐度, sound check, meanings and sources. Anonymous helpers build
 * each piece as GBK text; only message templates are filled in UTF-8 and converted back.
 */
#include "generation/ShortlistReview.h"

#include "analysis/BirthChart.h"
#include "analysis/FiveGrids.h"
#include "analysis/NameQuality.h"
#include "analysis/ScoreParts.h"
#include "analysis/ScoreSummary.h"
#include "analysis/SoundBlock.h"
#include "analysis/SoundCheck.h"
#include "analysis/SourceBlock.h"
#include "analysis/SourceFinder.h"
#include "facilities/BirthMoment.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "generation/Candidate.h"
#include "generation/ShortlistTexts.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Pinyin.h"
#include "userdata/Texts.h"

#include <string>

namespace velmora::generation {

namespace {

namespace st = shortlist_text;

// CR LF is both the separator JoinLines puts between lines and the ending WithoutLineEnd strips
// from block and source lines.
constexpr GbkView kLineEnd{std::string_view("\r\n")};

// A table text with its "%1", "%2" … filled in, as GBK.
GbkText Fill(GbkView text, std::initializer_list<std::string_view> args = {}) {
    // The arguments are UTF-8, so the template is filled as UTF-8 and converted back. If the
    // filled text cannot be encoded as GBK, the template comes back unfilled, with its
    // placeholders still in it.
    Result<GbkText> gbk = Utf8ToGbk(userdata::FormatMessage(text, args));
    return gbk ? std::move(gbk).value() : GbkText{text};
}

// Every GBK value passed to Fill as an argument goes through here, since Fill's arguments must be
// UTF-8.
std::string Utf8(GbkView text) {
    return GbkToUtf8(text);
}

// Only a trailing CR LF pair is dropped; a lone CR or LF stays. For example "abc\r\n" becomes
// "abc" and "abc\n" is kept whole.
GbkText WithoutLineEnd(GbkView text) {
    return text.bytes().ends_with("\r\n") ? GbkText{text.substr(0, text.size() - 2)} : GbkText{text};
}

// Lines joined by CR LF.
GbkText JoinLines(const std::vector<GbkText>& lines) {
    // No separator follows the last line, so an empty list gives empty text and a single line
    // comes back unchanged.
    GbkText joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += kLineEnd;
        }
        joined += lines[i];
    }
    return joined;
}

// "安：…" for each given-name character.
std::vector<GbkText> MeaningLines(const knowledge::KnowledgeTables& tables, GbkView given) {
    std::vector<GbkText> lines;
    // Gives one line per character, in order. A character with no facts row, which gives an empty
    // meaning, gets the unknown-meaning text instead of being skipped, so the lines stay aligned
    // with the characters.
    for (const GbkText& character : SplitCharacters(given)) {
        const GbkView meaning = tables.facts().meaning(character);
        lines.push_back(
            Fill(st::kMeaningLine, {Utf8(character), Utf8(meaning.empty() ? st::kMeaningUnknown : meaning)}));
    }
    return lines;
}

GbkText BestSource(const knowledge::KnowledgeTables& tables, GbkView given) {
    // Only the first match is used. Its formatted report line is reused without the trailing CR
    // LF, so it can sit inside a cell or a one-line export field.
    const std::vector<analysis::SourceMatch> found = analysis::FindSources(tables, given, 1);
    return found.empty() ? GbkText{st::kNoSource} : WithoutLineEnd(analysis::FormatSource(found.front()).line.text);
}

// The sound block without its heading: readings, tones, verdict and reasons.
GbkText SoundCell(const knowledge::KnowledgeTables& tables, const userdata::ShortlistEntry& entry) {
    // Starting at index 1 drops the block's first line, its heading. An empty or heading-only
    // block gives empty text.
    const std::vector<analysis::StyledLine> block =
        analysis::SoundBlockLines(tables, entry.surname, entry.given, entry.inputs.sex);
    std::vector<GbkText> lines;
    for (std::size_t i = 1; i < block.size(); ++i) {
        lines.push_back(WithoutLineEnd(block[i].text));
    }
    return JoinLines(lines);
}

GbkText InputsCell(const userdata::ScoredWith& inputs) {
    // The base cell holds the sex and the four birth fields. The generation-character part and the
    // classics mark are appended only when present, so a library name with no generation character
    // shows only the birth inputs.
    GbkText cell =
        Fill(st::kInputsCell, {Utf8(inputs.sex == Sex::Male ? st::kMale : st::kFemale), std::to_string(inputs.year),
                               std::to_string(inputs.month), std::to_string(inputs.day), std::to_string(inputs.hour)});
    if (inputs.fixedChar) {
        cell += Fill(st::kFixedCharCell, {Utf8(*inputs.fixedChar), std::to_string(inputs.fixedPosition)});
    }
    if (inputs.source == NameSource::Classics) {
        cell += st::kFromClassics;
    }
    return cell;
}

GbkText GridCell(const knowledge::KnowledgeTables& tables, int number) {
    const GbkView verdict = analysis::GridVerdict(tables, number);
    return verdict.empty() ? Fill(st::kGridCellNoVerdict, {std::to_string(number)})
                           : Fill(st::kGridCell, {std::to_string(number), Utf8(verdict)});
}

} // namespace

Result<userdata::ShortlistEntry> BuildShortlistEntry(const knowledge::KnowledgeTables& tables,
                                                     const ShortlistRequest& request) {
    // The checks run in this order: surname, given name, birth moment. The first failure is
    // returned unchanged and nothing is scored.
    const auto surname = ParseSurname(request.surname);
    if (!surname) {
        return surname.error();
    }
    const auto given = ParseGivenName(request.given);
    if (!given) {
        return given.error();
    }
    const Result<BirthMoment> moment = BirthMoment::make(request.birth);
    if (!moment) {
        return moment.error();
    }
    userdata::ScoredWith inputs;
    inputs.sex = request.sex;
    inputs.year = moment->year();
    inputs.month = moment->month();
    inputs.day = moment->day();
    inputs.hour = moment->hour();
    // length counts the given-name characters. The typed position is checked against it below.
    inputs.length = static_cast<int>(given->size());
    inputs.source = request.source;

    // A generation character that is blank after trimming counts as none. The whole block is then
    // skipped and the entry keeps no generation character, even with FixedCharUse::Required.
    const std::optional<GbkText> fixedChar =
        request.fixedChar ? std::optional<GbkText>(TrimBlanks(*request.fixedChar)) : std::nullopt;
    if (fixedChar && !fixedChar->empty()) {
        const bool required = request.fixedCharUse == FixedCharUse::Required;
        // typed serves only the Required checks and their messages; the place actually used comes
        // from FixedCharPlace.
        const int typed = ToInteger(TrimBlanks(request.position));
        // With Required, a one-character given name is refused before the position is looked at.
        if (required && inputs.length == 1) {
            return Error{userdata::FormatMessage(st::kFixedCharOneCharacterName), ErrorKind::Input};
        }
        // For example, with length 2 and position "3" the request fails here, and the message
        // names 2 as the limit.
        if (required && (typed < 1 || typed > inputs.length)) {
            return Error{userdata::FormatMessage(st::kFixedCharPosition, {std::to_string(inputs.length)}),
                         ErrorKind::Input};
        }
        // With WhereItStands, a missing place or a different character at that place just leaves
        // the generation character out, so the entry is still built. fixedPosition is stored
        // 1-based: place 0 is stored as 1.
        const std::optional<std::size_t> place = FixedCharPlace(inputs.length, request.position);
        if (place && (*given)[*place] == GbkView(*fixedChar)) {
            inputs.fixedChar = *fixedChar;
            inputs.fixedPosition = static_cast<int>(*place) + 1;
        } else if (required) {
            return Error{userdata::FormatMessage(st::kFixedCharMismatch, {Utf8(*fixedChar), std::to_string(typed)}),
                         ErrorKind::Input};
        }
    }

    // fixedCharOption and run.fixedChar follow the character the entry kept, not the one typed. So
    // a character dropped above is scored as if the option were off.
    Candidate candidate;
    candidate.parts = given->parts();
    candidate.fullName = GbkText{surname->text()} + given->text();
    RunInputs run;
    run.surname = GbkText{surname->text()};
    run.fixedChar = inputs.fixedChar;
    run.missing = analysis::ComputeBirthChart(tables, *moment).missing;
    CandidateSettings settings;
    settings.length = inputs.length;
    settings.position = FromInteger(inputs.fixedPosition);
    settings.fixedCharOption = inputs.fixedChar.has_value();
    settings.birthYear = moment->year();
    settings.birthMonth = moment->month();
    settings.birthDay = moment->day();

    userdata::ShortlistEntry entry;
    entry.surname = GbkText{surname->text()};
    entry.given = GbkText{given->text()};
    entry.score = ScoreCandidate(tables, candidate, run, settings);
    // inputs is moved only after run and settings have copied what they need from it.
    entry.inputs = std::move(inputs);
    entry.note = request.note;
    return entry;
}

userdata::ExportDetails ShortlistDetails(const knowledge::KnowledgeTables& tables,
                                         const userdata::ShortlistEntry& entry) {
    userdata::ExportDetails details;
    // The sound verdict uses the sound options of the entry's stored sex, so the same name can get
    // a different verdict for the other sex.
    details.sound = GbkText{analysis::SoundVerdictText(analysis::SoundVerdictOf(
        tables, entry.surname, entry.given, analysis::NameSoundOptions(tables, entry.inputs.sex)))};
    details.source = BestSource(tables, entry.given);
    GbkText meanings;
    const std::vector<GbkText> lines = MeaningLines(tables, entry.given);
    // Meaning lines are joined on one line by the full-width semicolon, unlike the comparison's
    // meanings cell, which uses CR LF.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            meanings += GbkView{"\xa3\xbb"}; // ；
        }
        meanings += lines[i];
    }
    details.meanings = std::move(meanings);
    return details;
}

namespace {

// The parts of an entry's score in one line, for the inputs it was scored with (ScoreForShortlist checked them).
GbkText ExplainedEntry(const knowledge::KnowledgeTables& tables, const userdata::ShortlistEntry& entry) {
    // If the stored birth moment no longer makes a date, missing stays empty and the parts are
    // explained with no missing element instead of failing.
    const userdata::ScoredWith& with = entry.inputs;
    const Result<BirthMoment> moment = BirthMoment::make(with.year, with.month, with.day, with.hour);
    const GbkText missing = moment ? analysis::ComputeBirthChart(tables, *moment).missing : GbkText{};
    // Takes the first two bytes, which is the first missing element as one two-byte GBK character.
    const GbkView firstMissing = missing.view().substr(0, 2);
    return analysis::ScorePartsSummary(
        analysis::ExplainCandidateScore(tables, entry.surname, SplitCharacters(entry.given), firstMissing,
                                        with.fixedChar.has_value(), with.year, with.month, with.day),
        firstMissing);
}

} // namespace

Result<Comparison> CompareEntries(const knowledge::KnowledgeTables& tables,
                                  const std::vector<userdata::ShortlistEntry>& entries) {
    // The count is checked before any work is done. For example, one or five entries fail here,
    // with the count in the message.
    if (entries.size() < kMinCompared || entries.size() > kMaxCompared) {
        return Error{userdata::FormatMessage(st::kCompareCount, {std::to_string(entries.size())}), ErrorKind::Input};
    }
    Comparison comparison;
    comparison.title = GbkText{st::kComparisonTitle};
    // row builds one labelled row by calling cell once per entry, in the entries' order, so every
    // row's cells line up with names.
    const auto row = [&](GbkView label, auto cell) {
        ComparisonRow added{GbkText{label}, {}};
        for (const userdata::ShortlistEntry& entry : entries) {
            added.cells.push_back(cell(entry));
        }
        comparison.rows.push_back(std::move(added));
    };
    for (const userdata::ShortlistEntry& entry : entries) {
        comparison.names.push_back(entry.fullName());
    }
    row(st::kRowScore, [](const auto& entry) { return Fill(st::kScoreCell, {std::to_string(entry.score)}); });
    row(st::kRowInputs, [](const auto& entry) { return InputsCell(entry.inputs); });

    // The grids are computed once per entry and shared by the five grid rows that follow.
    std::vector<analysis::FiveGrids> grids;
    for (const userdata::ShortlistEntry& entry : entries) {
        grids.push_back(analysis::ComputeCandidateGrids(tables, entry.surname, SplitCharacters(entry.given)));
    }
    const struct {
        GbkView label;
        // Each grid row picks its field of FiveGrids through this pointer to member, so one loop
        // serves all five rows.
        int analysis::FiveGrids::*number;
    } gridRows[] = {
        {st::kRowHeaven, &analysis::FiveGrids::heaven}, {st::kRowPerson, &analysis::FiveGrids::person},
        {st::kRowEarth, &analysis::FiveGrids::earth},   {st::kRowOuter, &analysis::FiveGrids::outer},
        {st::kRowTotal, &analysis::FiveGrids::total},
    };
    // The grid rows appear in the table's order (heaven, person, earth, outer, total), between the
    // inputs row and the score-parts row.
    for (const auto& [label, number] : gridRows) {
        ComparisonRow added{GbkText{label}, {}};
        for (const analysis::FiveGrids& one : grids) {
            added.cells.push_back(GridCell(tables, one.*number));
        }
        comparison.rows.push_back(std::move(added));
    }
    row(st::kRowScoreParts, [&](const auto& entry) { return ExplainedEntry(tables, entry); });
    row(st::kRowQuality, [&](const auto& entry) {
        // An entry EntryQuality cannot judge gets an empty cell rather than failing, so the
        // comparison is still built.
        const std::optional<analysis::NameQuality> quality = EntryQuality(tables, entry);
        return quality ? analysis::QualitySummary(*quality) : GbkText{};
    });
    row(st::kRowSound, [&](const auto& entry) { return SoundCell(tables, entry); });
    row(st::kRowMeanings, [&](const auto& entry) { return JoinLines(MeaningLines(tables, entry.given)); });
    row(st::kRowSource, [&](const auto& entry) { return BestSource(tables, entry.given); });
    // The note is shown as stored; an empty note gives an empty cell.
    row(st::kRowNote, [](const auto& entry) { return entry.note; });
    return comparison;
}

std::optional<analysis::NameQuality> EntryQuality(const knowledge::KnowledgeTables& tables,
                                                  const userdata::ShortlistEntry& entry) {
    // None is returned for a stored date that is no longer valid, for a surname or given name
    // NameCharacters::from rejects, or for an empty one.
    const userdata::ScoredWith& with = entry.inputs;
    const Result<BirthMoment> moment = BirthMoment::make(with.year, with.month, with.day, with.hour);
    const auto family = NameCharacters::from(entry.surname);
    const auto given = NameCharacters::from(entry.given);
    if (!moment || !family || !given || family->empty() || given->empty()) {
        return std::nullopt;
    }
    // The model is built for the stored moment and sex and for the surname's characters, so 推荐度
    // follows the entry's inputs, not the current run's.
    const analysis::QualityModel model(tables, analysis::ChartQualityContext(tables, *moment, with.sex), *family);
    return model.evaluate(*given, true);
}

// Unlike EntryQuality, an invalid stored date fails the card with BirthMoment's error. A name that
// is not Chinese characters fails with kCardNotHanzi.
Result<NameCard> MakeNameCard(const knowledge::KnowledgeTables& tables, const userdata::ShortlistEntry& entry) {
    const userdata::ScoredWith& with = entry.inputs;
    const Result<BirthMoment> moment = BirthMoment::make(with.year, with.month, with.day, with.hour);
    if (!moment) {
        return moment.error();
    }
    const auto family = NameCharacters::from(entry.surname);
    const auto given = NameCharacters::from(entry.given);
    if (!family || !given || family->empty() || given->empty()) {
        return Error{userdata::FormatMessage(st::kCardNotHanzi, {Utf8(entry.fullName())}), ErrorKind::Input};
    }
    NameCard card;
    card.surname = entry.surname;
    card.given = entry.given;
    card.characters = SplitCharacters(entry.fullName());
    // The surname reading is looked up once for the whole surname; the loop uses it only when the
    // surname has a single character.
    const GbkText surnameReading = knowledge::SurnamePinyin(tables, entry.surname);
    for (const GbkText& character : SplitCharacters(entry.surname)) {
        // A surname read as a surname (单 shàn) keeps its reading; one of two characters is read character by
        // character.
        card.readings.push_back(family->size() == 1 ? surnameReading : knowledge::NamePinyin(tables, character, false));
    }
    // The readings list continues with the given-name characters, so it stays aligned with
    // characters.
    for (const GbkText& character : SplitCharacters(entry.given)) {
        card.readings.push_back(knowledge::NamePinyin(tables, character, false));
    }
    card.meanings = MeaningLines(tables, entry.given);
    // This is the same single-match search as BestSource, but the card keeps the citation, the
    // sentence and the marks apart instead of one formatted line. With no match, sourceCitation
    // stays empty and sourceMarks stays empty.
    const std::vector<analysis::SourceMatch> found = analysis::FindSources(tables, entry.given, 1);
    if (found.empty()) {
        card.sourceText = GbkText{st::kNoSource};
    } else {
        const analysis::SourceMatch& source = found.front();
        card.sourceCitation = Fill(st::kCardCitation, {Utf8(source.book), Utf8(source.title), Utf8(source.author)});
        card.sourceText = GbkText{source.text};
        card.sourceMarks = source.marks;
    }
    card.inputs = InputsCell(with);
    // The favourable elements come from the stored birth moment checked above.
    card.elements = analysis::ComputeFavourableElements(tables, *moment);
    card.score = entry.score;
    card.scoreLine = ExplainedEntry(tables, entry);
    // The stored score is shown as is, while scoreLine is recomputed. quality and qualityLine keep
    // 0 and empty text when EntryQuality returns none.
    if (const std::optional<analysis::NameQuality> quality = EntryQuality(tables, entry)) {
        card.quality = quality->value;
        card.qualityLine = analysis::QualitySummary(*quality);
    }
    return card;
}

} // namespace velmora::generation
