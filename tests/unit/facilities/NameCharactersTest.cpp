/*
 * Tests NameCharacters::from, which accepts text only when it is whole two-byte GBK characters and
 * otherwise fails with ErrorKind::Text, quoting the first offending byte. It also tests
 * ParseSurname and ParseGivenName, which trim blanks before checking how many characters were
 * typed. Both give an "enter" message for empty input and a characters message for bad or too many
 * characters.
 */
#include "facilities/NameCharacters.h"

#include "facilities/MessageTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::G;

TEST(NameCharacters, splitsIntoWholeTwoByteCharacters) {
    const auto name = NameCharacters::from(G("欧阳晋"));
    ASSERT_TRUE(name.ok());
    ASSERT_EQ(name->size(), 3u);
    EXPECT_EQ(GbkText{(*name)[0]}, G("欧"));
    EXPECT_EQ(GbkText{name->back()}, G("晋"));
    // slice(0, 2) takes the first two characters, four bytes.
    EXPECT_EQ(GbkText{name->slice(0, 2).text()}, G("欧阳"));
    std::vector<GbkText> walked;
    for (const GbkView character : *name) {
        walked.emplace_back(character);
    }
    // Iterating yields views whose texts equal parts(), one per character.
    EXPECT_EQ(walked, name->parts());
    EXPECT_EQ(walked.size(), 3u);
}

TEST(NameCharacters, refusesAnythingButTwoByteCharactersNamingTheFirst) {
    struct Case {
        std::string bytes;
        std::string named;
    };
    // In these cases a letter is quoted as itself, while a blank or a high byte is quoted in hex.
    const std::vector<Case> cases = {
        {G("A明").bytes(), "A"},
        {G("明A").bytes(), "A"},
        {G("明 ").bytes(), "0x20"},
        {G("林").bytes() + "\xB0", "0xB0"},     // a lead byte with nothing after it
        {"\xB0\x0A", "0xB0"},                   // a lead byte whose next byte cannot end a character
        {"\x80\x80", "0x80"},                   // no GBK lead byte
        {G("明").bytes() + "\xB0\x7F", "0xB0"}, // 0x7F ends no character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const auto name = NameCharacters::from(GbkView{c.bytes});
        ASSERT_FALSE(name.ok());
        EXPECT_EQ(name.error().kind, ErrorKind::Text);
        // The offending byte appears inside “” in the message.
        EXPECT_NE(name.error().message.find("“" + c.named + "”"), std::string::npos) << name.error().message;
    }
}

TEST(NameCharacters, emptyTextIsAnEmptyName) {
    // from accepts empty text as a name of no characters. The Parse functions are the ones that
    // demand input.
    const auto name = NameCharacters::from(GbkView{});
    ASSERT_TRUE(name.ok());
    EXPECT_TRUE(name->empty());
    EXPECT_EQ(name->begin(), name->end());
}

TEST(ParseSurnameAndGivenName, trimBlanksAndCheckTheNumberOfCharacters) {
    struct Case {
        const char* typed;
        bool surnameOk;
        bool givenOk;
    };
    // In these cases a surname passes with one or two characters and a given name with up to
    // three. Blanks inside the name fail, while blanks at either end are trimmed away.
    const Case cases[] = {
        {"王", true, true},  {" 欧阳　", true, true}, {"王小明", false, true}, {"一二三四", false, false},
        {"A", false, false}, {"王 明", false, false}, {"", false, false},      {"　 ", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseSurname(G(c.typed)).ok(), c.surnameOk);
        EXPECT_EQ(ParseGivenName(G(c.typed)).ok(), c.givenOk);
    }
    EXPECT_EQ(ParseSurname(G(" 欧阳　"))->size(), 2u);
    // A blank-only entry trims to nothing, so it gets the "enter" message rather than the
    // characters message.
    EXPECT_EQ(ParseSurname(G("　")).error().message, message::kEnterSurname);
    EXPECT_EQ(ParseSurname(G("A")).error().message, message::kSurnameCharacters);
    EXPECT_EQ(ParseGivenName(G("")).error().message, message::kEnterGivenName);
    EXPECT_EQ(ParseGivenName(G("一二三四")).error().message, message::kGivenNameCharacters);
}

} // namespace
} // namespace velmora
