// Test helpers: expectations are written in UTF-8 and converted once, here.
#pragma once

#include "facilities/GbkText.h"
#include "knowledge/KnowledgeTables.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// The GBK form of a UTF-8 literal; fails the test for a character GBK cannot hold.
GbkText G(std::string_view utf8);

// The UTF-8 form of a GBK text.
std::string U(GbkView gbk);

// Every GB2312 hanzi in code order (6,763): rows 0xB0 to 0xF7, cells 0xA1 to 0xFE, less the five unused cells
// at the end of row 0xD7.
std::vector<GbkText> Gb2312Hanzi();

// One set of knowledge tables for the whole test program (they are read-only).
const knowledge::KnowledgeTables& Tables();

} // namespace velmora::test

namespace velmora {
// Lets GoogleTest print GBK texts readably.
void PrintTo(const GbkText& text, std::ostream* out);
void PrintTo(GbkView text, std::ostream* out);
} // namespace velmora
