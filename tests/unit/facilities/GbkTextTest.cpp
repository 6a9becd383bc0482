/*
 * Tests the GBK text primitives: splitting into characters, trimming blanks, reading and writing
 * integers, byte-wise joining and ordering, and filling {} slots. The tests pin the byte rule that
 * SplitCharacters and FillText share, where a byte above 122 starts a two-byte character.
 * SplitBytes turns the split result into plain byte strings so that it can be compared with
 * literal lists.
 */
#include "facilities/GbkText.h"

#include "facilities/MessageFormat.h"
#include "tests/support/TestSupport.h"

#include <climits>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::G;

std::vector<std::string> SplitBytes(std::string_view bytes) {
    std::vector<std::string> out;
    for (const GbkText& character : SplitCharacters(GbkView{bytes}))
        out.push_back(character.bytes());
    return out;
}

TEST(SplitCharacters, walksTwoByteCharactersAndSingleBytes) {
    const GbkText name = G("王小明");
    const auto characters = SplitCharacters(name);
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[0], G("王"));
    EXPECT_EQ(characters[2], G("明"));

    EXPECT_EQ(SplitBytes(G("a王1").bytes()), (std::vector<std::string>{"a", G("王").bytes(), "1"}));
    // CR and LF are single-byte characters of their own.
    EXPECT_EQ(SplitBytes("\r\n"), (std::vector<std::string>{"\r", "\n"}));
}

// Text made only of ASCII blanks splits into nothing at all, while blanks next to other text are
// kept as characters.
TEST(SplitCharacters, emptyAndBlankTextsHaveNoCharacters) {
    EXPECT_TRUE(SplitBytes("").empty());
    EXPECT_TRUE(SplitBytes(" ").empty());
    EXPECT_TRUE(SplitBytes("    ").empty());
}

TEST(SplitCharacters, blanksInsideOrAroundOtherTextAreCharacters) {
    EXPECT_EQ(SplitBytes(" " + G("王").bytes() + " "), (std::vector<std::string>{" ", G("王").bytes(), " "}));
}

// '{' is 123, so it swallows the following 'a' into one two-byte character. A lead byte at the
// very end stands alone as a one-byte character.
TEST(SplitCharacters, byteAbove122StartsATwoByteCharacterAndALastOneStandsAlone) {
    EXPECT_EQ(SplitBytes("{a"), (std::vector<std::string>{"{a"}));     // '{' is 123
    EXPECT_EQ(SplitBytes("zz"), (std::vector<std::string>{"z", "z"})); // 'z' is 122
    EXPECT_EQ(SplitBytes(G("王").bytes() + "\xB0"), (std::vector<std::string>{G("王").bytes(), "\xB0"}));
    EXPECT_EQ(SplitBytes("\xFF"), (std::vector<std::string>{"\xFF"}));
}

TEST(TrimBlanks, removesAsciiAndFullWidthBlanksAtBothEndsOnly) {
    EXPECT_EQ(TrimBlanks(G("  王 明  ")), G("王 明"));
    // The full-width blank is a two-byte GBK character, and it is trimmed like an ASCII space.
    EXPECT_EQ(TrimBlanks(G("　林　")), G("林"));
    EXPECT_EQ(TrimBlanks(G("   ")), GbkText{});
    EXPECT_EQ(TrimBlanks(GbkText{}), GbkText{});
    // A trail byte 0xA1 followed by a lead 0xA1 is no full-width blank: "°" (A1E3) then 'x'.
    EXPECT_EQ(TrimBlanks(G("x°")), G("x°"));
}

TEST(ToInteger, readsNumbersAndTreatsAnythingElseAsZero) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {" 42", 42},
        {"12abc", 12},
        {"-", 0},
        {"2019310", 2019310},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Leading blanks and one sign are read, reading stops at the first non-digit, out-of-range
    // values clamp to INT_MAX or INT_MIN, and text with no digits gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(ToInteger(GbkView{c.text}), c.value) << c.text;
    }
    // Chinese numerals are not digits, so they give 0.
    EXPECT_EQ(ToInteger(G("五")), 0);
}

TEST(GbkText, concatenatesAndComparesByBytes) {
    const GbkText joined = G("王") + G("明");
    EXPECT_EQ(joined, G("王明"));
    EXPECT_EQ(joined.size(), 4u);
    // Ordering compares raw bytes, so it follows GBK code order.
    EXPECT_LT(G("啊"), G("阿")); // GBK order
    EXPECT_EQ(FromInteger(-12), GbkText{"-12"});
}

TEST(FillText, fillsSlotsThatStartACharacterOnly) {
    // Slots are filled left to right from the list.
    EXPECT_EQ(FillText(G("{}与{}同名"), {G("王志文"), G("演员")}), G("王志文与演员同名"));
    EXPECT_EQ(FillText(G("{}{}"), {G("甲")}), G("甲{}")) << "a slot without a value stays";
    // 0x81 0x7B is one character whose second byte is "{": with the "}" after it, it is no slot.
    const GbkText tricky{std::string("\x81\x7B}{}")};
    // The scan moves whole characters, so the "{" that is the second byte of 0x81 0x7B is never
    // taken for a slot opener, and only the later "{}" is filled.
    EXPECT_EQ(FillText(tricky, {G("乙")}), GbkText{std::string("\x81\x7B}") + G("乙").bytes()});
}

} // namespace
} // namespace velmora
