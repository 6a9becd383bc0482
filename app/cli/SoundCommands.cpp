// velmora-cli's sound command: the sound check of a full name.
#include "analysis/SoundBlock.h"
#include "analysis/SoundCheck.h"
#include "app/cli/Arguments.h"
#include "app/cli/Batch.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/SoundTexts.h"

namespace velmora::cli {

namespace {

using namespace analysis;

std::string JsonStrings(const std::vector<std::string>& utf8) {
    std::string json = "[";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        json += (i == 0 ? "" : ",") + JsonString(utf8[i]);
    }
    return json + "]";
}

std::string SoundJson(const GbkText& surname, const GbkText& given, const SoundCheck& check) {
    std::string readings = "[";
    std::vector<std::string> pinyin;
    std::string tones = "[";
    for (std::size_t i = 0; i < check.characters.size(); ++i) {
        const CharacterSound& one = check.characters[i];
        std::vector<std::string> all;
        for (const GbkText& reading : one.readings) {
            all.push_back(GbkToUtf8(reading));
        }
        readings += (i == 0 ? "" : ",") + JsonStrings(all);
        pinyin.push_back(GbkToUtf8(one.reading));
        tones += (i == 0 ? "" : ",") + std::to_string(one.tone);
    }
    std::string reasons = "[";
    for (std::size_t i = 0; i < check.reasons.size(); ++i) {
        const SoundReason& reason = check.reasons[i];
        JsonObject object;
        object.add("kind", SoundReasonKindName(reason.kind))
            .add("severity", GbkToUtf8(SoundSeverityText(reason.severity)))
            .add("syllables", GbkToUtf8(reason.syllables))
            .add("word", GbkToUtf8(reason.word))
            .add("meaning", GbkToUtf8(reason.meaning));
        reasons += (i == 0 ? "" : ",") + object.str();
    }
    JsonObject result;
    result.add("name", GbkToUtf8(surname + given))
        .addRaw("readings", readings + "]")
        .addRaw("pinyin", JsonStrings(pinyin))
        .addRaw("tones", tones + "]")
        .add("verdict", GbkToUtf8(SoundVerdictText(check.verdict)))
        .addRaw("reasons", reasons + "]");
    return result.str();
}

} // namespace

int SoundCommand(const Invocation& call) {
    if (const auto batch = RunIfBatch(call, SoundCommand, BatchName::SurnameAndGiven, "--json")) {
        return *batch;
    }
    auto args = ParseArguments(call.args, {"--sex"}, {"--json"});
    if (!args || args->positional.size() != 2) {
        return call.usageError(args ? "sound takes a surname and a given name" : args.error().message);
    }
    std::optional<Sex> sex;
    if (const auto text = args->option("--sex")) {
        sex = ParseSex(*text);
        if (!sex) {
            return call.usageError("--sex takes 男 or 女");
        }
    }
    GbkText names[2];
    for (std::size_t i = 0; i < 2; ++i) {
        auto converted = Utf8ToGbk(args->positional[i]);
        if (!converted) {
            return call.inputError(converted.error().message);
        }
        names[i] = std::move(converted).value();
    }
    const auto surname = NameCharacters::from(names[0]);
    const auto given = NameCharacters::from(names[1]);
    if (!surname || !given || surname->empty() || surname->size() > 2 || given->empty() || given->size() > 3) {
        return call.inputError(GbkToUtf8(sound_text::kNameMessage));
    }
    if (args->has("--json")) {
        call.out << SoundJson(names[0], names[1],
                              CheckSound(call.tables, names[0], names[1], NameSoundOptions(call.tables, sex)))
                 << '\n';
        return kExitOk;
    }
    for (const StyledLine& line : SoundBlockLines(call.tables, names[0], names[1], sex)) {
        call.out << DisplayText(line.text);
    }
    return kExitOk;
}

} // namespace velmora::cli
