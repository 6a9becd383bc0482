// Test helpers: expectations are written in UTF-8 and converted once, here.
#pragma once

#include "facilities/GbkText.h"
#include "knowledge/KnowledgeTables.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace velmora::test {

// The GBK form of a UTF-8 literal; fails the test for a character GBK cannot hold.
GbkText G(std::string_view utf8);

// The UTF-8 form of a GBK text.
std::string U(GbkView gbk);

// One set of knowledge tables for the whole test program (they are read-only).
const knowledge::KnowledgeTables& Tables();

} // namespace velmora::test

namespace velmora {
// Lets GoogleTest print GBK texts readably.
void PrintTo(const GbkText& text, std::ostream* out);
void PrintTo(GbkView text, std::ostream* out);
} // namespace velmora
