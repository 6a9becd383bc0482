// Shared pieces of the fuzz targets: property checks that stop the run, and UTF-8 constants in GBK.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/TextCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmora::fuzz {

// Stops the run with a message when a property does not hold; libFuzzer then keeps the input as a crash.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The GBK form of a UTF-8 constant of the fuzz target itself.
inline GbkText Gbk(std::string_view utf8) {
    auto gbk = Utf8ToGbk(utf8);
    Check(gbk.ok(), "a constant of the fuzz target is no GBK text");
    return std::move(gbk).value();
}

// The fuzz input as a GBK view.
inline GbkView InputText(const std::uint8_t* data, std::size_t size) {
    return GbkView{std::string_view(reinterpret_cast<const char*>(data), size)};
}

// True when bytes is well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing
// beyond U+10FFFF.
inline bool IsUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
        const unsigned char lead = byte(0);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        if (pos + length > bytes.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0u) != 0x80u) {
                return false;
            }
            codePoint = codePoint << 6 | (byte(i) & 0x3Fu);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
            return false;
        }
        pos += length;
    }
    return true;
}

} // namespace velmora::fuzz
