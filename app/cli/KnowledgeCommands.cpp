#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <charconv>

namespace velmora::cli {

namespace {

// A share from 0 to 1 in its shortest decimal form (0.020392, 0).
std::string ShareJson(double share) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, share, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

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

} // namespace

int LookupCommand(const Invocation& call) {
    if (call.args.size() != 1) {
        return call.usageError("lookup takes one text");
    }
    auto text = Utf8ToGbk(call.args[0]);
    if (!text) {
        return call.inputError(text.error().message);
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
        const knowledge::CharacterFacts& facts = call.tables.facts();
        line.add("meaning", GbkToUtf8(facts.meaning(character)))
            .add("english", GbkToUtf8(facts.english(character)))
            .add("level", facts.level(character))
            .add("sentiment", SentimentName(facts.sentiment(character)))
            .add("name_reading", GbkToUtf8(facts.nameReading(character)))
            .addRaw("male_share", ShareJson(facts.maleShare(character)))
            .addRaw("female_share", ShareJson(facts.femaleShare(character)))
            .add("sex_lean", LeanName(facts.sexLean(character)));
        call.out << line.str() << '\n';
    }
    return kExitOk;
}

int NumberCommand(const Invocation& call) {
    long long number = 0;
    if (call.args.size() != 1 || !ParseInteger(call.args[0], number)) {
        return call.usageError("number takes one integer");
    }
    const int clamped = number < 0 || number > 1000 ? 0 : static_cast<int>(number);
    static constexpr const char* kKeys[] = {"title", "verdict", "fortune", "family", "health", "meaning"};
    JsonObject row;
    for (int column = 0; column < knowledge::kNumberColumnCount; ++column) {
        row.add(kKeys[column], GbkToUtf8(knowledge::NumberCell(call.tables, clamped, column)));
    }
    call.out << row.str() << '\n';
    return kExitOk;
}

} // namespace velmora::cli
