// The UTF-8 edge of the core: what the window and the command line hand in and get back.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <string>
#include <string_view>

namespace velmora {

// GBK bytes of a UTF-8 text. Fails, naming the first offending character, when the text is not valid UTF-8
// or holds a character that GBK cannot hold (an emoji, a rare extension character, the euro sign, a tag
// character that a plain conversion would drop silently).
Result<GbkText> Utf8ToGbk(std::string_view utf8);

// UTF-8 form of GBK bytes. A byte sequence that is no GBK character shows as U+FFFD.
std::string GbkToUtf8(GbkView gbk);

} // namespace velmora
