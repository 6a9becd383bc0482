// The user's character lists as a command-line run uses them: the saved lists, unless --no-preferences, plus those
// given with --avoid, --avoid-sound and --prefer for this call only (kPreferenceOptions).
#pragma once

#include "app/cli/OptionReader.h"
#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "userdata/Preferences.h"

#include <iosfwd>

namespace velmora::cli {

// The user's lists for this call: the saved ones unless --no-preferences, with the typed ones added. A preferences file
// that cannot be read counts as no saved lists, with its message written to err; fails with the module's message
// when a typed list holds something other than Chinese characters.
Result<userdata::Preferences> CallPreferences(const OptionReader& args, std::ostream& err);

// What a run leaves out of its library, as CallPreferences reads the lists; --prefer is checked too, though a run
// does not use favoured characters.
Result<generation::Avoidance> RunAvoidance(const OptionReader& args, std::ostream& err);

} // namespace velmora::cli
