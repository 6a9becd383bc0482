// The two name libraries: the enciphered lists of boys' and girls' name characters that candidates are drawn from.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "facilities/Sex.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace velmora::generation {

using velmora::Sex;

// Male for the text "男", female for any other text (the empty text included).
Sex SexFromText(GbkView text) noexcept;

// The pass phrase of a sex's library file: the setting VELMORA_MALE_LIBRARY_PASSPHRASE or
// VELMORA_FEMALE_LIBRARY_PASSPHRASE (UTF-8) in GBK when it is set and not empty, else the built-in default. A
// setting that GBK cannot hold is used as its UTF-8 bytes.
GbkText LibraryPassphrase(Sex sex);

// File name of a sex's library: "zm.fne" for boys, "zw.fne" for girls.
const char* LibraryFileName(Sex sex) noexcept;

// Library files larger than this are taken as damaged without reading them (16 MiB).
inline constexpr std::uintmax_t kMaxLibraryFileSize = std::uintmax_t{16} << 20;

// The entries of a library, in file order; each is meant to be one Chinese character.
using NameLibrary = std::vector<GbkText>;

// The entries of a deciphered library text: blanks at the beginning and end of the whole text removed, every
// CR LF CR LF replaced by CR LF in one pass from left to right, the text split at CR LF and empty lines dropped. A
// blank at the start or end of a later line stays part of its entry. Empty for a text without entries.
NameLibrary ParseNameLibraryText(GbkView plain);

// The library text of a plain list (UTF-8): its lines (LF or CR LF; lines starting "# " left out) in GBK, joined by
// CR LF. Fails for text that is not UTF-8 or holds a character GBK cannot hold.
Result<GbkText> LibraryTextFromList(std::string_view list);

// The plain list of a library text: UTF-8, each line ended by LF.
std::string ListFromLibraryText(GbkView plain);

// Reads and deciphers the library of sex from the first of folders that holds its file (only that sex's file is
// read). Fails with "字库男不存在 无法生成" / "字库女不存在 无法生成" when no folder holds it; with "字库男已损坏
// 无法生成" / "字库女已损坏 无法生成" when the file cannot be read, is a folder, is larger than kMaxLibraryFileSize or
// cannot be deciphered; with "字库男为空 无法生成" / "字库女为空 无法生成" when it holds no entries.
Result<NameLibrary> LoadNameLibrary(Sex sex, const std::vector<std::filesystem::path>& folders);

} // namespace velmora::generation
