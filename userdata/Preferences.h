// The user's own character lists: characters never to use, sounds never to use and favoured characters, kept in
// the preferences file.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::userdata {

// Each list holds one-character entries (GBK), in the order first typed, each once.
struct Preferences {
    std::vector<GbkText> avoided;       // 避用字: never drawn
    std::vector<GbkText> avoidedSounds; // 避用读音: no character read like any of these (tones ignored) is drawn
    std::vector<GbkText> favoured;      // 偏好字: for the ranked search
};

enum class CharacterList { Avoided, AvoidedSounds, Favoured };

// A typed list holds at most this many different characters.
inline constexpr std::size_t kMaxListCharacters = 200;

// The version this program writes; a file of a later version is read for what it knows and never written.
inline constexpr int kPreferencesVersion = 1;

// The characters of a typed list (UTF-8): blanks, line ends and the separators ， 、 , ; ； between them are dropped,
// repeats removed. Fails, naming the list and the first offending character, for anything but Chinese characters
// (a letter, a digit, an emoji, punctuation: ErrorKind::Input), for a Chinese character GBK cannot hold
// (ErrorKind::Text), and for more than maxCharacters different characters (ErrorKind::Input).
Result<std::vector<GbkText>> ParseCharacterList(CharacterList list, std::string_view utf8,
                                                std::size_t maxCharacters = kMaxListCharacters);

// The list as the user types it (UTF-8), the characters one after another without separators.
std::string CharacterListText(const std::vector<GbkText>& characters);

// The list of preferences chosen by list.
std::vector<GbkText>& ListOf(Preferences& preferences, CharacterList list);
const std::vector<GbkText>& ListOf(const Preferences& preferences, CharacterList list);

// Adds the characters that list does not yet hold, at its end.
void AddToList(Preferences& preferences, CharacterList list, const std::vector<GbkText>& characters);

// The preferences file (see PreferencesFilePath); all failures of reading and saving are ErrorKind::Storage and say
// what happened to the file (see JsonFileStore).
class PreferencesStore {
public:
    explicit PreferencesStore(std::filesystem::path file);

    const std::filesystem::path& file() const noexcept { return m_file; }

    // The saved lists; empty lists when there is no file yet.
    Result<Preferences> load() const;

    // Saves one list as given, leaving the file's other lists as they are now on disk (another running copy may
    // have changed them), and gives the lists as saved.
    Result<Preferences> saveList(CharacterList list, const std::vector<GbkText>& characters) const;

    // Saves all three lists and gives them as saved.
    Result<Preferences> save(const Preferences& preferences) const;

private:
    std::filesystem::path m_file;
};

// The user's lists as a run, a ranking or a filter uses them: the saved lists, or none when the file cannot be read,
// with warning (UTF-8) saying why; a file that cannot be read is never a reason not to go on. No file: no lists, no
// warning.
struct PreferencesInUse {
    Preferences lists;
    std::string warning;
};
PreferencesInUse LoadPreferencesOrNone(const Result<std::filesystem::path>& file);

// The preferences of the bytes of a preferences file (UTF-8 JSON), or why they are none.
Result<Preferences> ParsePreferences(std::string_view bytes);

} // namespace velmora::userdata
