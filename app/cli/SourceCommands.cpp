// velmora-cli's source command: the sentences of the classics that hold a given name's characters.
#include "analysis/ReportTexts.h"
#include "analysis/SourceBlock.h"
#include "analysis/SourceFinder.h"
#include "app/cli/Arguments.h"
#include "app/cli/Batch.h"
#include "app/cli/Invocation.h"
#include "app/cli/Json.h"
#include "facilities/TextCodec.h"

namespace velmora::cli {

namespace {

constexpr long long kDefaultLimit = 10;
constexpr long long kLargestLimit = 100000;

} // namespace

int SourceCommand(const Invocation& call) {
    if (const auto batch = RunIfBatch(call, SourceCommand, BatchName::GivenOnly, "--json")) {
        return *batch;
    }
    auto args = ParseArguments(call.args, {"--limit"}, {"--json"});
    if (!args || args->positional.size() != 1 || args->positional[0].empty()) {
        return call.usageError(args ? "source takes a given name" : args.error().message);
    }
    long long limit = kDefaultLimit;
    if (const auto text = args->option("--limit")) {
        if (!ParseInteger(*text, limit) || limit < 1 || limit > kLargestLimit) {
            return call.usageError("--limit is a number from 1 to " + std::to_string(kLargestLimit));
        }
    }
    auto given = Utf8ToGbk(args->positional[0]);
    if (!given) {
        return call.inputError(given.error().message);
    }
    const auto found = analysis::FindSources(call.tables, given.value(), static_cast<std::size_t>(limit));
    if (args->has("--json")) {
        call.out << '[';
        for (std::size_t i = 0; i < found.size(); ++i) {
            call.out << (i == 0 ? "" : ",") << SourceJson(found[i]);
        }
        call.out << "]\n";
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

} // namespace velmora::cli
