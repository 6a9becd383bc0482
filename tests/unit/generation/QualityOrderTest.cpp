/*
 * Checks the quality-ordered ranking from request to list. Each test builds a RankRequest with
 * Request, and Ranked turns it into RankInputs through PrepareRank and then ranks it with
 * RankNames. CharactersOf splits every listed name back into its characters. The table test checks
 * the rules each list must keep: point parts, no reordered twins, no side-by-side repeats for
 * boys, the generation character's place, the diversity window and repeatability. Other tests show
 * that the birth moment, avoided, favoured and doubled characters move the list. On a
 * nine-character library, the ranking must list exactly the sets QualityModel leaves unexcluded.
 */
#include "generation/QualityOrder.h"

#include "analysis/NameQuality.h"
#include "facilities/NameCharacters.h"
#include "generation/RankedSearch.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>
#include <string>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

// A request over the built libraries.
RankRequest Request(const char* surname, Sex sex, int length, BirthFields birth = {2024, 1, 15, 10}) {
    RankRequest request;
    request.surname = G(surname);
    request.sex = sex;
    request.birth = birth;
    request.length = length;
    // Position "1" is the default here; the fixed-character row in RequestTable sets it to "2"
    // after the call.
    request.position = G("1");
    request.libraryFolders = {VELMORA_BUILT_LIBRARY_DIR};
    return request;
}

// A failed PrepareRank records a failure with its message and gives an empty outcome. The caller's
// size assertions then fail, so the empty result is never dereferenced. top defaults to 100, the
// list length the table test asserts.
RankOutcome Ranked(const RankRequest& request, const RankFilters& filters = {}, std::size_t top = 100) {
    const Result<RankInputs> inputs = PrepareRank(Tables(), request);
    EXPECT_TRUE(inputs) << (inputs ? "" : inputs.error().message);
    return inputs ? RankNames(Tables(), *inputs, filters, top) : RankOutcome{};
}

// A name NameCharacters cannot split gives an empty vector, which the length assertion in the
// table test then reports.
std::vector<GbkText> CharactersOf(const GbkText& given) {
    const auto split = NameCharacters::from(given);
    std::vector<GbkText> characters;
    if (split) {
        for (std::size_t i = 0; i < split->size(); ++i) {
            characters.emplace_back((*split)[i]);
        }
    }
    return characters;
}

// The label goes to SCOPED_TRACE so that a failure names the row of the table it came from.
struct NamedRequest {
    std::string label;
    RankRequest request;
};

// Both sexes, every length, a compound surname, a generation character, births in winter and summer.
std::vector<NamedRequest> RequestTable() {
    std::vector<NamedRequest> table{
        {"王 boy 2", Request("王", Sex::Male, 2)},
        {"李 girl 2 summer", Request("李", Sex::Female, 2, {2025, 7, 20, 14})},
        {"张 boy 1", Request("张", Sex::Male, 1)},
        {"陈 girl 1", Request("陈", Sex::Female, 1, {2023, 4, 2, 8})},
        {"欧阳 boy 2", Request("欧阳", Sex::Male, 2, {2024, 10, 5, 22})},
        {"刘 girl 3", Request("刘", Sex::Female, 3)},
        {"黄 boy 3", Request("黄", Sex::Male, 3, {2025, 7, 20, 14})},
    };
    // This row is built apart because fixedChar and position are set after Request. Length 2 with
    // position "2" should put 嘉 at index 1, which the table test checks through characters[1].
    RankRequest fixed = Request("周", Sex::Male, 2);
    fixed.fixedChar = G("嘉");
    fixed.position = G("2");
    table.push_back({"周 boy 2, 嘉 second", fixed});
    return table;
}

TEST(RankByQuality, listsOfATableOfInputsKeepTheirRules) {
    for (const NamedRequest& named : RequestTable()) {
        SCOPED_TRACE(named.label);
        const RankOutcome outcome = Ranked(named.request);
        // Ranked asks for the top 100, so every row of the table must be able to form at least 100
        // acceptable names.
        ASSERT_EQ(outcome.names.size(), 100u);
        // Names are keyed by the multiset of their characters, so 明华 and 华明 share a key and the
        // second insert returns false.
        std::set<std::multiset<GbkText>> characterSets;
        for (std::size_t i = 0; i < outcome.names.size(); ++i) {
            const RankedName& name = outcome.names[i];
            ASSERT_TRUE(name.quality);
            const analysis::NameQuality& quality = *name.quality;
            SCOPED_TRACE(U(name.given));
            // Every part within its maximum, and the parts add up to the value.
            int sum = 0;
            // Every aspect needs a non-empty reason, even one scoring 0 points.
            for (std::size_t part = 0; part < analysis::kQualityAspectCount; ++part) {
                EXPECT_GE(quality.parts[part].points, 0);
                EXPECT_LE(quality.parts[part].points, analysis::kQualityMaxima[part]);
                EXPECT_FALSE(quality.parts[part].reason.empty());
                sum += quality.parts[part].points;
            }
            EXPECT_EQ(sum, quality.value);
            EXPECT_EQ(quality.exclusion, analysis::QualityExclusion::None);
            // A name of the same characters in another order is never offered beside it.
            const std::vector<GbkText> characters = CharactersOf(name.given);
            ASSERT_EQ(characters.size(), static_cast<std::size_t>(named.request.length));
            EXPECT_TRUE(characterSets.insert({characters.begin(), characters.end()}).second) << "mirror";
            // A boy's name never repeats a character side by side.
            if (named.request.sex == Sex::Male) {
                EXPECT_EQ(std::adjacent_find(characters.begin(), characters.end()), characters.end());
            }
            // The generation character stands where it was asked for.
            if (named.request.fixedChar) {
                EXPECT_EQ(characters[1], *named.request.fixedChar);
            }
        }
        // No character but the generation character stands in more than 4 of any 20 names in a row.
        for (std::size_t end = 1; end <= outcome.names.size(); ++end) {
            std::map<GbkText, int> counts;
            for (std::size_t i = end >= kDiversityWindow ? end - kDiversityWindow : 0; i < end; ++i) {
                const std::vector<GbkText> characters = CharactersOf(outcome.names[i].given);
                for (const GbkText& character : std::set<GbkText>(characters.begin(), characters.end())) {
                    if (!named.request.fixedChar || character != *named.request.fixedChar) {
                        ++counts[character];
                    }
                }
            }
            for (const auto& [character, count] : counts) {
                EXPECT_LE(count, static_cast<int>(kDiversityMostPerWindow)) << U(character) << " before " << end;
            }
        }
        // The same inputs give the same list.
        const RankOutcome again = Ranked(named.request);
        ASSERT_EQ(again.names.size(), outcome.names.size());
        for (std::size_t i = 0; i < again.names.size(); ++i) {
            EXPECT_EQ(U(again.names[i].given), U(outcome.names[i].given));
        }
    }
}

TEST(RankByQuality, theBirthMomentMovesTheOrder) {
    // Both requests ask for a girl named 王 and differ only in the birth fields; both keep the top
    // 20.
    const RankOutcome winter = Ranked(Request("王", Sex::Female, 2, {2024, 1, 15, 10}), {}, 20);
    const RankOutcome summer = Ranked(Request("王", Sex::Female, 2, {2025, 7, 20, 14}), {}, 20);
    ASSERT_EQ(winter.names.size(), 20u);
    ASSERT_EQ(summer.names.size(), 20u);
    std::set<GbkText> winterNames;
    for (const RankedName& name : winter.names) {
        winterNames.insert(name.given);
    }
    const auto shared = std::count_if(summer.names.begin(), summer.names.end(),
                                      [&](const RankedName& name) { return winterNames.contains(name.given); });
    // Fewer than half of the top 20 may be shared.
    EXPECT_LT(shared, 10) << "two charts with different favourable elements give nearly the same names";
}

TEST(RankByQuality, anAvoidedCharacterNeverAppearsAndAFavouredOneComesUp) {
    RankRequest request = Request("张", Sex::Male, 2);
    const RankOutcome plain = Ranked(request);
    ASSERT_FALSE(plain.names.empty());
    // The first character of the top unfiltered name; avoiding it must remove it from every place
    // in every listed name.
    const GbkText best = CharactersOf(plain.names.front().given).front();

    RankRequest avoiding = request;
    avoiding.avoidance.characters = {best};
    for (const RankedName& name : Ranked(avoiding).names) {
        for (const GbkText& character : CharactersOf(name.given)) {
            EXPECT_NE(character, best) << U(name.given);
        }
    }

    // 睿 favoured: a 睿 name comes into the first twenty (without it the first stands past the hundredth), and the
    // filter keeps every name with it, not only 睿睿.
    RankRequest favouring = request;
    favouring.favoured = {G("睿")};
    // Only the top 20 are asked for, so the favoured weight alone has to lift a 睿 name that far.
    const RankOutcome favoured = Ranked(favouring, {}, 20);
    EXPECT_TRUE(std::any_of(favoured.names.begin(), favoured.names.end(), [](const RankedName& name) {
        const auto characters = CharactersOf(name.given);
        return std::find(characters.begin(), characters.end(), G("睿")) != characters.end();
    }));
    RankFilters onlyFavoured;
    onlyFavoured.favoured = std::vector<GbkText>{G("睿")};
    // The filter must still fill all 50 places, each name holding 睿 in some place.
    const RankOutcome filtered = Ranked(favouring, onlyFavoured, 50);
    EXPECT_EQ(filtered.names.size(), 50u);
    for (const RankedName& name : filtered.names) {
        const auto characters = CharactersOf(name.given);
        EXPECT_NE(std::find(characters.begin(), characters.end(), G("睿")), characters.end()) << U(name.given);
    }
}

TEST(RankByQuality, aGirlsDoubledNameOnlyWhenAllowed) {
    RankRequest request = Request("李", Sex::Female, 2);
    // Counts two-character names whose characters are equal; across the top 3000, a girl's list
    // must hold none until allowDoubled is set.
    const auto doubled = [](const RankOutcome& outcome) {
        return std::count_if(outcome.names.begin(), outcome.names.end(), [](const RankedName& name) {
            const auto characters = CharactersOf(name.given);
            return characters.size() == 2 && characters[0] == characters[1];
        });
    };
    EXPECT_EQ(doubled(Ranked(request, {}, 3000)), 0);
    request.allowDoubled = true;
    EXPECT_GT(doubled(Ranked(request, {}, 3000)), 0);
}

TEST(RankByQuality, everyNameTheLibraryFormsIsListedOnceAndTheBestFirst) {
    // A small library with phrases among its characters (思远, 远航, 安宁): every name is reached, each set of
    // characters once, the best value first.
    for (const int length : {2, 3}) {
        SCOPED_TRACE(length);
        // The library is swapped after PrepareRank, so the surname and quality settings it
        // prepared stay as they were.
        Result<RankInputs> prepared = PrepareRank(Tables(), Request("王", Sex::Male, length));
        ASSERT_TRUE(prepared);
        RankInputs inputs = std::move(prepared).value();
        inputs.library.clear();
        for (const char* character : {"明", "思", "远", "航", "安", "宁", "光", "智", "杰"}) {
            inputs.library.push_back(G(character));
        }
        const RankOutcome outcome = RankNames(Tables(), inputs, {}, 100000);
        const auto surname = NameCharacters::from(inputs.surname);
        ASSERT_TRUE(surname);
        // The reference model is built from the same tables, quality inputs and surname as the
        // search, so its values are comparable with the listed ones.
        const analysis::QualityModel model(Tables(), inputs.quality, *surname);
        std::set<std::multiset<GbkText>> expected;
        int bestValue = -1;
        // Joins the characters, splits them again as the search would, and evaluates the name.
        // Only unexcluded names enter expected, keyed by multiset so reorderings collapse.
        // bestValue tracks the highest value met and stays -1 if none qualifies.
        const auto visit = [&](const std::vector<GbkText>& characters) {
            GbkText text;
            for (const GbkText& character : characters) {
                text += character;
            }
            const auto given = NameCharacters::from(text);
            ASSERT_TRUE(given);
            const analysis::NameQuality quality = model.evaluate(*given, false);
            if (quality.exclusion == analysis::QualityExclusion::None) {
                expected.insert({characters.begin(), characters.end()});
                bestValue = std::max(bestValue, quality.value);
            }
        };
        // Every ordered tuple is visited: 9 × 9 = 81 for length 2 and 729 for length 3, before
        // reorderings collapse in the set.
        for (const GbkText& first : inputs.library) {
            for (const GbkText& second : inputs.library) {
                if (length == 2) {
                    visit({first, second});
                    continue;
                }
                for (const GbkText& third : inputs.library) {
                    visit({first, second, third});
                }
            }
        }
        std::set<std::multiset<GbkText>> listed;
        for (const RankedName& name : outcome.names) {
            const auto characters = CharactersOf(name.given);
            listed.insert({characters.begin(), characters.end()});
        }
        // Equal sizes mean no two listed names share a character set. Equality with expected means
        // every acceptable set is reached and nothing else is.
        EXPECT_EQ(listed.size(), outcome.names.size());
        EXPECT_EQ(listed, expected);
        ASSERT_FALSE(outcome.names.empty());
        EXPECT_EQ(outcome.names.front().quality->value, bestValue);
    }
}

} // namespace
} // namespace velmora::generation
