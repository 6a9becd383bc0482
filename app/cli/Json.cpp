/*
 * Builds JSON text by string concatenation. JsonString escapes UTF-8 text, JsonArray joins items
 * that are already JSON, and JsonObject keeps keys and rendered values in insertion order until
 * str() joins them. SourceJson uses these to render a classics source match.
 */
#include "app/cli/Json.h"

#include "analysis/SourceFinder.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <cstdio>

namespace velmora::cli {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out.push_back(c);
            }
        }
    }
    return out + "\"";
}

std::string JsonArray(const std::vector<std::string>& jsonItems) {
    std::string json = "[";
    for (std::size_t i = 0; i < jsonItems.size(); ++i) {
        // Items are inserted verbatim, so each must already be valid JSON.
        json += (i == 0 ? "" : ",") + jsonItems[i];
    }
    return json + "]";
}

std::string JsonStringArray(const std::vector<std::string>& utf8Items) {
    std::vector<std::string> strings;
    strings.reserve(utf8Items.size());
    for (const std::string& item : utf8Items) {
        strings.push_back(JsonString(item));
    }
    return JsonArray(strings);
}

JsonObject& JsonObject::add(std::string_view key, std::string_view utf8Value) {
    // A value is rendered when added, so str() only joins the fields. Adding the same key again
    // keeps both entries.
    m_fields.emplace_back(std::string(key), JsonString(utf8Value));
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, long long value) {
    m_fields.emplace_back(std::string(key), std::to_string(value));
    return *this;
}

JsonObject& JsonObject::addRaw(std::string_view key, std::string json) {
    m_fields.emplace_back(std::string(key), std::move(json));
    return *this;
}

std::string JsonObject::str() const {
    std::string out = "{";
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            out += ",";
        // Keys are escaped, and values are emitted as stored.
        out += JsonString(m_fields[i].first) + ":" + m_fields[i].second;
    }
    return out + "}";
}

std::string SourceJson(const knowledge::KnowledgeTables& tables, const analysis::SourceMatch& source) {
    std::vector<std::string> marks;
    for (const std::size_t mark : source.marks) {
        marks.push_back(std::to_string(mark));
    }
    return JsonObject()
        .add("book", GbkToUtf8(source.book))
        .add("section", GbkToUtf8(tables.classics().workOf(source.sentence).section))
        .add("title", GbkToUtf8(source.title))
        .add("author", GbkToUtf8(source.author))
        .add("text", GbkToUtf8(source.text))
        .addRaw("marks", JsonArray(marks))
        .str();
}

} // namespace velmora::cli
