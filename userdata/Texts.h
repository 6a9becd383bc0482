// Messages of the user files: a text of the built-in table with its "%1", "%2" … filled in.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::userdata {

// The UTF-8 form of text (GBK) with every "%1" replaced by the first of args (UTF-8), "%2" by the second, and so on.
std::string FormatMessage(GbkView text, std::initializer_list<std::string_view> args = {});

// An Error of kind with FormatMessage(text, args) as its message.
Error MakeError(ErrorKind kind, GbkView text, std::initializer_list<std::string_view> args = {});

// One character of a UTF-8 text: its code point and its bytes.
struct CodePoint {
    char32_t value = 0;
    std::string_view bytes;
};

// The characters of utf8, or nothing when it is not well-formed UTF-8 (a stray or missing continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF).
std::optional<std::vector<CodePoint>> DecodeUtf8(std::string_view utf8);

// True for a Chinese character: the unified ideographs and their extensions, the compatibility ideographs and 〇.
bool IsHanzi(char32_t value) noexcept;

} // namespace velmora::userdata
