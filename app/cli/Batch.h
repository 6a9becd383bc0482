// --batch: a command for one name run once per line of standard input, its --json output as JSON Lines.
#pragma once

#include "app/cli/Invocation.h"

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

// When call's arguments hold --batch, runs command once per line of call.in and returns the exit code; none
// otherwise, and the command goes on as usual. A line's name goes in front of the other arguments (without --batch;
// with jsonFlag added when the command prints JSON only under it). Each line gives one JSON object, printed and
// flushed in input order: {"line":N,"input":TEXT,"result":JSON} with the command's output, or
// {"line":N,"input":TEXT,"error":MESSAGE}. A failed line does not stop the others; the exit code is kExitInput when
// any failed. The options are tried once on a sample name before any line is read, so a mistake in them is one
// error (usage errors exit kExitUsage) rather than one per line.
//
// A command for one name takes --batch with one line at its start:
//     if (const auto batch = RunIfBatch(call, GridsCommand, BatchName::SurnameAndGiven)) return *batch;
std::optional<int> RunIfBatch(const Invocation& call, Command command, BatchName names, std::string_view jsonFlag = {});

} // namespace velmora::cli
