// velmora-cli's lookup and number commands: what the knowledge tables hold for a character and for a number.
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <charconv>

namespace velmora::cli {

namespace {

// A share from 0 to 1 in its shortest decimal form (0.020392, 0).
std::string ShareJson(double share) {
    // Fixed notation with no precision given prints the shortest digits that read back as the same
    // double, so 0.020392 stays 0.020392 and 0 prints as "0". Thirty-two bytes leave room for any
    // share from 0 to 1.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, share, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Neutral breaks out of the switch, so it and any value outside the three named ones give
// "neutral".
const char* SentimentName(knowledge::Sentiment sentiment) {
    switch (sentiment) {
    case knowledge::Sentiment::Positive:
        return "positive";
    case knowledge::Sentiment::Negative:
        return "negative";
    case knowledge::Sentiment::Neutral:
        break;
    }
    return "neutral";
}

// Same pattern for the sex lean: Male and Female have their own words, and anything else falls
// through to "neutral".
const char* LeanName(knowledge::SexLean lean) {
    switch (lean) {
    case knowledge::SexLean::Male:
        return "male";
    case knowledge::SexLean::Female:
        return "female";
    case knowledge::SexLean::Neutral:
        break;
    }
    return "neutral";
}

// Takes one positional text, reads it into GBK and prints a JSON object for each of its
// characters.
class LookupCommand final : public Command {
public:
    LookupCommand()
        : Command(
              {.name = "lookup",
               .summary = "the strokes, element, readings, traditional form and name facts of each character",
               .synopsis = {"lookup TEXT"},
               .description =
                   "Prints one JSON object per character of TEXT (JSON Lines): char, stroke (the numerology count, "
                   "-1 when missing), display_strokes, ordinary_strokes, element, pinyin, traditional, and for name "
                   "characters meaning, english, level, sentiment, name_reading, male_share, female_share and "
                   "sex_lean.\n",
               .options = {},
               .words = {1, "one text"}}) {}

private:
    int run(CommandCall& call) const override;
};

int LookupCommand::run(CommandCall& call) const {
    // A character GBK cannot hold makes the reader keep an input error. refused() is checked
    // before *text is used, so the optional is only dereferenced after a successful conversion.
    const std::optional<GbkText> text = call.args.gbk(call.args.positional()[0]);
    if (call.args.refused()) {
        return call.refused();
    }
    for (const GbkText& character : SplitCharacters(*text)) {
        JsonObject line;
        line.add("char", GbkToUtf8(character))
            .add("stroke", knowledge::LookupStroke(call.tables, character))
            .add("display_strokes", knowledge::CharacterStrokes(call.tables, character))
            .add("ordinary_strokes", knowledge::TraditionalStrokes(call.tables, character))
            .add("element", GbkToUtf8(knowledge::CharacterElement(call.tables, character)))
            .add("pinyin", GbkToUtf8(knowledge::NamePinyin(call.tables, character, false)))
            .add("traditional", GbkToUtf8(knowledge::ToTraditional(call.tables, character)));
        // The name facts are added to every line, for name characters and others alike. The shares
        // go in raw, so they appear as JSON numbers rather than strings.
        const knowledge::CharacterFacts& facts = call.tables.facts();
        line.add("meaning", GbkToUtf8(facts.meaning(character)))
            .add("english", GbkToUtf8(facts.english(character)))
            .add("level", facts.level(character))
            .add("sentiment", SentimentName(facts.sentiment(character)))
            .add("name_reading", GbkToUtf8(facts.nameReading(character)))
            .addRaw("male_share", ShareJson(facts.maleShare(character)))
            .addRaw("female_share", ShareJson(facts.femaleShare(character)))
            .add("sex_lean", LeanName(facts.sexLean(character)));
        // JSON Lines: each object is written on its own line as soon as it is built.
        call.out << line.str() << '\n';
    }
    return kExitOk;
}

class NumberCommand final : public Command {
public:
    NumberCommand()
        : Command(
              {.name = "number",
               .summary = "a row of the 81-number table (JSON)",
               .synopsis = {"number N"},
               .description =
                   "Prints the six cells of row N of the 81-number table as one JSON object, {\"title\", "
                   "\"verdict\",\"fortune\",\"family\",\"health\",\"meaning\"}; the texts are empty outside 1 to 81.\n",
               .options = {},
               .words = {1, "one integer"}}) {}

private:
    int run(CommandCall& call) const override;
};

int NumberCommand::run(CommandCall& call) const {
    long long number = 0;
    if (!ParseInteger(call.args.positional()[0], number)) {
        return call.usageError("number takes one integer");
    }
    // Any number below 0 or above 1000 is read as row 0 before the int cast, so 99999 or -5 both
    // become 0 while 81 stays 81. The cast therefore never sees a value out of int's range.
    const int clamped = number < 0 || number > 1000 ? 0 : static_cast<int>(number);
    // The keys line up with the columns by index, so this array must hold kNumberColumnCount
    // entries in column order.
    static constexpr const char* kKeys[] = {"title", "verdict", "fortune", "family", "health", "meaning"};
    JsonObject row;
    for (int column = 0; column < knowledge::kNumberColumnCount; ++column) {
        row.add(kKeys[column], GbkToUtf8(knowledge::NumberCell(call.tables, clamped, column)));
    }
    call.out << row.str() << '\n';
    return kExitOk;
}

} // namespace

std::unique_ptr<Command> MakeLookupCommand() {
    return std::make_unique<LookupCommand>();
}

std::unique_ptr<Command> MakeNumberCommand() {
    return std::make_unique<NumberCommand>();
}

} // namespace velmora::cli
