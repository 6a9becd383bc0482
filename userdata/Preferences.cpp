/*
 * Reads, checks and saves the user's three character lists as one versioned JSON document through
 * JsonFileStore, and parses the lists the user types. Decode is the single check of a preferences
 * document: the store runs it through Check when reading, Refused runs it again on the changed
 * document before saving, and Saved runs it a third time to turn the stored JSON into Preferences.
 * Each list is kept under its own key as an array of one-character UTF-8 strings, and kListFields
 * pairs each key with its list. Each store call makes a fresh JsonFileStore, so no state is kept
 * between calls.
 */
#include "userdata/Preferences.h"

#include "facilities/TextCodec.h"
#include "userdata/JsonFileStore.h"
#include "userdata/Texts.h"
#include "userdata/UserdataTexts.h"

#include <array>
#include <limits>
#include <unordered_set>

namespace velmora::userdata {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "velmora-preferences";

struct ListField {
    CharacterList list;
    const char* key;
};
// The one table tying a list to its JSON key; Decode, saveList and save all walk it, so a list
// missing here is neither read nor written.
constexpr std::array<ListField, 3> kListFields = {{
    {CharacterList::Avoided, "avoided"},
    {CharacterList::AvoidedSounds, "avoidedSounds"},
    {CharacterList::Favoured, "favoured"},
}};

GbkView ListName(CharacterList list) {
    switch (list) {
    case CharacterList::Avoided:
        return text::kAvoidedList;
    case CharacterList::AvoidedSounds:
        return text::kAvoidedSoundsList;
    case CharacterList::Favoured:
        return text::kFavouredList;
    }
    // Reached only for a value outside the three enumerators; gives an empty name.
    return {};
}

bool IsSeparator(char32_t value) noexcept {
    switch (value) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case U'\u3000': // full-width blank
    case U',':
    case U';':
    case U'\uFF0C': // ，
    case U'\u3001': // 、
    case U'\uFF1B': // ；
        return true;
    default:
        return false;
    }
}

// One array element per character, converted to UTF-8, which is the form Decode reads back.
json ListJson(const std::vector<GbkText>& characters) {
    json array = json::array();
    for (const GbkText& character : characters) {
        array.push_back(GbkToUtf8(character));
    }
    return array;
}

// The lists of a document checked to be a preferences document, or the reason it is none.
Result<Preferences> Decode(const json& document) {
    // A document without this program's header, even valid JSON, is refused as belonging to
    // something else.
    const auto foreign = [] {
        return Error{FormatMessage(text::kReasonForeign, {FormatMessage(text::kPreferencesFile)}), ErrorKind::Storage};
    };
    if (!HasVersionedHeader(document, kFormat)) {
        return foreign();
    }
    Preferences preferences;
    for (const ListField& field : kListFields) {
        const auto found = document.find(field.key);
        // An absent key leaves that list empty, so the header-only document a new file starts with
        // reads as three empty lists.
        if (found == document.end()) {
            continue;
        }
        const auto bad = [&] { return Error{FormatMessage(text::kReasonBadItem, {field.key}), ErrorKind::Storage}; };
        if (!found->is_array()) {
            return bad();
        }
        std::string joined;
        for (const json& item : *found) {
            if (!item.is_string()) {
                return bad();
            }
            joined += item.get_ref<const std::string&>();
            // Joining with a blank, which IsSeparator drops, lets ParseCharacterList split the
            // items again: ["甲","乙"] becomes "甲 乙 " and then two characters. Repeats in the file
            // are dropped as well.
            joined += ' ';
        }
        // A later version may allow longer lists; what the file holds is read as it is.
        auto characters = ParseCharacterList(field.list, joined, std::numeric_limits<std::size_t>::max());
        if (!characters) {
            return bad();
        }
        ListOf(preferences, field.list) = std::move(characters).value();
    }
    return preferences;
}

// Adapts Decode to DocumentCheck: nothing for a good document, Decode's message for a bad one.
std::optional<std::string> Check(const json& document) {
    const Result<Preferences> decoded = Decode(document);
    return decoded ? std::nullopt : std::optional<std::string>(decoded.error().message);
}

// Nothing is saved that could not be read back: lists of anything but single characters are refused.
std::optional<Error> Refused(const json& document) {
    Result<Preferences> decoded = Decode(document);
    return decoded ? std::nullopt : std::optional<Error>(Error{decoded.error().message, ErrorKind::Input});
}

JsonFileStore Store(const std::filesystem::path& file) {
    // The document a missing file reads as: the header alone.
    const json empty = {{"format", kFormat}, {"version", kPreferencesVersion}};
    return JsonFileStore(file, text::kPreferencesFile, kFormat, kPreferencesVersion, empty, Check);
}

// A store failure is passed on unchanged; otherwise the saved JSON is decoded into lists.
Result<Preferences> Saved(const Result<json>& document) {
    if (!document) {
        return document.error();
    }
    return Decode(*document);
}

} // namespace

Result<std::vector<GbkText>> ParseCharacterList(CharacterList list, std::string_view utf8, std::size_t maxCharacters) {
    const std::string listName = FormatMessage(ListName(list));
    const std::optional<std::vector<CodePoint>> points = DecodeUtf8(utf8);
    // Invalid UTF-8. Utf8ToGbk is called only to borrow its message naming the bad byte. If it
    // happens to succeed, the message is just the list name.
    if (!points) {
        // The codec names the first offending byte.
        const Result<GbkText> failed = Utf8ToGbk(utf8);
        return Error{listName + ": " + (failed ? std::string() : failed.error().message), ErrorKind::Text};
    }
    std::vector<GbkText> characters;
    std::unordered_set<GbkText> seen;
    std::size_t different = 0;
    for (const CodePoint& point : *points) {
        // Separators are skipped wherever they appear, so "甲，，乙" gives two characters.
        if (IsSeparator(point.value)) {
            continue;
        }
        if (!IsHanzi(point.value)) {
            return MakeError(ErrorKind::Input, text::kListNotHanzi, {listName, point.bytes});
        }
        Result<GbkText> gbk = Utf8ToGbk(point.bytes);
        // A Hanzi that converts to anything but one two-byte GBK code counts as outside GBK.
        if (!gbk || gbk->size() != 2) {
            return MakeError(ErrorKind::Text, text::kListOutsideGbk, {listName, point.bytes});
        }
        // Only the first occurrence is kept, so the list keeps the order characters were first
        // typed. Counting goes on past the limit so the error can give the full number. With
        // maxCharacters 2, "甲乙甲丙" keeps 甲 and 乙, counts 3 and fails with 2 and 3.
        if (seen.insert(*gbk).second) {
            ++different;
            if (different <= maxCharacters) {
                characters.push_back(std::move(gbk).value());
            }
        }
    }
    if (different > maxCharacters) {
        return MakeError(ErrorKind::Input, text::kListTooLong,
                         {listName, std::to_string(maxCharacters), std::to_string(different)});
    }
    return characters;
}

// No separators are written; feeding the result back through ParseCharacterList gives the same
// list.
std::string CharacterListText(const std::vector<GbkText>& characters) {
    std::string out;
    for (const GbkText& character : characters) {
        out += GbkToUtf8(character);
    }
    return out;
}

namespace {

// One body serves the const and non-const ListOf; P decides the constness of the reference.
// Favoured, and any value outside the enum, falls through to favoured.
template <class P> auto& ListMember(P& preferences, CharacterList list) {
    switch (list) {
    case CharacterList::Avoided:
        return preferences.avoided;
    case CharacterList::AvoidedSounds:
        return preferences.avoidedSounds;
    case CharacterList::Favoured:
        break;
    }
    return preferences.favoured;
}

} // namespace

std::vector<GbkText>& ListOf(Preferences& preferences, CharacterList list) {
    return ListMember(preferences, list);
}

const std::vector<GbkText>& ListOf(const Preferences& preferences, CharacterList list) {
    return ListMember(preferences, list);
}

void AddToList(Preferences& preferences, CharacterList list, const std::vector<GbkText>& characters) {
    std::vector<GbkText>& target = ListOf(preferences, list);
    // Seeded with the list's own characters, so neither existing ones nor repeats within
    // characters are added twice.
    std::unordered_set<GbkText> seen(target.begin(), target.end());
    for (const GbkText& character : characters) {
        if (seen.insert(character).second) {
            target.push_back(character);
        }
    }
}

PreferencesStore::PreferencesStore(std::filesystem::path file) : m_file(std::move(file)) {}

Result<Preferences> PreferencesStore::load() const {
    return Saved(Store(m_file).read());
}

// The change re-reads the file under its lock and replaces only this key. Lists another copy saved
// in the meantime survive, and they are checked again by Refused along with the new one.
Result<Preferences> PreferencesStore::saveList(CharacterList list, const std::vector<GbkText>& characters) const {
    const char* key = "";
    for (const ListField& field : kListFields) {
        if (field.list == list) {
            key = field.key;
        }
    }
    return Saved(Store(m_file).change([&](json& document) -> std::optional<Error> {
        document[key] = ListJson(characters);
        return Refused(document);
    }));
}

Result<Preferences> PreferencesStore::save(const Preferences& preferences) const {
    return Saved(Store(m_file).change([&](json& document) -> std::optional<Error> {
        for (const ListField& field : kListFields) {
            document[field.key] = ListJson(ListOf(preferences, field.list));
        }
        return Refused(document);
    }));
}

PreferencesInUse LoadPreferencesOrNone(const Result<std::filesystem::path>& file) {
    PreferencesInUse loaded;
    // A path that could not be found becomes a warning, just like an unreadable file; the lists
    // stay empty.
    Result<Preferences> saved = file ? PreferencesStore(*file).load() : Result<Preferences>(file.error());
    if (saved) {
        loaded.lists = std::move(saved).value();
    } else {
        loaded.warning = saved.error().message;
        // Ends the message with a Chinese full stop, unless it has one, before the note that the
        // preferences are not used.
        if (!loaded.warning.ends_with("。")) {
            loaded.warning += "。";
        }
        loaded.warning += FormatMessage(text::kPreferencesNotUsed);
    }
    return loaded;
}

// Same check as the file store, so pasted bytes are judged by the same rules as a saved file.
Result<Preferences> ParsePreferences(std::string_view bytes) {
    return Saved(ParseDocument(bytes, Check));
}

} // namespace velmora::userdata
