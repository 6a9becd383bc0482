/*
 * Removes from a name library the characters a user lists and those sharing a toneless reading
 * with a listed sound source. TonedLetters converts the UTF-8 tone table to GBK once, and
 * TonelessReading maps each letter of a reading through it. AvoidedSet gathers both kinds of
 * avoidance so AvoidCharacters can test library entries one by one, keeping their order.
 * LoadLibraryAvoiding puts loading and filtering together and turns an emptied library into an
 * error.
 */
#include "generation/Avoidance.h"

#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "knowledge/Pinyin.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace velmora::generation {

namespace {

// The toned letters of the readings, each with its letter without the tone (UTF-8, as written here). GBK holds
// no ǹ, so no reading has one.
constexpr std::array<std::pair<const char*, const char*>, 26> kTonedLetters = {
    {{"ā", "a"}, {"á", "a"}, {"ǎ", "a"}, {"à", "a"}, {"ē", "e"}, {"é", "e"}, {"ě", "e"}, {"è", "e"}, {"ī", "i"},
     {"í", "i"}, {"ǐ", "i"}, {"ì", "i"}, {"ō", "o"}, {"ó", "o"}, {"ǒ", "o"}, {"ò", "o"}, {"ū", "u"}, {"ú", "u"},
     {"ǔ", "u"}, {"ù", "u"}, {"ǖ", "ü"}, {"ǘ", "ü"}, {"ǚ", "ü"}, {"ǜ", "ü"}, {"ń", "n"}, {"ň", "n"}}};

// The same table in GBK.
const std::unordered_map<GbkText, GbkText>& TonedLetters() {
    // Built on first use and shared afterwards; a letter GBK cannot encode throws logic_error
    // there, so a bad table fails at once rather than leaving a letter untranslated.
    static const std::unordered_map<GbkText, GbkText> letters = [] {
        std::unordered_map<GbkText, GbkText> map;
        for (const auto& [toned, plain] : kTonedLetters) {
            auto tonedGbk = Utf8ToGbk(toned);
            auto plainGbk = Utf8ToGbk(plain);
            if (!tonedGbk || !plainGbk) {
                throw std::logic_error("a pinyin letter GBK cannot hold");
            }
            map.emplace(std::move(tonedGbk).value(), std::move(plainGbk).value());
        }
        return map;
    }();
    return letters;
}

} // namespace

GbkText TonelessReading(GbkView reading) {
    const auto& letters = TonedLetters();
    GbkText plain;
    // Works character by character, so two-byte GBK letters such as ǎ are matched whole; any
    // letter not in the table, ü itself included, is copied as it is: "lǜ" becomes "lü".
    for (const GbkText& letter : SplitCharacters(reading)) {
        const auto found = letters.find(letter);
        plain += found == letters.end() ? letter.view() : found->second.view();
    }
    return plain;
}

AvoidedSet::AvoidedSet(const knowledge::PinyinTable& pinyin, const Avoidance& avoidance)
    : m_pinyin(&pinyin), m_characters(avoidance.characters.begin(), avoidance.characters.end()) {
    // Every reading of every sound source is stored toneless, so a character with several readings
    // contributes each of them.
    for (const GbkText& character : avoidance.soundsOf) {
        for (const GbkText& reading : pinyin.readings(character)) {
            m_sounds.insert(TonelessReading(reading));
        }
    }
}

bool AvoidedSet::avoids(GbkView character) const {
    if (m_characters.contains(GbkText{character})) {
        return true;
    }
    // With no sounds to avoid the pinyin lookup is skipped; otherwise one matching reading of the
    // character is enough.
    if (!m_sounds.empty()) {
        for (const GbkText& reading : m_pinyin->readings(character)) {
            if (m_sounds.contains(TonelessReading(reading))) {
                return true;
            }
        }
    }
    return false;
}

NameLibrary AvoidCharacters(const knowledge::PinyinTable& pinyin, const NameLibrary& library,
                            const Avoidance& avoidance) {
    // Without any avoidance the library comes back whole and unfiltered.
    if (avoidance.empty()) {
        return library;
    }
    const AvoidedSet avoided(pinyin, avoidance);
    NameLibrary kept;
    kept.reserve(library.size());
    for (const GbkText& entry : library) {
        if (!avoided.avoids(entry)) {
            kept.push_back(entry);
        }
    }
    return kept;
}

Result<NameLibrary> LoadLibraryAvoiding(const knowledge::PinyinTable& pinyin, Sex sex,
                                        const std::vector<std::filesystem::path>& folders, const Avoidance& avoidance) {
    auto library = LoadNameLibrary(sex, folders);
    // A load failure is passed on with its own error, before any filtering.
    if (!library) {
        return library.error();
    }
    NameLibrary kept = AvoidCharacters(pinyin, *library, avoidance);
    if (kept.empty()) {
        return Error{std::string(message::kAvoidedEverything)};
    }
    return kept;
}

} // namespace velmora::generation
