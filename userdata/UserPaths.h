// Where the user's files live; the window and the command line both ask here.
#pragma once

#include "facilities/Result.h"

#include <filesystem>

namespace velmora::userdata {

// $XDG_CONFIG_HOME/velmora/preferences.json, or ~/.config/velmora/preferences.json when the setting is unset, empty
// or not an absolute path. Makes nothing (the first save makes the folder); fails (ErrorKind::Storage) only when no
// home folder is known.
Result<std::filesystem::path> PreferencesFilePath();

// $XDG_DATA_HOME/velmora/shortlist.json, or ~/.local/share/velmora/shortlist.json, as PreferencesFilePath does.
Result<std::filesystem::path> ShortlistFilePath();

} // namespace velmora::userdata
