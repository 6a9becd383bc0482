#include "app/cli/PreferenceOptions.h"

#include "userdata/Preferences.h"
#include "userdata/UserPaths.h"

namespace velmora::cli {

Result<userdata::Preferences> CallPreferences(const Arguments& args) {
    userdata::Preferences preferences;
    if (!args.has(kNoPreferencesFlag)) {
        const Result<std::filesystem::path> file = userdata::PreferencesFilePath();
        if (!file) {
            return file.error();
        }
        Result<userdata::Preferences> saved = userdata::PreferencesStore(*file).load();
        if (!saved) {
            return saved.error();
        }
        preferences = std::move(saved).value();
    }
    const struct {
        const char* option;
        userdata::CharacterList list;
    } typed[] = {
        {kAvoidOption, userdata::CharacterList::Avoided},
        {kAvoidSoundOption, userdata::CharacterList::AvoidedSounds},
        {kPreferOption, userdata::CharacterList::Favoured},
    };
    for (const auto& [option, list] : typed) {
        if (const std::optional<std::string> text = args.option(option)) {
            Result<std::vector<GbkText>> characters = userdata::ParseCharacterList(list, *text);
            if (!characters) {
                return characters.error();
            }
            userdata::AddToList(preferences, list, *characters);
        }
    }
    return preferences;
}

Result<generation::Avoidance> RunAvoidance(const Arguments& args) {
    Result<userdata::Preferences> loaded = CallPreferences(args);
    if (!loaded) {
        return loaded.error();
    }
    userdata::Preferences preferences = std::move(loaded).value();
    generation::Avoidance avoidance;
    avoidance.characters = std::move(preferences.avoided);
    avoidance.soundsOf = std::move(preferences.avoidedSounds);
    return avoidance;
}

} // namespace velmora::cli
