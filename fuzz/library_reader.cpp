// Fuzz target: arbitrary bytes as a name-library file, deciphered, parsed, and loaded from a folder as zm.fne.
#include "FuzzSupport.h"
#include "facilities/GbkText.h"
#include "facilities/LibraryCipher.h"
#include "generation/NameLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace velmora;
using namespace velmora::generation;
using fuzz::Check;

// The pass phrase of the seed libraries under fuzz/corpus/library_reader, used for the direct decipherment and,
// through the setting, for the boys' library that LoadNameLibrary reads.
constexpr const char* kPassphrase = "velmora-fuzz";

// A scratch folder for zm.fne, removed with its contents when the fuzzer exits.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
        setenv("VELMORA_MALE_LIBRARY_PASSPHRASE", kPassphrase, 1);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

const ScratchFolder& Folder() {
    static const ScratchFolder folder;
    return folder;
}

std::uint64_t ReadUint64(std::string_view bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
    }
    return value;
}

// True for a file whose header asks for a key derivation within the accepted limits but dearer than the one that
// EncryptData writes: up to 10 passes over 256 MiB, seconds per call. Such inputs would only slow the search down.
bool AsksForCostlyKey(std::string_view file) {
    if (file.size() < kLibraryHeaderSize || !file.starts_with(kLibraryMagic)) {
        return false;
    }
    const std::uint64_t ops = ReadUint64(file, kLibraryMagic.size() + 17);
    const std::uint64_t mem = ReadUint64(file, kLibraryMagic.size() + 25);
    const bool accepted = ops <= kMaxLibraryOpsLimit && mem <= kMaxLibraryMemLimit;
    return accepted && ops * mem > kLibraryOpsLimit * kLibraryMemLimit;
}

void CheckEntries(const NameLibrary& library) {
    for (const GbkText& entry : library) {
        Check(!entry.empty(), "a library entry is never empty");
        Check(entry.bytes().find("\r\n") == std::string::npos, "a library entry is one line");
    }
}

void CheckLoadedLibrary(std::string_view file, const Result<std::string>& plain) {
    const std::filesystem::path path = Folder().path() / LibraryFileName(Sex::Male);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        Check(static_cast<bool>(out.flush()), "the scratch library file can be written");
    }
    const Result<NameLibrary> loaded = LoadNameLibrary(Sex::Male, {Folder().path()});
    std::error_code ignored;
    std::filesystem::remove(path, ignored);

    if (!plain) {
        Check(!loaded && loaded.error().message == "字库男已损坏 无法生成", "an undecipherable library is damaged");
        return;
    }
    const NameLibrary expected = ParseNameLibraryText(GbkView{*plain});
    if (expected.empty()) {
        Check(!loaded && loaded.error().message == "字库男为空 无法生成", "a library without entries is empty");
    } else {
        Check(loaded && *loaded == expected, "a loaded library holds the entries of its deciphered text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    const NameLibrary raw = ParseNameLibraryText(GbkView{file});
    CheckEntries(raw);

    if (AsksForCostlyKey(file)) {
        return 0;
    }
    const Result<std::string> plain = DecryptData(file, kPassphrase);
    if (plain) {
        Check(plain->size() + kLibraryHeaderSize + kLibraryTagSize == file.size(),
              "the plain text is the file less its header and tag");
        CheckEntries(ParseNameLibraryText(GbkView{*plain}));
    } else {
        Check(!plain.error().message.empty(), "a failed decipherment says why");
    }
    CheckLoadedLibrary(file, plain);
    return 0;
}
