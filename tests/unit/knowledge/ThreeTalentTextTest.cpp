#include "knowledge/ThreeTalentText.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora::knowledge {
namespace {

using test::U;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    return lines;
}

TEST(ThreeTalentText, holdsAll125ConfigurationsInFourLineBlocks) {
    const std::vector<std::string> lines = Lines(U(ThreeTalentText()));
    ASSERT_EQ(lines.size(), 125u * 5);
    const std::set<std::string> verdicts{"（吉）", "（半吉）", "（凶）", "（半凶）"};
    std::set<std::string> configurations;
    for (std::size_t block = 0; block < 125; ++block) {
        const auto& odd = lines[block * 5];
        const auto& elements = lines[block * 5 + 1];
        const auto& even = lines[block * 5 + 2];
        const auto& reading = lines[block * 5 + 3];
        EXPECT_EQ(lines[block * 5 + 4], "") << "an empty line follows each block";
        configurations.insert(elements);
        // Each numeral line pairs with its element line: 一/二 木, 三/四 火, 五/六 土, 七/八 金, 九/十 水.
        EXPECT_EQ(odd.size(), elements.size()) << block;
        EXPECT_EQ(even.size(), elements.size()) << block;
        bool endsInVerdict = false;
        for (const std::string& verdict : verdicts) {
            endsInVerdict = endsInVerdict || reading.ends_with(verdict);
        }
        EXPECT_TRUE(endsInVerdict) << reading;
    }
    EXPECT_EQ(configurations.size(), 125u);
}

TEST(ThreeTalentText, runsFromWoodWoodWoodToWaterWaterWater) {
    const std::vector<std::string> lines = Lines(U(ThreeTalentText()));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "　　一 一 一");
    EXPECT_EQ(lines[1], "　　木 木 木");
    EXPECT_EQ(lines[2], "　　二 二 二");
    EXPECT_TRUE(lines[3].ends_with("（吉）"));
    EXPECT_EQ(lines[6], "　　木 木 火") << "地才 changes fastest";
    EXPECT_EQ(lines[5], "　　一 一 三");
    EXPECT_EQ(lines[7], "　　二 二 四");
    const std::size_t last = lines.size() - 5;
    EXPECT_EQ(lines[last + 1], "　　水 水 水");
    EXPECT_EQ(lines[last], "　　九 九 九");
    EXPECT_EQ(lines[last + 2], "　　十 十 十");
    EXPECT_TRUE(lines[last + 3].ends_with("（凶）"));
    // 金 金 火 is there too.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "　　金 金 火"), lines.end());
}

} // namespace
} // namespace velmora::knowledge
