// Just enough JSON for the command line's output: string escaping and flat objects.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::analysis {
struct SourceMatch;
}
namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::cli {

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(std::string_view utf8);

// A JSON array of items that are JSON already, in order.
std::string JsonArray(const std::vector<std::string>& jsonItems);

// A JSON array of UTF-8 texts, in order.
std::string JsonStringArray(const std::vector<std::string>& utf8Items);

// A flat JSON object, written in the order the fields were added.
class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view utf8Value);
    JsonObject& add(std::string_view key, long long value);
    JsonObject& addRaw(std::string_view key, std::string json);
    std::string str() const;

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};

// A source of the classics as every command prints one: {"book","section","title","author","text","marks"}, marks
// the 0-based positions, in characters, of the name's characters in text; section and title are "" where the work
// has none.
std::string SourceJson(const knowledge::KnowledgeTables& tables, const analysis::SourceMatch& source);

} // namespace velmora::cli
