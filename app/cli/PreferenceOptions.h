// The user's character lists as a command-line run uses them: the saved lists, unless --no-preferences, plus those
// given with --avoid, --avoid-sound and --prefer for this call only.
#pragma once

#include "app/cli/Arguments.h"
#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "userdata/Preferences.h"

namespace velmora::cli {

// The value options and the flag this adds to a command.
inline constexpr const char* kAvoidOption = "--avoid";
inline constexpr const char* kAvoidSoundOption = "--avoid-sound";
inline constexpr const char* kPreferOption = "--prefer";
inline constexpr const char* kNoPreferencesFlag = "--no-preferences";

// The user's lists for this call: the saved ones unless --no-preferences, with the typed ones added. Fails with the
// module's message when the preferences file cannot be read (it is then set aside, see userdata::PreferencesStore)
// or a typed list holds something other than Chinese characters.
Result<userdata::Preferences> CallPreferences(const Arguments& args);

// What a run leaves out of its library. Fails with the module's message when the preferences file cannot be read
// (it is then set aside, see userdata::PreferencesStore) or a typed list holds something other than Chinese
// characters; --prefer is checked too, though a run does not use favoured characters.
Result<generation::Avoidance> RunAvoidance(const Arguments& args);

} // namespace velmora::cli
