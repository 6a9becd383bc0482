// Filling in the values of a message from the message table.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/MessageTexts.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// The pattern with each "{}" replaced by the next value, in order; "{}" left over when values run out, values left
// over ignored.
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values);

// The same for a GBK pattern: "{}" counts only where it starts a character, never inside a two-byte one.
GbkText FillText(GbkView pattern, std::initializer_list<GbkView> values);

} // namespace velmora
