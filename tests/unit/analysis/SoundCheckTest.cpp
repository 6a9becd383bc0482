#include "analysis/SoundCheck.h"

#include "analysis/SoundBlock.h"
#include "knowledge/BuiltinTables.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

SoundCheck Check(const char* surname, const char* given, const SoundCheckOptions& options = {}) {
    return CheckSound(Tables(), G(surname), G(given), options);
}

std::string Verdict(const SoundCheck& check) {
    return U(SoundVerdictText(check.verdict));
}

// The reason of this kind and severity that names word, if any.
const SoundReason* FindReason(const SoundCheck& check, SoundReasonKind kind, SoundSeverity severity, const char* word) {
    for (const SoundReason& reason : check.reasons) {
        if (reason.kind == kind && reason.severity == severity && (word[0] == '\0' || U(reason.word) == word)) {
            return &reason;
        }
    }
    return nullptr;
}

std::string Describe(const SoundCheck& check) {
    std::string text;
    for (const SoundReason& reason : check.reasons) {
        text += std::string(SoundReasonKindName(reason.kind)) + " " + U(SoundSeverityText(reason.severity)) + " " +
                U(reason.syllables) + " " + U(reason.word) + "; ";
    }
    return text;
}

TEST(CheckSound, judgesEachNameByItsMostSevereFinding) {
    using K = SoundReasonKind;
    using S = SoundSeverity;
    const struct {
        const char* surname;
        const char* given;
        const char* verdict;
        K kind;
        S severity;
        const char* word; // "" for any
    } cases[] = {
        // sounds like a word of the list, same tones
        {"刘", "放铭", "不宜", K::Homophone, S::Unsuitable, "流放"},
        {"杜", "子腾", "不宜", K::Homophone, S::Unsuitable, "肚子疼"},
        {"史", "珍香", "不宜", K::Homophone, S::Unsuitable, "屎真香"},
        {"范", "统", "不宜", K::Homophone, S::Unsuitable, "饭桶"},
        {"吴", "仁耀", "不宜", K::Homophone, S::Unsuitable, "无人要"},
        {"朱", "逸群", "不宜", K::Homophone, S::Unsuitable, "猪一群"},
        {"秦", "寿生", "不宜", K::Homophone, S::Unsuitable, "禽兽"},
        {"魏", "生津", "不宜", K::Homophone, S::Unsuitable, "卫生巾"},
        {"沈", "京兵", "不宜", K::Homophone, S::Unsuitable, "神经病"},
        {"刘", "浪", "注意", K::Homophone, S::Caution, "流浪"},
        {"田", "宜言", "注意", K::Homophone, S::Caution, "遗言"},
        {"吴", "用", "注意", K::Homophone, S::Caution, "吴用"},
        // a three-character word begun by the surname: the whole name is heard
        {"范", "梅蕴", "不宜", K::Homophone, S::Unsuitable, "犯霉运"},
        {"贾", "吟玉", "不宜", K::Homophone, S::Unsuitable, "淫欲"},
        {"姚", "珏望", "不宜", K::Homophone, S::Unsuitable, "绝望"},
        {"蔡", "春梦", "不宜", K::Homophone, S::Unsuitable, "春梦"},
        {"顾", "南霁", "注意", K::Homophone, S::Caution, "男妓"},
        {"姚", "言", "注意", K::Homophone, S::Caution, "谣言"},
        // the surname inside the given name
        {"李", "李贺", "不宜", K::SurnameInside, S::Unsuitable, "李"},
        {"陈", "思陈", "不宜", K::SurnameInside, S::Unsuitable, "陈"},
        {"陈", "李静", "注意", K::SurnameInside, S::Caution, "李"},
        // three third tones; the same syllable twice
        {"李", "喜影", "注意", K::Tones, S::Caution, "李喜影"},
        {"王", "霄晓", "注意", K::SameSyllable, S::Caution, "霄晓"},
        {"张", "效肖", "注意", K::SameSyllable, S::Caution, "效肖"},
        {"陈", "德晨", "注意", K::SameSyllable, S::Caution, "陈晨"},
        // notes leave the name good
        {"王", "河河", "好", K::Doubled, S::Note, "河河"},
        {"王", "骄傲", "好", K::OrdinaryWord, S::Note, "骄傲"},
        {"陈", "心思", "好", K::OrdinaryWord, S::Note, "心思"},
        {"曾", "乐行", "好", K::Polyphone, S::Note, "乐"},
        {"林", "丽玲", "好", K::Alliteration, S::Note, "林丽玲"},
    };
    for (const auto& c : cases) {
        const SoundCheck check = Check(c.surname, c.given);
        const std::string name = std::string(c.surname) + c.given;
        EXPECT_EQ(Verdict(check), c.verdict) << name << ": " << Describe(check);
        EXPECT_NE(FindReason(check, c.kind, c.severity, c.word), nullptr) << name << ": " << Describe(check);
    }
}

// Names a native listener knows as traps, whole names as they are told, and names that merely share a sound with a
// rarer word; each with the verdict and, for a trap, the word that is heard.
TEST(CheckSound, judgesWellKnownTrapsAndLeavesOrdinaryNamesAlone) {
    const struct {
        const char* surname;
        const char* given;
        const char* verdict;
        const char* heard; // "" for none above a note
    } cases[] = {
        // the classic traps, surname included
        {"胡", "丽晶", "不宜", "狐狸精"},
        {"吴", "能", "不宜", "无能"},
        {"杜", "子腾", "不宜", "肚子疼"},
        {"史", "珍香", "不宜", "屎真香"},
        {"范", "统", "不宜", "饭桶"},
        {"沈", "京兵", "不宜", "神经病"},
        {"朱", "逸群", "不宜", "猪一群"},
        {"秦", "寿生", "不宜", "禽兽生"},
        {"魏", "生津", "不宜", "卫生巾"},
        {"杨", "伟", "不宜", "阳痿"},
        {"吴", "仁耀", "不宜", "无人要"},
        {"庞", "光", "不宜", "膀胱"},
        {"秦", "寿", "不宜", "禽兽"},
        {"夏", "建仁", "不宜", "下贱人"},
        {"梅", "良心", "不宜", "没良心"},
        {"姬", "从良", "不宜", "妓从良"},
        {"范", "剑", "不宜", "犯贱"},
        {"甄", "缺德", "不宜", "真缺德"},
        {"杜", "琦燕", "不宜", "肚脐眼"},
        {"宋", "忠", "不宜", "送终"},
        {"范", "仁", "不宜", "犯人"},
        {"关", "才", "不宜", "棺材"},
        {"费", "事", "注意", "费事"},
        // a word heard at once whatever sense the dictionary lists first
        {"施", "明", "不宜", "失明"},
        {"江", "诗", "不宜", "僵尸"},
        // ordinary names that only share a sound with a rare, bookish or mild word
        {"黎", "奕辰", "好", ""}, // 离异
        {"范", "奕辰", "好", ""}, // 犯意
        {"吴", "奕辰", "好", ""}, // 无义
        {"韦", "欣怡", "好", ""}, // 违心
        {"林", "薇", "好", ""},   // 临危
        {"陈", "可馨", "好", ""}, // 沉疴
        {"张", "扬", "好", ""},   // 张扬
        {"王", "菲", "好", ""},   // 王妃: the name of a famous singer, heard as a name
        {"袁", "继", "好", ""},   // 圆寂: a Buddhist word
        {"陈", "湘燕", "好", ""}, // 香艳
        {"王", "静默", "好", ""}, // 静默
        {"谢", "钰", "好", ""},   // 泄欲
        {"黄", "淑婷", "好", ""}, // 黄书
        {"刘", "浩杰", "好", ""}, // 浩劫
        {"范", "桐", "好", ""},   // fàn tóng: no 饭桶 fàn tǒng, only 范统 is the famous name
        {"庞", "广", "好", ""},   // páng guǎng: no 膀胱 páng guāng
        {"马", "枫孜", "好", ""}, // fēng zī: 风姿, no 疯子 fēng zi
        {"肖", "芙燕", "好", ""}, // the surname is xiāo: no 孝服 xiào fú
        {"闫", "音学", "好", ""}, // 阴穴: no word a listener knows
        {"邱", "泉姣", "好", ""}, // 拳交
        {"方", "司蕴", "好", ""}, // 私运
        {"王", "婉斐", "好", ""}, // 顽匪
        {"陈", "年舜", "好", ""}, // 陈年
    };
    for (const auto& c : cases) {
        const SoundCheck check = Check(c.surname, c.given);
        const std::string name = std::string(c.surname) + c.given;
        EXPECT_EQ(Verdict(check), c.verdict) << name << ": " << Describe(check);
        if (c.heard[0] != '\0') {
            const SoundSeverity severity =
                Verdict(check) == "不宜" ? SoundSeverity::Unsuitable : SoundSeverity::Caution;
            EXPECT_NE(FindReason(check, SoundReasonKind::Homophone, severity, c.heard), nullptr)
                << name << ": " << Describe(check);
        }
    }
}

// A word, a well-known pun too, is heard only in a name said with its tones, counting two third tones in a row as a
// speaker says them (second, then third); only the famous names a pun is told with are heard whatever the tones.
TEST(CheckSound, hearsAWordOnlyWithItsTonesUnlessTheNameIsAFamousTrap) {
    const struct {
        const char* surname;
        const char* given;
        const char* word;
        std::optional<SoundSeverity> heard;
    } cases[] = {
        {"施", "明", "失明", SoundSeverity::Unsuitable},   // shī míng
        {"时", "明", "失明", std::nullopt},                // shí míng
        {"杨", "伟", "阳痿", SoundSeverity::Unsuitable},   // yáng wěi
        {"杨", "威", "阳痿", std::nullopt},                // yáng wēi
        {"王", "振尧", "镇妖", std::nullopt},              // zhèn yáo, the word zhèn yāo
        {"曹", "芷涵", "草纸", SoundSeverity::Caution},    // cáo zhǐ: 草纸 cǎo zhǐ is said cáo zhǐ
        {"曹", "芷", "草纸", SoundSeverity::Unsuitable},   // the whole name
        {"曹", "志", "草纸", std::nullopt},                // cáo zhì
        {"王", "养伟", "阳痿", SoundSeverity::Unsuitable}, // yǎng wěi is said yáng wěi
        // well-known puns one tone apart: heard only in the famous names
        {"范", "彤", "饭桶", std::nullopt},                  // fàn tóng, the word fàn tǒng
        {"范", "桐", "饭桶", std::nullopt},                  // fàn tóng
        {"范", "同志", "饭桶", std::nullopt},                // fàn tóng
        {"范", "统", "饭桶", SoundSeverity::Unsuitable},     // fàn tǒng, the famous name
        {"庞", "广佳", "膀胱", std::nullopt},                // páng guǎng, the word páng guāng
        {"庞", "光", "膀胱", SoundSeverity::Unsuitable},     // the famous name
        {"秦", "守恒", "禽兽", std::nullopt},                // qín shǒu, the word qín shòu
        {"蒋", "钦寿", "禽兽", std::nullopt},                // qīn shòu
        {"覃", "寿存", "禽兽", SoundSeverity::Unsuitable},   // the surname 覃 is qín: the word's very tones
        {"胡", "丽晶", "狐狸精", SoundSeverity::Unsuitable}, // lì is one tone apart from the neutral li
        {"姬", "从良", "妓从良", SoundSeverity::Unsuitable}, // jī, the word jì
        // two tones apart: no longer heard, unless the name is the famous one
        {"胡", "丽静", "狐狸精", std::nullopt},              // hú lì jìng, the word hú li jīng
        {"沈", "晶冰", "神经病", std::nullopt},              // shěn jīng bīng, the word shén jīng bìng
        {"沈", "京兵", "神经病", SoundSeverity::Unsuitable}, // the same sound, told as this very name
    };
    for (const auto& c : cases) {
        const SoundCheck check = Check(c.surname, c.given);
        const std::string name = std::string(c.surname) + c.given;
        const SoundReason* found = nullptr;
        for (const SoundReason& reason : check.reasons) {
            if (reason.kind == SoundReasonKind::Homophone && U(reason.word) == c.word) {
                found = &reason;
            }
        }
        ASSERT_EQ(found != nullptr, c.heard.has_value()) << name << ": " << Describe(check);
        if (found) {
            EXPECT_EQ(found->severity, *c.heard) << name << ": " << Describe(check);
        }
    }
}

TEST(CheckSound, cleanNamesHaveNoFindingAboveANote) {
    for (const auto& [surname, given] : {std::pair{"王", "子涵"},
                                         {"陈", "思远"},
                                         {"林", "清扬"},
                                         {"张", "浩然"},
                                         {"刘", "雨桐"},
                                         {"赵", "一鸣"},
                                         {"欧阳", "文博"}}) {
        const SoundCheck check = Check(surname, given);
        EXPECT_EQ(check.verdict, SoundVerdict::Good) << surname << given << ": " << Describe(check);
        for (const SoundReason& reason : check.reasons) {
            EXPECT_EQ(reason.severity, SoundSeverity::Note) << surname << given << ": " << Describe(check);
        }
    }
}

TEST(CheckSound, homophoneReasonsGiveTheSyllablesTheWordAndItsMeaning) {
    const SoundCheck check = Check("刘", "放铭");
    const SoundReason* reason = FindReason(check, SoundReasonKind::Homophone, SoundSeverity::Unsuitable, "流放");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(U(reason->syllables), "liú fàng");
    EXPECT_FALSE(reason->meaning.empty());
    // the most severe reason comes first
    EXPECT_EQ(check.reasons.front().severity, SoundSeverity::Unsuitable);
}

TEST(CheckSound, readsEachCharacterAsANameIsSaid) {
    // a surname by its reading as a surname, a compound surname split per character, tones 1-4
    const SoundCheck single = Check("单", "明");
    ASSERT_EQ(single.characters.size(), 2u);
    EXPECT_EQ(U(single.characters[0].reading), "shàn");
    EXPECT_EQ(single.characters[0].tone, 4);
    EXPECT_EQ(U(Check("肖", "明").characters[0].reading), "xiāo"); // xiào otherwise (生肖)
    const SoundCheck compound = Check("尉迟", "恭");
    ASSERT_EQ(compound.characters.size(), 3u);
    EXPECT_EQ(U(compound.characters[0].reading), "yù");
    EXPECT_EQ(U(compound.characters[1].reading), "chí");
    EXPECT_EQ(compound.characters[2].tone, 1);
    // a polyphone lists its common readings, the one the name uses first; rare readings are left out
    const SoundCheck poly = Check("王", "乐");
    ASSERT_EQ(poly.characters.size(), 2u);
    ASSERT_EQ(poly.characters[1].readings.size(), 2u);
    EXPECT_EQ(U(poly.characters[1].readings[0]), U(poly.characters[1].reading));
    EXPECT_EQ(U(poly.characters[1].readings[1]), "yuè");
    const SoundCheck plain = Check("王", "涵");
    EXPECT_EQ(plain.characters[1].readings.size(), 1u);
}

TEST(CheckSound, hearsAPolyphoneOnlyInTheReadingTheNameUses) {
    // 和 is said hé; only under its other reading hú would 叶和 sound like 夜壶, and a listener does not hear it so.
    const SoundCheck check = Check("叶", "和");
    EXPECT_EQ(U(check.characters[1].reading), "hé");
    for (const SoundReason& reason : check.reasons) {
        EXPECT_NE(reason.kind, SoundReasonKind::Homophone) << Describe(check);
    }
    EXPECT_NE(FindReason(check, SoundReasonKind::Polyphone, SoundSeverity::Note, "和"), nullptr) << Describe(check);
    // said with the reading of the word, the same word is 不宜
    EXPECT_EQ(Check("叶", "壶").verdict, SoundVerdict::Unsuitable);
}

// What a listener hears: famous trap names whole, a word with its tones (a neutral tone of the word only against a
// second tone), never a word that a commoner harmless word of the same sound shadows.
TEST(CheckSound, hearsWhatAListenerHears) {
    const struct {
        const char* surname;
        const char* given;
        const char* word;
        std::optional<SoundSeverity> heard;
    } cases[] = {
        // famous trap names, surname included
        {"沈", "京兵", "神经病", SoundSeverity::Unsuitable},
        {"胡", "丽晶", "狐狸精", SoundSeverity::Unsuitable},
        {"吴", "能", "无能", SoundSeverity::Unsuitable},
        {"杜", "子腾", "肚子疼", SoundSeverity::Unsuitable},
        {"史", "珍香", "屎真香", SoundSeverity::Unsuitable},
        {"刘", "放", "流放", SoundSeverity::Unsuitable},
        {"夏", "建仁", "下贱人", SoundSeverity::Unsuitable},
        // core words a listener hears at once are 不宜; crime words and bookish words on ordinary-sounding names are
        // 注意
        {"夏", "剑", "下贱", SoundSeverity::Unsuitable},
        {"王", "慧璐", "贿赂", SoundSeverity::Caution},
        {"张", "月钰", "越狱", SoundSeverity::Caution},
        // a neutral tone of the word: a second tone agrees; a first, third or fourth does not
        {"关", "才", "棺材", SoundSeverity::Unsuitable}, // guān cái, the word guān cai
        {"关", "猜", "棺材", std::nullopt},              // guān cāi
        {"江", "枫姿", "疯子", std::nullopt},            // fēng zī is 风姿
        {"马", "枫孜", "疯子", std::nullopt},            // fēng zī
        {"关", "彩", "棺材", std::nullopt},              // guān cǎi
        {"关", "菜", "棺材", std::nullopt},              // guān cài
        // heard only under a reading the name does not use
        {"叶", "和", "夜壶", std::nullopt},
        // shadowed: the same sound is a commoner harmless word (目的, 兽医)
        {"穆", "帝", "墓地", std::nullopt},
        {"王", "寿依", "寿衣", std::nullopt},
        // the surname by its reading as a surname: 肖 xiāo is no 孝 xiào
        {"肖", "芙燕", "孝服", std::nullopt},
        {"肖", "芙畅", "孝服", std::nullopt},
        // words the review struck: many commoner words share the sound, or few listeners know the word
        {"周", "世仕", "逝世", std::nullopt},
        {"闫", "音学", "阴穴", std::nullopt},
        {"邱", "泉姣", "拳交", std::nullopt},
        {"方", "司蕴", "私运", std::nullopt},
        {"蒋", "婉斐", "顽匪", std::nullopt},
        {"陈", "年舜", "陈年", std::nullopt},
        {"刘", "言晗", "流言", std::nullopt}, // heard as 留言
        {"朱", "怡榕", "遗容", std::nullopt}, // heard as 仪容
        {"高", "湖洲", "胡诌", std::nullopt}, // heard as 湖州
        {"谢", "君霁", "军妓", std::nullopt}, // heard as 军纪
        // a three-character word begun by the surname
        {"范", "梅蕴", "犯霉运", SoundSeverity::Unsuitable},
        {"范", "梅蕴", "霉运", SoundSeverity::Caution},
        {"吴", "仁耀", "无人要", SoundSeverity::Unsuitable},
    };
    for (const auto& c : cases) {
        const SoundCheck check = Check(c.surname, c.given);
        const std::string name = std::string(c.surname) + c.given;
        const SoundReason* found = nullptr;
        for (const SoundReason& reason : check.reasons) {
            if (reason.kind == SoundReasonKind::Homophone && U(reason.word) == c.word) {
                found = &reason;
            }
        }
        ASSERT_EQ(found != nullptr, c.heard.has_value()) << name << ": " << Describe(check);
        if (found) {
            EXPECT_EQ(found->severity, *c.heard) << name << ": " << Describe(check);
        }
    }
}

// No parent reads English: every word's meaning is Chinese, our gloss or the word's topic.
TEST(SoundWordList, everyMeaningIsChinese) {
    const EmbeddedTable& table = data::kSoundWords;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const std::string meaning = U(GbkView{table.cell(row, 5)}); // in GBK a trail byte may look like a letter
        EXPECT_FALSE(meaning.empty()) << U(GbkView{table.cell(row, 0)});
        EXPECT_EQ(meaning.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << U(GbkView{table.cell(row, 0)}) << ": " << meaning;
    }
}

TEST(CheckSound, anotherSurnameIsExemptWhereTheCharacterIsCommonInGivenNames) {
    SoundCheckOptions options;
    options.sex = Sex::Male;
    options.commonInGivenNames = [](GbkView character, std::optional<Sex> sex) {
        return sex == Sex::Male && character == G("林");
    };
    EXPECT_EQ(Check("王", "林峰").verdict, SoundVerdict::Caution);
    EXPECT_EQ(Check("王", "林峰", options).verdict, SoundVerdict::Good) << Describe(Check("王", "林峰", options));
    options.sex = Sex::Female;
    EXPECT_EQ(Check("王", "林峰", options).verdict, SoundVerdict::Caution);
    // the surname's own character is never exempt
    options.commonInGivenNames = [](GbkView, std::optional<Sex>) { return true; };
    EXPECT_EQ(Check("林", "林峰", options).verdict, SoundVerdict::Unsuitable);
}

TEST(NameSoundOptions, exemptsSurnamesTheCharacterFactsShowCommonInGivenNames) {
    // 林 and 文 are common in boys' and girls' names alike, 龙 in boys' only; 李 in neither.
    struct Case {
        const char* given;
        std::optional<Sex> sex;
        SoundVerdict verdict;
    };
    for (const Case& c :
         {Case{"林峰", Sex::Male, SoundVerdict::Good}, Case{"林峰", Sex::Female, SoundVerdict::Good},
          Case{"林峰", std::nullopt, SoundVerdict::Good}, Case{"龙飞", Sex::Male, SoundVerdict::Good},
          Case{"龙飞", Sex::Female, SoundVerdict::Caution}, Case{"龙飞", std::nullopt, SoundVerdict::Good},
          Case{"李静", Sex::Female, SoundVerdict::Caution}, Case{"李静", std::nullopt, SoundVerdict::Caution}}) {
        const SoundCheck check = Check("王", c.given, NameSoundOptions(Tables(), c.sex));
        EXPECT_EQ(check.verdict, c.verdict) << c.given << ' ' << (c.sex ? static_cast<int>(*c.sex) : -1) << '\n'
                                            << Describe(check);
    }
    // both shares of the exempt characters really reach the threshold the options use
    const auto& facts = Tables().facts();
    EXPECT_GE(facts.femaleShare(G("林")), kCommonGivenNameShare);
    EXPECT_LT(facts.femaleShare(G("龙")), kCommonGivenNameShare);
    EXPECT_LT(facts.maleShare(G("李")), kCommonGivenNameShare);
}

TEST(CheckSound, saysGivenNameCharactersWithTheReadingNamesUse) {
    // the dictionary's first readings of these differ from the ones names use
    for (const auto& [given, reading] :
         {std::pair{"长", "cháng"}, {"拓", "tuò"}, {"珩", "héng"}, {"晟", "shèng"}, {"偲", "sī"}}) {
        const SoundCheck check = Check("王", given);
        ASSERT_EQ(check.characters.size(), 2u);
        EXPECT_EQ(U(check.characters[1].reading), reading) << given;
    }
    // a surname keeps its reading as a surname
    EXPECT_EQ(U(Check("单", "明").characters[0].reading), "shàn");
}

TEST(SoundVerdictOf, agreesWithTheFullCheck) {
    for (const auto& [surname, given] : {std::pair{"刘", "放铭"},
                                         {"王", "子涵"},
                                         {"李", "喜影"},
                                         {"陈", "李静"},
                                         {"李", "李贺"},
                                         {"王", "河河"},
                                         {"范", "彤"},
                                         {"王", "飞雪"},
                                         {"张", "效肖"},
                                         {"欧阳", "文博"},
                                         {"杜", "子腾"}}) {
        EXPECT_EQ(SoundVerdictOf(Tables(), G(surname), G(given)), Check(surname, given).verdict) << surname << given;
        EXPECT_EQ(SoundAcceptable(Tables(), G(surname), G(given)),
                  Check(surname, given).verdict != SoundVerdict::Unsuitable);
    }
}

TEST(CheckSound, namesWithoutReadingsGiveNoFinding) {
    EXPECT_EQ(Check("", "").verdict, SoundVerdict::Good);
    EXPECT_TRUE(Check("", "").characters.empty());
    const SoundCheck latin = CheckSound(Tables(), GbkView{"ab"}, GbkView{"cd"});
    EXPECT_EQ(latin.verdict, SoundVerdict::Good);
}

// A name with a letter or half a character is not analysed at all: no character is cut in half and read as another.
TEST(CheckSound, analysesNoNameWithALetterOrHalfACharacter) {
    const std::string lone = G("林").bytes() + "\xB0"; // a lead byte with nothing after it
    for (const auto& [surname, given] : {std::pair{G("林").bytes(), G("A明").bytes()},
                                         {G("林").bytes(), G("明A").bytes()},
                                         {G("A").bytes(), G("明").bytes()},
                                         {G("林").bytes(), lone}}) {
        const SoundCheck check = CheckSound(Tables(), GbkView{surname}, GbkView{given});
        EXPECT_TRUE(check.characters.empty()) << U(GbkView{given}) << ": " << Describe(check);
        EXPECT_TRUE(check.reasons.empty()) << Describe(check);
        EXPECT_EQ(check.verdict, SoundVerdict::Good);
        EXPECT_EQ(SoundVerdictOf(Tables(), GbkView{surname}, GbkView{given}), SoundVerdict::Good);
    }
}

TEST(SoundBlockLines, saysInOneLineThatANameWithALetterIsNotAnalysed) {
    const auto lines = SoundBlockLines(Tables(), G("林"), G("A明"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(U(lines[0].text).find("音韵"), std::string::npos);
    EXPECT_EQ(U(lines[1].text), "名字含非汉字字符“A”，本段不作分析\r\n");
    // the surname is checked too, and the first offending character is named whole
    EXPECT_EQ(U(SoundBlockLines(Tables(), G("A"), G("明"))[1].text), "名字含非汉字字符“A”，本段不作分析\r\n");
    const auto lone = SoundBlockLines(Tables(), G("林"), GbkView{G("明").bytes() + "\xB0"});
    ASSERT_EQ(lone.size(), 2u);
    EXPECT_EQ(U(lone[1].text), "名字含非汉字字符“0xB0”，本段不作分析\r\n");
}

TEST(SoundBlockLines, headsTheBlockAndGivesPinyinVerdictAndEveryReason) {
    const auto lines = SoundBlockLines(Tables(), G("刘"), G("放铭"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(U(lines[0].text).find("音韵"), std::string::npos);
    EXPECT_EQ(lines[0].colour, kReportMagenta);
    EXPECT_NE(U(lines[1].text).find("liú fàng míng"), std::string::npos) << U(lines[1].text);
    EXPECT_NE(U(lines[3].text).find("不宜"), std::string::npos) << U(lines[3].text);
    bool found = false;
    for (const StyledLine& line : lines) {
        const std::string text = U(line.text);
        EXPECT_TRUE(text.ends_with("\r\n")) << text;
        found = found || (text.find("流放") != std::string::npos && text.find("liú fàng") != std::string::npos);
    }
    EXPECT_TRUE(found);

    const auto clean = SoundBlockLines(Tables(), G("陈"), G("思远"));
    EXPECT_NE(U(clean[3].text).find("好"), std::string::npos);
    EXPECT_EQ(clean.size(), 5u); // heading, pinyin, tones, verdict, "no finding"
}

} // namespace
} // namespace velmora::analysis

namespace velmora::analysis {
namespace {

// "liú" as {"liu", 2}; ü as v, no mark 5.
std::pair<std::string, int> Numbered(const std::string& marked) {
    static const std::pair<const char*, std::pair<char, int>> kMarks[] = {
        {"ā", {'a', 1}}, {"á", {'a', 2}}, {"ǎ", {'a', 3}}, {"à", {'a', 4}}, {"ē", {'e', 1}}, {"é", {'e', 2}},
        {"ě", {'e', 3}}, {"è", {'e', 4}}, {"ī", {'i', 1}}, {"í", {'i', 2}}, {"ǐ", {'i', 3}}, {"ì", {'i', 4}},
        {"ō", {'o', 1}}, {"ó", {'o', 2}}, {"ǒ", {'o', 3}}, {"ò", {'o', 4}}, {"ū", {'u', 1}}, {"ú", {'u', 2}},
        {"ǔ", {'u', 3}}, {"ù", {'u', 4}}, {"ǖ", {'v', 1}}, {"ǘ", {'v', 2}}, {"ǚ", {'v', 3}}, {"ǜ", {'v', 4}},
        {"ü", {'v', 5}}, {"ê", {'e', 5}}, {"ń", {'n', 2}}, {"ň", {'n', 3}}, {"ǹ", {'n', 4}}, {"ḿ", {'m', 2}},
    };
    std::string letters;
    int tone = 5;
    for (std::size_t pos = 0; pos < marked.size();) {
        bool matched = false;
        for (const auto& [mark, plain] : kMarks) {
            if (marked.compare(pos, std::strlen(mark), mark) == 0) {
                letters += plain.first;
                tone = plain.second == 5 ? tone : plain.second;
                pos += std::strlen(mark);
                matched = true;
                break;
            }
        }
        if (!matched) {
            letters += marked[pos++];
        }
    }
    return {letters, tone};
}

// Every word of the list, said as a given name with the readings a name uses, is heard as itself: the check judges
// the name at least as severely as the word.
TEST(SoundWordList, everyWordSoundsLikeItself) {
    const EmbeddedTable& table = data::kSoundWords;
    int checked = 0;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const GbkText word{GbkView{table.cell(row, 0)}};
        if (word.size() > 6) {
            continue; // four characters: longer than a given name
        }
        std::vector<std::pair<std::string, int>> syllables;
        std::string pinyin = std::string(table.cell(row, 1)) + " ";
        for (std::size_t pos = 0, gap; (gap = pinyin.find(' ', pos)) != std::string::npos; pos = gap + 1) {
            syllables.emplace_back(pinyin.substr(pos, gap - pos - 1), pinyin[gap - 1] - '0');
        }
        const SoundCheck check = CheckSound(Tables(), G("欧"), word);
        ASSERT_EQ(check.characters.size(), syllables.size() + 1) << U(word);
        bool readable = true;
        bool usual = true;
        for (std::size_t k = 0; k < syllables.size(); ++k) {
            const CharacterSound& sound = check.characters[k + 1];
            bool found = false;
            for (std::size_t r = 0; r < sound.readings.size() && !found; ++r) {
                const auto [letters, tone] = Numbered(U(sound.readings[r]));
                // a neutral tone of the word agrees with a second tone only
                found = letters == syllables[k].first &&
                        (tone == syllables[k].second || tone == 5 || (syllables[k].second == 5 && tone == 2));
                usual = usual && (!found || r == 0);
            }
            readable = readable && found;
        }
        if (!readable || !usual) {
            continue; // the word needs a reading other than the one a name says its characters with
        }
        ++checked;
        const bool unsuitable = GbkView{table.cell(row, 2)} == G("不宜");
        EXPECT_GE(static_cast<int>(check.verdict),
                  static_cast<int>(unsuitable ? SoundVerdict::Unsuitable : SoundVerdict::Caution))
            << U(word) << " " << table.cell(row, 1);
    }
    // most words are read as their characters are: the list is not dead weight
    EXPECT_GT(checked, static_cast<int>(table.rowCount()) / 2);
}

} // namespace
} // namespace velmora::analysis
