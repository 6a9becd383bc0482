#include "tests/support/TestSupport.h"

#include "facilities/TextCodec.h"

#include <gtest/gtest.h>
#include <ostream>

namespace velmora::test {

GbkText G(std::string_view utf8) {
    auto gbk = Utf8ToGbk(utf8);
    if (!gbk) {
        ADD_FAILURE() << "test text not GBK: " << gbk.error().message;
        return {};
    }
    return std::move(gbk).value();
}

std::string U(GbkView gbk) {
    return GbkToUtf8(gbk);
}

std::vector<GbkText> Gb2312Hanzi() {
    std::vector<GbkText> all;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9) {
                continue;
            }
            all.emplace_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return all;
}

const knowledge::KnowledgeTables& Tables() {
    static const knowledge::KnowledgeTables tables;
    return tables;
}

} // namespace velmora::test

namespace velmora {

void PrintTo(const GbkText& text, std::ostream* out) {
    PrintTo(text.view(), out);
}
void PrintTo(GbkView text, std::ostream* out) {
    *out << '"' << GbkToUtf8(text) << '"';
}

} // namespace velmora
