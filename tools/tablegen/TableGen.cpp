// velmora-tablegen: compiles the UTF-8 tables under knowledge/data into GBK C++ sources at build time.
//
//   velmora-tablegen table --input F.tsv --output F.cpp --symbol kName --columns hanzi,int,text
//   velmora-tablegen texts --input F.tsv --output Texts.h --namespace velmora::text
//
// Stops with "file:line: problem" on any row that breaks the table format.

#include "facilities/GbkText.h"
#include "facilities/TextCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velmora::GbkText;

class InputError : public std::runtime_error {
public:
    InputError(const std::string& file, std::size_t line, const std::string& problem)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem) {}
};

enum class ColumnKind { Hanzi, Int, Text };

struct Row {
    std::size_t line = 0;
    std::vector<std::string> utf8; // the fields as written
    std::vector<std::string> gbk;  // the same fields in GBK
};

struct Table {
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string Unescape(const std::string& field, const std::string& file, std::size_t line) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out.push_back(field[i]);
            continue;
        }
        if (i + 1 == field.size())
            throw InputError(file, line, "a backslash ends the field");
        switch (field[++i]) {
        case 'r':
            out.push_back('\r');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default:
            throw InputError(file, line, std::string("unknown escape \\") + field[i]);
        }
    }
    return out;
}

Table ReadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot open");
    const std::string file = std::filesystem::path(path).filename().string();
    Table table;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            throw InputError(file, number, "CR LF line end; use LF");
        if (number == 1) {
            if (line.rfind("# ", 0) != 0)
                throw InputError(file, number, "the first line must be '# ' and a title");
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields = SplitTabs(line);
        if (table.columns.empty()) {
            table.columns = std::move(fields);
            continue;
        }
        if (fields.size() != table.columns.size()) {
            throw InputError(file, number,
                             "expected " + std::to_string(table.columns.size()) + " fields, found " +
                                 std::to_string(fields.size()));
        }
        Row row;
        row.line = number;
        for (const std::string& field : fields) {
            std::string text = Unescape(field, file, number);
            auto gbk = velmora::Utf8ToGbk(text);
            if (!gbk)
                throw InputError(file, number, gbk.error().message);
            row.gbk.push_back(gbk.value().bytes());
            row.utf8.push_back(std::move(text));
        }
        table.rows.push_back(std::move(row));
    }
    if (table.columns.empty())
        throw InputError(file, number, "no column line");
    return table;
}

std::vector<ColumnKind> ParseKinds(const std::string& spec) {
    std::vector<ColumnKind> kinds;
    std::stringstream stream(spec);
    std::string kind;
    while (std::getline(stream, kind, ',')) {
        if (kind == "hanzi")
            kinds.push_back(ColumnKind::Hanzi);
        else if (kind == "int")
            kinds.push_back(ColumnKind::Int);
        else if (kind == "text")
            kinds.push_back(ColumnKind::Text);
        else
            throw std::runtime_error("unknown column kind '" + kind + "'");
    }
    return kinds;
}

void CheckKinds(const Table& table, const std::vector<ColumnKind>& kinds, const std::string& file) {
    if (kinds.size() != table.columns.size()) {
        throw InputError(file, 2,
                         "the table has " + std::to_string(table.columns.size()) + " columns, the build expects " +
                             std::to_string(kinds.size()));
    }
    for (const Row& row : table.rows) {
        for (std::size_t c = 0; c < kinds.size(); ++c) {
            const std::string& gbk = row.gbk[c];
            const std::string& name = table.columns[c];
            if (kinds[c] == ColumnKind::Hanzi && (gbk.size() != 2 || static_cast<unsigned char>(gbk[0]) < 0x81)) {
                throw InputError(file, row.line, "column '" + name + "' must hold one Chinese character");
            }
            if (kinds[c] == ColumnKind::Int) {
                const std::size_t digits = gbk.find_first_not_of("0123456789", gbk.rfind('-', 0) == 0 ? 1 : 0);
                const bool valid = !gbk.empty() && gbk != "-" && digits == std::string::npos && gbk.size() <= 10;
                if (!valid)
                    throw InputError(file, row.line, "column '" + name + "' must hold an integer");
            }
        }
    }
}

// A C++ string literal of bytes; octal escapes cannot run into the characters after them.
std::string Literal(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

// A comment must not end early or continue onto the next line.
std::string CommentSafe(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    for (std::size_t pos; (pos = text.find("*/")) != std::string::npos;)
        text.replace(pos, 2, "* /");
    return text;
}

void WriteIfChanged(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::stringstream buffer;
            buffer << existing.rdbuf();
            if (buffer.str() == content)
                return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error(path + ": cannot write");
}

std::string GenerateTable(const Table& table, const std::string& file, const std::string& symbol) {
    std::ostringstream out;
    out << "// Generated by velmora-tablegen from knowledge/data/" << file
        << " (UTF-8, compiled to GBK). Do not edit.\n"
        << "#include \"facilities/EmbeddedTable.h\"\n\n"
        << "#include <cstdint>\n#include <string_view>\n\n"
        << "namespace velmora::data {\n\nnamespace {\n\n"
        << "// Every cell, row by row, back to back; kCellEnds gives where each ends.\n"
        << "constexpr char kBytes[] =";
    std::size_t end = 0;
    std::vector<std::size_t> ends;
    for (const Row& row : table.rows) {
        out << "\n   ";
        for (const std::string& field : row.gbk) {
            out << ' ' << Literal(field);
            end += field.size();
            ends.push_back(end);
        }
    }
    out << (table.rows.empty() ? " \"\";\n" : ";\n") << "\nconstexpr std::uint32_t kCellEnds[] = {";
    for (std::size_t i = 0; i < ends.size(); ++i)
        out << (i % 16 == 0 ? "\n   " : "") << ' ' << ends[i] << ',';
    if (ends.empty())
        out << "0";
    out << "\n};\n\nconstexpr std::uint32_t kLines[] = {";
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        out << (i % 16 == 0 ? "\n   " : "") << ' ' << table.rows[i].line << ',';
    if (table.rows.empty())
        out << "0";
    out << "\n};\n\n} // namespace\n\n"
        << "extern const EmbeddedTable " << symbol << ";\n"
        << "const EmbeddedTable " << symbol << "{\"" << file << "\", " << table.columns.size() << ", {}, "
        << "std::span<const std::uint32_t>(kLines, " << table.rows.size() << "), "
        << "std::string_view(kBytes, " << end << "), "
        << "std::span<const std::uint32_t>(kCellEnds, " << ends.size() << ")};\n\n"
        << "} // namespace velmora::data\n";
    return out.str();
}

std::string GenerateTexts(const Table& table, const std::string& file, const std::string& ns) {
    if (table.columns != std::vector<std::string>{"name", "text"}) {
        throw InputError(file, 2, "a text table has the columns 'name' and 'text'");
    }
    std::map<std::string, std::size_t> seen;
    std::ostringstream out;
    out << "// Generated by velmora-tablegen from knowledge/data/" << file
        << " (UTF-8, compiled to GBK). Do not edit.\n"
        << "#pragma once\n\n#include \"facilities/GbkText.h\"\n\nnamespace " << ns << " {\n\n";
    for (const Row& row : table.rows) {
        const std::string& name = row.utf8[0];
        const bool identifier =
            name.size() > 1 && name[0] == 'k' &&
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
                std::string::npos;
        if (!identifier)
            throw InputError(file, row.line, "'" + name + "' is no constant name like kName");
        if (!seen.emplace(name, row.line).second)
            throw InputError(file, row.line, "'" + name + "' is defined twice");
        out << "// " << CommentSafe(row.utf8[1]) << "\n"
            << "inline constexpr velmora::GbkView " << name << "{std::string_view(" << Literal(row.gbk[1]) << ", "
            << row.gbk[1].size() << ")};\n";
    }
    out << "\n} // namespace " << ns << "\n";
    return out.str();
}

std::map<std::string, std::string> ParseOptions(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 2; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    return options;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2)
            throw std::runtime_error("usage: velmora-tablegen table|texts --input F --output F ...");
        const std::string mode = argv[1];
        auto options = ParseOptions(argc, argv);
        const std::string input = options["--input"];
        const std::string output = options["--output"];
        const std::string file = std::filesystem::path(input).filename().string();
        const Table table = ReadTable(input);
        if (mode == "table") {
            CheckKinds(table, ParseKinds(options["--columns"]), file);
            WriteIfChanged(output, GenerateTable(table, file, options["--symbol"]));
        } else if (mode == "texts") {
            WriteIfChanged(output, GenerateTexts(table, file, options["--namespace"]));
        } else {
            throw std::runtime_error("unknown mode '" + mode + "'");
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "velmora-tablegen: " << error.what() << '\n';
        return 1;
    }
}
