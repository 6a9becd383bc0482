#include "facilities/TraditionalConverter.h"

#include "facilities/TextCodec.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <opencc/SimpleConverter.hpp>

namespace velmora {
namespace {

using test::G;

class TraditionalConverterTest : public ::testing::Test {
protected:
    TraditionalConverter converter{{G("范"), G("于")}};
};

TEST_F(TraditionalConverterTest, convertsEachCharacterAndKeepsTheCount) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"伟", "偉"}, {"欧阳", "歐陽"}, {"张小明", "張小明"}, {"龜", "龜"}, {"abc 1", "abc 1"}, {"", ""}, {"  ", "  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converter.toTraditional(G(c.in)), G(c.out)) << c.in;
    }
}

TEST_F(TraditionalConverterTest, keepsListedNameCharactersAsWritten) {
    EXPECT_EQ(converter.toTraditional(G("范于")), G("范于"));
    EXPECT_EQ(TraditionalConverter({}).toTraditional(G("范")), G("範"));
}

TEST_F(TraditionalConverterTest, keepsACharacterWhoseTraditionalFormGbkCannotHold) {
    // OpenCC turns 鹮 into 䴉, which GBK lacks.
    EXPECT_EQ(converter.toTraditional(G("鹮")), G("鹮"));
}

TEST_F(TraditionalConverterTest, leavesBytesThatAreNoCharacterAlone) {
    EXPECT_EQ(converter.toTraditional(GbkView{"\xB0"}), GbkText{"\xB0"});
}

// The converter loads s2t's character dictionary alone; every GBK character must still come out as under the whole
// s2t configuration, phrases included.
TEST(TraditionalConverter, convertsEveryGbkCharacterAsTheWholeS2tConfiguration) {
    const TraditionalConverter converter({});
    const opencc::SimpleConverter whole("s2t.json");
    int compared = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const GbkText character{std::string{static_cast<char>(lead), static_cast<char>(trail)}};
            const std::string utf8 = GbkToUtf8(character);
            if (utf8.find("\xEF\xBF\xBD") != std::string::npos) {
                continue; // no character at this code
            }
            const auto expected = Utf8ToGbk(whole.Convert(utf8));
            const GbkText wanted = expected && expected->size() == 2 ? *expected : character;
            EXPECT_EQ(GbkToUtf8(converter.toTraditional(character)), GbkToUtf8(wanted)) << utf8;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20000);
}

} // namespace
} // namespace velmora
