/*
 * Builds the character lists a command-line run uses: the saved preferences unless
 * --no-preferences, with the lists typed on this call added on top. RunAvoidance goes through
 * CallPreferences and keeps only the avoided characters and sounds.
 */
#include "app/cli/PreferenceOptions.h"

#include "userdata/Preferences.h"
#include "userdata/UserPaths.h"

#include <ostream>

namespace velmora::cli {

Result<userdata::Preferences> CallPreferences(const OptionReader& args, std::ostream& err) {
    userdata::Preferences preferences;
    if (!args.has(kNoPreferencesOption)) {
        // A preferences file that fails to load still yields lists, and its warning goes to err
        // instead of stopping the call.
        userdata::PreferencesInUse saved = userdata::LoadPreferencesOrNone(userdata::PreferencesFilePath());
        if (!saved.warning.empty()) {
            err << saved.warning << '\n';
        }
        preferences = std::move(saved.lists);
    }
    const struct {
        const Option& option;
        userdata::CharacterList list;
    } typed[] = {
        {kAvoidOption, userdata::CharacterList::Avoided},
        {kAvoidSoundOption, userdata::CharacterList::AvoidedSounds},
        {kPreferOption, userdata::CharacterList::Favoured},
    };
    // Typed lists are parsed in the order avoid, avoid-sound, prefer. The first one that fails to
    // parse returns its error, and the lists built so far are dropped.
    for (const auto& [option, list] : typed) {
        if (const std::optional<std::string> text = args.text(option)) {
            Result<std::vector<GbkText>> characters = userdata::ParseCharacterList(list, *text);
            if (!characters) {
                return characters.error();
            }
            userdata::AddToList(preferences, list, *characters);
        }
    }
    return preferences;
}

Result<generation::Avoidance> RunAvoidance(const OptionReader& args, std::ostream& err) {
    Result<userdata::Preferences> loaded = CallPreferences(args, err);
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
