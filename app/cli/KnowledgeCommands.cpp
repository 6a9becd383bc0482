#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

namespace velmora::cli {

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
