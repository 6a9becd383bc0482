#include "analysis/NameQuality.h"

#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

NameQuality Judged(const char* surname, const char* given, std::optional<Sex> sex) {
    QualityContext context;
    context.sex = sex;
    const QualityModel model(Tables(), context, *NameCharacters::from(G(surname)));
    return model.evaluate(*NameCharacters::from(G(given)), true);
}

int PointsOf(const NameQuality& quality, QualityAspect aspect) {
    return quality.parts[static_cast<std::size_t>(aspect)].points;
}

bool HasConWith(const NameQuality& quality, const std::string& piece) {
    return std::any_of(quality.cons.begin(), quality.cons.end(),
                       [&](const GbkText& con) { return U(con).find(piece) != std::string::npos; });
}

constexpr int kPairingMost = kQualityMaxima[static_cast<std::size_t>(QualityAspect::Pairing)];

// A reviewed good word is the whole of 搭配 for the sex it suits, little for the other, and counts fully in a report
// that has no sex to go by.
TEST(NameQuality, aGoodWordCountsFullyForTheSexItSuits) {
    struct Case {
        const char* given;
        std::optional<Sex> sex;
        bool full;            // the whole of 搭配; else a little, with a point to consider
        const char* conPiece; // what that point says
    };
    const Case cases[] = {
        {"云舒", Sex::Female, true, ""}, {"云舒", Sex::Male, false, "女孩"},   {"云舒", std::nullopt, true, ""},
        {"致远", Sex::Male, true, ""},   {"致远", Sex::Female, false, "男孩"}, {"若水", Sex::Male, true, ""},
        {"若水", Sex::Female, true, ""},
    };
    for (const Case& c : cases) {
        const NameQuality quality = Judged("王", c.given, c.sex);
        const int pairing = PointsOf(quality, QualityAspect::Pairing);
        const std::string label = std::string(c.given) + (c.sex ? (*c.sex == Sex::Male ? " boy" : " girl") : " none");
        if (c.full) {
            EXPECT_EQ(pairing, kPairingMost) << label;
        } else {
            EXPECT_GT(pairing, 0) << label;
            EXPECT_LT(pairing, kPairingMost / 2) << label;
            EXPECT_TRUE(HasConWith(quality, c.conPiece)) << label;
        }
    }
    // Two characters that form no word get nothing for their pairing.
    EXPECT_EQ(PointsOf(Judged("李", "韶素", Sex::Female), QualityAspect::Pairing), 0);
}

// A one-character name carries the name alone: fully with a character the review keeps as a one-character name of
// the child's sex, partly with another elegant one, not at all with a plain one.
TEST(NameQuality, aOneCharacterNameLeansOnAReviewedCharacter) {
    const auto pairing = [](const char* given, Sex sex) {
        return PointsOf(Judged("张", given, sex), QualityAspect::Pairing);
    };
    EXPECT_EQ(pairing("砚", Sex::Male), kPairingMost);
    EXPECT_GT(pairing("彧", Sex::Male), 0);
    EXPECT_LT(pairing("彧", Sex::Male), kPairingMost);
    EXPECT_EQ(pairing("城", Sex::Male), 0);
    EXPECT_LT(pairing("砚", Sex::Female), kPairingMost);
    // A listed one-character name (琛 starts and ends no good word and stands in no three-character name) lends
    // nothing to the phrase bound of a longer name.
    QualityContext context;
    context.sex = Sex::Male;
    const QualityModel model(Tables(), context, *NameCharacters::from(G("张")));
    for (std::size_t place = 0; place < 3; ++place) {
        EXPECT_EQ(model.pairingBonusShare(G("琛"), place, 3), 0.0) << place;
    }
    EXPECT_GT(model.pairingBonusShare(G("怀"), 0, 3), 0.0);
}

// Of three characters a reviewed three-character name reads as one idea, and next a character before a good word
// that it colours; two words chained or a word with a character bolted on after it read as stacked.
TEST(NameQuality, threeCharactersReadAsOneIdeaAsAListedNameOrACharacterBeforeAWord) {
    const NameQuality listed = Judged("刘", "怀瑾瑜", Sex::Male); // listed; 瑾 and 瑜 share a radical
    const NameQuality tail = Judged("刘", "韶思远", Sex::Male);   // 韶 before 思远
    const NameQuality chain = Judged("刘", "思远航", Sex::Male);  // 思远 and 远航, each a good word
    const NameQuality head = Judged("刘", "思远亮", Sex::Male);   // 思远 and a character bolted on
    const NameQuality none = Judged("刘", "韶素亮", Sex::Male);
    const auto pairing = [](const NameQuality& quality) { return PointsOf(quality, QualityAspect::Pairing); };
    EXPECT_GT(pairing(listed), pairing(tail));
    EXPECT_GT(pairing(tail), pairing(chain));
    EXPECT_GT(pairing(chain), pairing(head));
    EXPECT_GT(pairing(head), pairing(none));
    EXPECT_EQ(pairing(none), 0);
    for (const NameQuality* oneIdea : {&listed, &tail}) {
        EXPECT_FALSE(HasConWith(*oneIdea, "不成一意"));
    }
    for (const NameQuality* stacked : {&chain, &head, &none}) {
        EXPECT_TRUE(HasConWith(*stacked, "不成一意"));
    }
    // A word of the other sex counts little wherever it stands.
    EXPECT_LT(pairing(Judged("刘", "韶思远", Sex::Female)), pairing(tail));
}

// The surname's sound again, or its initial at once again, is a point to consider and costs 音韵.
TEST(NameQuality, aGivenNameThatEchoesTheSurnamesSoundCostsSound) {
    struct Case {
        const char* surname;
        const char* given;
        const char* conPiece; // empty: neither point
    };
    const Case cases[] = {
        {"赵", "昭宁", "同音"}, {"周", "臻言", "声母相同"}, {"李", "乐安", "声母相同"},
        {"王", "景行", ""},     {"周", "恬宁", ""},
    };
    for (const Case& c : cases) {
        const NameQuality quality = Judged(c.surname, c.given, Sex::Female);
        const std::string label = std::string(c.surname) + c.given;
        if (*c.conPiece != '\0') {
            EXPECT_TRUE(HasConWith(quality, c.conPiece)) << label;
        } else {
            EXPECT_FALSE(HasConWith(quality, "同音") || HasConWith(quality, "声母相同")) << label;
        }
    }
    EXPECT_LT(PointsOf(Judged("周", "臻言", Sex::Female), QualityAspect::Sound),
              PointsOf(Judged("周", "恬言", Sex::Female), QualityAspect::Sound));
}

// A name heard as an everyday word costs 联想; a name that only starts with one (the surname and the first given
// character) costs less; so does a name that starts with a famous one.
TEST(NameQuality, aNameHeardAsAnEverydayWordCostsAssociation) {
    const auto association = [](const char* surname, const char* given) {
        return PointsOf(Judged(surname, given, Sex::Male), QualityAspect::Association);
    };
    const int clear = association("周", "恬言");
    EXPECT_EQ(clear, kQualityMaxima[static_cast<std::size_t>(QualityAspect::Association)]);
    EXPECT_LT(association("王", "文明"), association("周", "知言"));
    EXPECT_LT(association("周", "知言"), clear);
    EXPECT_TRUE(HasConWith(Judged("周", "知言", Sex::Male), "周知"));
    // A name that starts with a famous one is heard as that name first.
    EXPECT_LT(association("欧阳", "修诚"), clear);
    EXPECT_TRUE(HasConWith(Judged("欧阳", "修诚", Sex::Male), "欧阳修"));
}

} // namespace
} // namespace velmora::analysis
