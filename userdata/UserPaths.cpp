#include "userdata/UserPaths.h"

#include "userdata/Texts.h"
#include "userdata/UserdataTexts.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace velmora::userdata {

namespace {

// The value of an environment setting when it names an absolute path (the XDG rule: relative paths are ignored).
std::filesystem::path AbsoluteSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || *value != '/') {
        return {};
    }
    return value;
}

std::filesystem::path HomeFolder() {
    if (std::filesystem::path home = AbsoluteSetting("HOME"); !home.empty()) {
        return home;
    }
    // Reached when HOME is unset or relative; a password entry whose folder is relative is ignored
    // as well.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        if (entry->pw_dir[0] == '/') {
            return entry->pw_dir;
        }
    }
    return {};
}

Result<std::filesystem::path> UserFile(const char* setting, const char* fallback, const char* fileName, GbkView what) {
    std::filesystem::path base = AbsoluteSetting(setting);
    if (base.empty()) {
        const std::filesystem::path home = HomeFolder();
        if (home.empty()) {
            // what is a GBK file name, turned into UTF-8 for the "%1" of the message.
            return MakeError(ErrorKind::Storage, text::kNoHomeFolder, {FormatMessage(what)});
        }
        base = home / fallback;
    }
    const std::filesystem::path folder = base / "velmora";
    return folder / fileName;
}

} // namespace

Result<std::filesystem::path> PreferencesFilePath() {
    return UserFile("XDG_CONFIG_HOME", ".config", "preferences.json", text::kPreferencesFile);
}

Result<std::filesystem::path> ShortlistFilePath() {
    return UserFile("XDG_DATA_HOME", ".local/share", "shortlist.json", text::kShortlistFile);
}

} // namespace velmora::userdata
