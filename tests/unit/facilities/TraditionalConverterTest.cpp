#include "facilities/TraditionalConverter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace velmora
