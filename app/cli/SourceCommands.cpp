// velmora-cli's source command: the sentences of the classics that hold a given name's characters.
#include "analysis/ReportTexts.h"
#include "analysis/SourceBlock.h"
#include "analysis/SourceFinder.h"
#include "app/cli/Batch.h"
#include "app/cli/Commands.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"

namespace velmora::cli {

namespace {

constexpr long long kDefaultLimit = 10;
constexpr long long kLargestLimit = 100000;

constexpr Option kLimitOption{"--limit", "N", "at most N sentences (10 unless given)"};

class SourceCommand final : public Command {
public:
    SourceCommand()
        : Command({.name = "source",
                   .summary = "the sentences of the classics that hold a given name's characters, best first",
                   .synopsis = {"source GIVEN [--limit N] [--json]", "source --batch [--limit N]"},
                   .description =
                       "Prints the sentences of the classics that hold the given name's characters, best first, "
                       "each as 《book·title》author：sentence with the name's characters between 【 and 】, or "
                       "with --json a list of {\"book\",\"section\",\"title\",\"author\",\"text\",\"marks\"}, marks "
                       "the 0-based places of the name's characters in text. With --batch a given name a line.\n",
                   .options = {kLimitOption, Described(kJsonOption, "prints a list of sources"), kBatchOption},
                   .words = {1, "a given name"}}) {}

private:
    int run(CommandCall& call) const override;
};

int SourceCommand::run(CommandCall& call) const {
    if (call.args.has(kBatchOption)) {
        return RunBatch(call, BatchName::GivenOnly, kJsonOption);
    }
    if (call.args.positional()[0].empty()) {
        return call.usageError("source takes a given name");
    }
    const long long limit = call.args.integer(kLimitOption, 1, kLargestLimit).value_or(kDefaultLimit);
    const std::optional<GbkText> given = call.args.gbk(call.args.positional()[0]);
    if (call.args.refused()) {
        return call.refused();
    }
    const auto found = analysis::FindSources(call.tables, *given, static_cast<std::size_t>(limit));
    if (call.args.has(kJsonOption)) {
        std::vector<std::string> sources;
        for (const analysis::SourceMatch& match : found) {
            sources.push_back(SourceJson(call.tables, match));
        }
        call.out << JsonArray(sources) << '\n';
        return kExitOk;
    }
    // The block's lines without its heading, LF-ended.
    const auto print = [&](GbkView line) { call.out << DisplayText(line); };
    for (const auto& match : found) {
        print(analysis::FormatSource(match).line.text);
    }
    if (found.empty()) {
        print(analysis::report_text::kSourceNone);
    }
    return kExitOk;
}

} // namespace

std::unique_ptr<Command> MakeSourceCommand() {
    return std::make_unique<SourceCommand>();
}

} // namespace velmora::cli
