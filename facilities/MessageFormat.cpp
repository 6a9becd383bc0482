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

} // namespace velmora
