#include "facilities/MessageFormat.h"

namespace velmora {

std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kSlot = "{}";
    std::string filled;
    filled.reserve(pattern.size() + 16);
    auto value = values.begin();
    std::size_t from = 0;
    for (std::size_t slot; value != values.end() && (slot = pattern.find(kSlot, from)) != std::string_view::npos;) {
        filled.append(pattern.substr(from, slot - from)).append(*value++);
        from = slot + kSlot.size();
    }
    return filled.append(pattern.substr(from));
}

GbkText FillText(GbkView pattern, std::initializer_list<GbkView> values) {
    GbkText filled;
    auto value = values.begin();
    std::size_t from = 0;
    for (std::size_t pos = 0; pos < pattern.size();) {
        if (value != values.end() && pattern.bytes().substr(pos, 2) == "{}") {
            filled += pattern.substr(from, pos - from);
            filled += *value++;
            pos += 2;
            from = pos;
            continue;
        }
        // A GBK lead byte (0x81 and above) takes the byte after it, whatever that byte is.
        pos += static_cast<unsigned char>(pattern.bytes()[pos]) >= 0x81 && pos + 1 < pattern.size() ? 2u : 1u;
    }
    filled += pattern.substr(from);
    return filled;
}

} // namespace velmora
