#include "facilities/TextCodec.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Utf8ToGbk, convertsChineseAndAsciiBothWays) {
    const auto gbk = Utf8ToGbk("王小明 abc，。");
    ASSERT_TRUE(gbk.ok()) << gbk.error().message;
    EXPECT_EQ(gbk->bytes().substr(0, 2), "\xCD\xF5"); // 王
    EXPECT_EQ(gbk->size(), 3u * 2 + 4 + 2 * 2);
    EXPECT_EQ(GbkToUtf8(*gbk), "王小明 abc，。");
}

TEST(Utf8ToGbk, refusesCharactersGbkCannotHoldAndNamesThem) {
    const struct {
        const char* text;
        const char* named;
    } cases[] = {
        {"王😀", "U+1F600"},               // emoji
        {"𠀀", "U+20000"},                // CJK extension B
        {"€", "U+20AC"},                  // iconv would make it the lone byte 0x80
        {"a\xF3\xA0\x81\x81", "U+E0041"}, // tag character that iconv drops without an error
        {"한", "U+D55C"},                 // Hangul syllable
    };
    for (const auto& c : cases) {
        const auto gbk = Utf8ToGbk(c.text);
        ASSERT_FALSE(gbk.ok()) << c.text;
        EXPECT_NE(gbk.error().message.find(c.named), std::string::npos) << gbk.error().message;
    }
}

TEST(Utf8ToGbk, refusesMalformedUtf8) {
    for (const char* bad : {"\xFF", "\xC3", "\xE4\xB8", "\xC0\x80", "\xED\xA0\x80"}) {
        EXPECT_FALSE(Utf8ToGbk(bad).ok()) << bad;
    }
}

TEST(GbkToUtf8, showsBytesThatAreNoCharacterAsReplacement) {
    EXPECT_EQ(GbkToUtf8(GbkView{"a\xB0"}), "a\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8(GbkView{""}), "");
}

} // namespace
} // namespace velmora
