// velmora-cli's sound command: the sound check of a full name.
#include "analysis/SoundBlock.h"
#include "analysis/SoundCheck.h"
#include "app/cli/Batch.h"
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/SoundTexts.h"

namespace velmora::cli {

namespace {

using namespace analysis;

std::string SoundJson(const GbkText& surname, const GbkText& given, const SoundCheck& check) {
    std::vector<std::string> readings;
    std::vector<std::string> pinyin;
    std::vector<std::string> tones;
    for (const CharacterSound& one : check.characters) {
        std::vector<std::string> all;
        for (const GbkText& reading : one.readings) {
            all.push_back(GbkToUtf8(reading));
        }
        readings.push_back(JsonStringArray(all));
        pinyin.push_back(GbkToUtf8(one.reading));
        tones.push_back(std::to_string(one.tone));
    }
    std::vector<std::string> reasons;
    for (const SoundReason& reason : check.reasons) {
        JsonObject object;
        object.add("kind", SoundReasonKindName(reason.kind))
            .add("severity", GbkToUtf8(SoundSeverityText(reason.severity)))
            .add("syllables", GbkToUtf8(reason.syllables))
            .add("word", GbkToUtf8(reason.word))
            .add("meaning", GbkToUtf8(reason.meaning));
        reasons.push_back(object.str());
    }
    JsonObject result;
    result.add("name", GbkToUtf8(surname + given))
        .addRaw("readings", JsonArray(readings))
        .addRaw("pinyin", JsonStringArray(pinyin))
        .addRaw("tones", JsonArray(tones))
        .add("verdict", GbkToUtf8(SoundVerdictText(check.verdict)))
        .addRaw("reasons", JsonArray(reasons));
    return result.str();
}

class SoundCommand final : public Command {
public:
    SoundCommand()
        : Command(
              {.name = "sound",
               .summary = "the sound check of a name: readings, tones, verdict and reasons",
               .synopsis = {"sound SURNAME GIVEN [--sex 男|女] [--json]", "sound --batch [--sex 男|女]"},
               .description =
                   "Prints the sound check of a full name: the readings names use, the tones, the verdict "
                   "(好, 注意 or 不宜) and every reason, as the report's block or with --json as one object.\n",
               .options = {Described(kSexOption, "the child's sex: a surname inside the given name that is common in "
                                                 "given names of that sex is no finding"),
                           Described(kJsonOption, "prints {\"name\",\"readings\",\"pinyin\",\"tones\",\"verdict\","
                                                  "\"reasons\"}"),
                           kBatchOption},
               .words = {2, "a surname and a given name"}}) {}

private:
    int run(CommandCall& call) const override;
};

int SoundCommand::run(CommandCall& call) const {
    if (call.args.has(kBatchOption)) {
        return RunBatch(call, BatchName::SurnameAndGiven, kJsonOption);
    }
    const std::optional<Sex> sex = call.args.sex(kSexOption);
    const std::optional<GbkText> surnameText = call.args.gbk(call.args.positional()[0]);
    const std::optional<GbkText> givenText = call.args.gbk(call.args.positional()[1]);
    if (call.args.refused()) {
        return call.refused();
    }
    const auto surname = NameCharacters::from(*surnameText);
    const auto given = NameCharacters::from(*givenText);
    if (!surname || !given || surname->empty() || surname->size() > 2 || given->empty() || given->size() > 3) {
        return call.inputError(GbkToUtf8(sound_text::kNameMessage));
    }
    if (call.args.has(kJsonOption)) {
        call.out << SoundJson(*surnameText, *givenText,
                              CheckSound(call.tables, *surnameText, *givenText, NameSoundOptions(call.tables, sex)))
                 << '\n';
        return kExitOk;
    }
    for (const StyledLine& line : SoundBlockLines(call.tables, *surnameText, *givenText, sex)) {
        call.out << DisplayText(line.text);
    }
    return kExitOk;
}

} // namespace

std::unique_ptr<Command> MakeSoundCommand() {
    return std::make_unique<SoundCommand>();
}

} // namespace velmora::cli
