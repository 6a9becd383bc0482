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
