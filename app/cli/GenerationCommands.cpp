#include "app/cli/Invocation.h"
#include "facilities/LibraryCipher.h"
#include "facilities/TextCodec.h"
#include "generation/NameLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace velmora::cli {

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// The library text of a plain list: its lines (LF or CR LF; "# " lines left out) in GBK, joined by CR LF.
Result<GbkText> ListToLibraryText(std::string_view list) {
    std::string joined;
    bool first = true;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        list.remove_prefix(std::min(end + 1, list.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("# ")) {
            continue;
        }
        if (!first) {
            joined.append("\r\n");
        }
        joined.append(line);
        first = false;
    }
    return Utf8ToGbk(joined);
}

// The plain list of a library text: UTF-8, each line ended by LF.
std::string LibraryTextToList(GbkView plain) {
    const std::string utf8 = GbkToUtf8(plain);
    std::string list;
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        if (utf8.compare(pos, 2, "\r\n") != 0) {
            list.push_back(utf8[pos]);
        }
    }
    if (!list.empty() && !list.ends_with('\n')) {
        list.push_back('\n');
    }
    return list;
}

} // namespace

int LibraryCommand(const Invocation& call) {
    const std::vector<std::string>& args = call.args;
    if (args.empty() || (args[0] != "encrypt" && args[0] != "decrypt")) {
        return call.usageError("library takes encrypt or decrypt");
    }
    std::optional<generation::Sex> sex;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--sex" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            if (text != "男" && text != "女") {
                return call.usageError("--sex takes 男 or 女");
            }
            sex = text == "男" ? generation::Sex::Male : generation::Sex::Female;
        } else if (args[i].starts_with("--")) {
            return call.usageError("library: unknown option '" + args[i] + "'");
        } else {
            files.push_back(args[i]);
        }
    }
    if (!sex || files.size() != 2) {
        return call.usageError("library " + args[0] + " takes --sex 男|女, an input file and an output file");
    }
    const std::string& inPath = files[0];
    const std::string& outPath = files[1];

    const std::optional<std::string> in = ReadFile(inPath);
    if (!in) {
        return call.inputError("无法读取文件 " + inPath);
    }
    const GbkText passphrase = generation::LibraryPassphrase(*sex);
    std::string out;
    if (args[0] == "encrypt") {
        const Result<GbkText> plain = ListToLibraryText(*in);
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = EncryptData(plain->bytes(), passphrase.bytes());
    } else {
        const Result<std::string> plain = DecryptData(*in, passphrase.bytes());
        if (!plain) {
            return call.inputError(inPath + ": " + plain.error().message);
        }
        out = LibraryTextToList(GbkView{*plain});
    }
    if (!WriteFile(outPath, out)) {
        return call.inputError("无法写入文件 " + outPath);
    }
    return kExitOk;
}

} // namespace velmora::cli
