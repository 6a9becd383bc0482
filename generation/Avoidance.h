// The characters a run leaves out of its library: those the user never wants, and those that sound like a name
// the user keeps clear of (an elder's, for instance).
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "generation/NameLibrary.h"

#include <filesystem>
#include <unordered_set>
#include <vector>

namespace velmora::knowledge {
class PinyinTable;
}

namespace velmora::generation {

struct Avoidance {
    std::vector<GbkText> characters; // never drawn
    std::vector<GbkText> soundsOf;   // no character read like any reading of one of these, tones ignored, is drawn

    bool empty() const noexcept { return characters.empty() && soundsOf.empty(); }
};

// A reading without its tone marks, the letters otherwise kept: zhǎng zhang, lǜ lü, ń n.
GbkText TonelessReading(GbkView reading);

// The avoided characters and sounds, ready to be asked about one character at a time.
class AvoidedSet {
public:
    // pinyin must outlive this object.
    AvoidedSet(const knowledge::PinyinTable& pinyin, const Avoidance& avoidance);

    // True for an avoided character and for one of whose readings (tones ignored) is a reading of a character of
    // avoidance.soundsOf. A character without a reading is avoided only when listed itself.
    bool avoids(GbkView character) const;
    bool empty() const noexcept { return m_characters.empty() && m_sounds.empty(); }

private:
    const knowledge::PinyinTable* m_pinyin;
    std::unordered_set<GbkText> m_characters;
    std::unordered_set<GbkText> m_sounds; // toneless readings
};

// The entries of library, in library order, less every avoided character and every entry one of whose readings
// (pinyin.readings, tones ignored) is a reading of a character of avoidance.soundsOf. An entry without a reading
// is kept unless avoided itself.
NameLibrary AvoidCharacters(const knowledge::PinyinTable& pinyin, const NameLibrary& library,
                            const Avoidance& avoidance);

// The library of sex from the first of folders that holds its file (LoadNameLibrary and its messages), less the
// avoided characters and sounds (AvoidCharacters); fails with message::kAvoidedEverything when nothing is left.
Result<NameLibrary> LoadLibraryAvoiding(const knowledge::PinyinTable& pinyin, Sex sex,
                                        const std::vector<std::filesystem::path>& folders, const Avoidance& avoidance);

} // namespace velmora::generation
