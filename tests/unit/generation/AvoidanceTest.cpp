#include "generation/Avoidance.h"

#include "facilities/LibraryCipher.h"
#include "generation/GenerationRun.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/RecordingSink.h"
#include "tests/unit/generation/TempFolder.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

std::vector<std::string> Utf8(const NameLibrary& library) {
    std::vector<std::string> out;
    for (const GbkText& entry : library) {
        out.push_back(U(entry));
    }
    return out;
}

NameLibrary Library(std::initializer_list<const char*> characters) {
    NameLibrary library;
    for (const char* character : characters) {
        library.push_back(G(character));
    }
    return library;
}

// The toneless readings of a character, in UTF-8.
std::set<std::string> Sounds(GbkView character) {
    std::set<std::string> sounds;
    for (const GbkText& reading : Tables().pinyin().readings(character)) {
        sounds.insert(U(TonelessReading(reading)));
    }
    return sounds;
}

TEST(TonelessReading, dropsTheToneMarksAndKeepsTheLetters) {
    const struct {
        const char* toned;
        const char* plain;
    } cases[] = {
        {"zhǎng", "zhang"}, {"cháng", "chang"}, {"lǜ", "lü"},   {"nǚ", "nü"},     {"lüè", "lüe"},
        {"ń", "n"},         {"ňg", "ng"},       {"guó", "guo"}, {"xiǎo", "xiao"}, {"de", "de"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(TonelessReading(G(c.toned))), c.plain) << c.toned;
    }
    // lü and lu are different sounds; only the tone goes.
    EXPECT_NE(TonelessReading(G("lǜ")), TonelessReading(G("lù")));
}

TEST(AvoidCharacters, leavesOutAvoidedCharactersAndEveryCharacterReadLikeAnAvoidedOne) {
    const NameLibrary library = Library({"长", "张", "章", "畅", "常", "明", "国", "郭", "果", "安", "华", "花", "虎"});
    Avoidance avoidance;
    avoidance.characters = {G("明"), G("安")};
    avoidance.soundsOf = {G("长"), G("郭")}; // zhǎng and cháng; guō: tones ignored, 国 guó and 果 guǒ go too
    EXPECT_EQ(Utf8(AvoidCharacters(Tables().pinyin(), library, avoidance)),
              (std::vector<std::string>{"华", "花", "虎"}));

    EXPECT_EQ(AvoidCharacters(Tables().pinyin(), library, Avoidance{}), library);
    Avoidance absent;
    absent.characters = {G("龙")};
    EXPECT_EQ(AvoidCharacters(Tables().pinyin(), library, absent), library);
}

// Over every GB2312 character: what is kept shares no sound with the avoided names, and what goes does.
TEST(AvoidCharacters, keepsExactlyTheCharactersThatShareNoSoundWithTheAvoidedOnes) {
    const NameLibrary library = test::Gb2312Hanzi();
    Avoidance avoidance;
    avoidance.soundsOf = {G("建"), G("国"), G("淑"), G("芬")};
    std::set<std::string> avoided;
    for (const GbkText& character : avoidance.soundsOf) {
        const std::set<std::string> sounds = Sounds(character);
        avoided.insert(sounds.begin(), sounds.end());
    }
    const NameLibrary kept = AvoidCharacters(Tables().pinyin(), library, avoidance);
    const std::set<GbkText> keptSet(kept.begin(), kept.end());
    std::size_t left = 0;
    for (const GbkText& character : library) {
        bool shares = false;
        for (const std::string& sound : Sounds(character)) {
            shares = shares || avoided.contains(sound);
        }
        EXPECT_EQ(keptSet.contains(character), !shares) << U(character);
        left += shares ? 1 : 0;
    }
    EXPECT_GT(left, 50u); // jian, guo, shu, fen: many characters each
    EXPECT_LT(kept.size(), library.size());
}

class AvoidingRunTest : public ::testing::Test {
protected:
    class Settings : public SettingsSource {
    public:
        CandidateSettings current() const override {
            CandidateSettings s;
            s.birthYear = 2019;
            s.birthMonth = 5;
            s.birthDay = 5;
            s.length = 2;
            return s;
        }
    };

    void writeLibrary(const std::vector<std::string>& characters) {
        std::string plain;
        for (const std::string& character : characters) {
            plain += G(character).bytes() + "\r\n";
        }
        folder.write("zm.fne", EncryptData(plain, LibraryPassphrase(Sex::Male).bytes()));
    }

    StartRequest request() const {
        StartRequest r;
        r.surname = G("林");
        r.sex = Sex::Male;
        r.birth = {2019, 5, 5, 5};
        r.libraryFolders = {folder.path()};
        r.clock = 7;
        return r;
    }

    test::TempFolder folder;
    analysis::RunTraces traces;
    Settings settings;
    test::RecordingSink sink;
};

TEST_F(AvoidingRunTest, aRunNeverDrawsAnAvoidedCharacterOrSound) {
    writeLibrary({"明", "华", "军", "伟", "杰", "超", "浩", "宇", "国", "郭", "果", "建",
                  "剑", "健", "安", "宁", "志", "强", "文", "武", "涛", "波", "鹏", "飞"});
    StartRequest r = request();
    r.avoidance.characters = {G("明"), G("宁")};
    r.avoidance.soundsOf = {G("建"), G("国")}; // an elder's name: jiàn, guó
    auto run = GenerationRun::start(Tables(), r, traces, settings, sink);
    ASSERT_TRUE(run.ok()) << run.error().message;
    while (!(*run)->step().end) {
    }
    ASSERT_GT(sink.candidates.size(), 100u);
    const std::set<std::string> avoidedSounds = {"jian", "guo"};
    for (const std::string& row : sink.candidates) {
        // "林" + two given characters + "[score分]"
        const GbkText given = G(row.substr(3, 6));
        for (const GbkText& character : SplitCharacters(given)) {
            EXPECT_NE(U(character), "明") << row;
            EXPECT_NE(U(character), "宁") << row;
            for (const std::string& sound : Sounds(character)) {
                EXPECT_FALSE(avoidedSounds.contains(sound)) << row;
            }
        }
    }
}

TEST_F(AvoidingRunTest, aLibraryAvoidedWholeStopsTheRunWithAMessage) {
    writeLibrary({"国", "郭", "果"});
    StartRequest r = request();
    r.avoidance.soundsOf = {G("国")};
    const auto run = GenerationRun::start(Tables(), r, traces, settings, sink);
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().message, "避用字和避用读音排除了字库中的全部字 无法生成");
}

} // namespace
} // namespace velmora::generation
