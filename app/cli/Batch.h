// --batch: a command for one name run once per line of standard input, its --json output as JSON Lines.
#pragma once

#include "app/cli/Command.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::cli {

// What a line of standard input holds.
enum class BatchName {
    SurnameAndGiven, // a surname and a given name, separated by blanks or a tab
    GivenOnly,       // a given name alone
};

// The longest line read as a name, in bytes; a longer line is an error of its own (and memory stays bounded).
inline constexpr std::size_t kMaxBatchLineBytes = 1024;

// Runs call's command once per line of standard input and returns the exit code: for a command for one name that
// was given kBatchOption. A line's name goes in front of the call's other arguments (without --batch; with jsonFlag
// added when the command prints JSON only under it). Each line gives one JSON object, printed and flushed in input
// order: {"line":N,"input":TEXT,"result":JSON} with the command's output, or {"line":N,"input":TEXT,"error":MESSAGE}.
// A failed line does not stop the others; the exit code is kExitInput when any failed. The options are tried once on
// a sample name before any line is read, so a mistake in them is one error (usage errors exit kExitUsage) rather than
// one per line.
//
// A command for one name takes --batch with one line at the start of its run:
//     if (call.args.has(kBatchOption)) return RunBatch(call, BatchName::SurnameAndGiven);
int RunBatch(const CommandCall& call, BatchName names, std::optional<Option> jsonFlag = std::nullopt);

} // namespace velmora::cli
