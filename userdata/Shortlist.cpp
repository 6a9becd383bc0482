/*
 * Keeps the user's shortlist of names, with the inputs each was scored with, as a versioned JSON
 * document handled by JsonFileStore, and exports it as CSV. Every change (add, remove, move,
 * setNote) runs a closure on the "entries" array of the freshly read document under the store's
 * lock. The closure finds entries by their stored UTF-8 "name". The saved document is then decoded
 * back into ShortlistEntry values by Decode, the same function that checks files when they are
 * read. Files of a later version are listed with entries this version cannot read skipped and a
 * notice saying so, but are never written. Input such as names and note length is checked before
 * the lock is taken.
 */
#include "userdata/Shortlist.h"

#include "facilities/TextCodec.h"
#include "userdata/JsonFileStore.h"
#include "userdata/Texts.h"
#include "userdata/UserdataTexts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <unordered_set>

namespace velmora::userdata {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "velmora-shortlist";
// These literals are both the stored values and the CSV cell text. DecodeInputs compares them
// exactly, so changing one makes existing files unreadable.
constexpr const char* kMale = "男";
constexpr const char* kFemale = "女";
constexpr const char* kLibrary = "字库";
constexpr const char* kClassics = "诗词";

Error BadItem(std::string_view key) {
    return Error{FormatMessage(text::kReasonBadItem, {key}), ErrorKind::Storage};
}

// The GBK form of a member that must be a string GBK can hold; empty ones only where allowEmpty.
std::optional<GbkText> TextMember(const json& object, const char* key, bool allowEmpty, bool required = true) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return required ? std::nullopt : std::optional<GbkText>(GbkText{});
    }
    if (!found->is_string()) {
        return std::nullopt;
    }
    Result<GbkText> gbk = Utf8ToGbk(found->get_ref<const std::string&>());
    if (!gbk || (!allowEmpty && gbk->empty())) {
        return std::nullopt;
    }
    return std::move(gbk).value();
}

std::optional<int> IntegerMember(const json& object, const char* key, long long low, long long high) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    // An unsigned value above the long long range would turn negative when read as long long and
    // could pass a low bound. It is refused here first.
    if (found->is_number_unsigned() && found->get<unsigned long long>() > static_cast<unsigned long long>(high)) {
        return std::nullopt;
    }
    const auto value = found->get<long long>();
    // Both bounds are inclusive, and the narrowing to int is safe only because callers pass bounds
    // within int.
    return value >= low && value <= high ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
}

// "YYYY-MM-DDTHH" of a birth moment.
std::string BirthText(const ScoredWith& inputs) {
    // Fields are zero-padded to widths of 4, 2, 2 and 2, the fixed 13-character shape that
    // ParseBirth checks.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d", inputs.year, inputs.month, inputs.day, inputs.hour);
    return text;
}

// Checks only the shape and that each field is digits; month, day and hour values are not
// range-checked. It writes into inputs as it goes, so on failure inputs is partly filled and the
// caller must discard it.
bool ParseBirth(const std::string& text, ScoredWith& inputs) {
    if (text.size() != 13 || text[4] != '-' || text[7] != '-' || text[10] != 'T') {
        return false;
    }
    const auto number = [&](std::size_t pos, std::size_t count, int& value) {
        value = 0;
        for (std::size_t i = pos; i < pos + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    return number(0, 4, inputs.year) && number(5, 2, inputs.month) && number(8, 2, inputs.day) &&
           number(11, 2, inputs.hour);
}

Result<ScoredWith> DecodeInputs(const json& entry) {
    const auto found = entry.find("inputs");
    if (found == entry.end() || !found->is_object()) {
        return BadItem("inputs");
    }
    const json& object = *found;
    ScoredWith inputs;
    const auto sex = object.find("sex");
    if (sex == object.end() || (*sex != kMale && *sex != kFemale)) {
        return BadItem("inputs.sex");
    }
    inputs.sex = *sex == kMale ? Sex::Male : Sex::Female;
    const auto birth = object.find("birth");
    if (birth == object.end() || !birth->is_string() || !ParseBirth(birth->get_ref<const std::string&>(), inputs)) {
        return BadItem("inputs.birth");
    }
    const std::optional<int> length = IntegerMember(object, "length", 1, 3);
    if (!length) {
        return BadItem("inputs.length");
    }
    inputs.length = *length;
    const auto fixed = object.find("fixed");
    // A null "fixed", as EncodeEntry writes for no fixed character, means none, and "position" is
    // then not read at all.
    if (fixed != object.end() && !fixed->is_null()) {
        std::optional<GbkText> character = TextMember(object, "fixed", false);
        const std::optional<int> position = IntegerMember(object, "position", 1, 3);
        if (!character || !position) {
            return BadItem("inputs.fixed");
        }
        inputs.fixedChar = std::move(character);
        inputs.fixedPosition = *position;
    }
    const auto source = object.find("source");
    if (source == object.end() || (*source != kLibrary && *source != kClassics)) {
        return BadItem("inputs.source");
    }
    inputs.source = *source == kLibrary ? NameSource::Library : NameSource::Classics;
    return inputs;
}

Result<ShortlistEntry> DecodeEntry(const json& entry) {
    if (!entry.is_object()) {
        return BadItem("entries");
    }
    ShortlistEntry decoded;
    std::optional<GbkText> name = TextMember(entry, "name", false);
    std::optional<GbkText> surname = TextMember(entry, "surname", false);
    std::optional<GbkText> given = TextMember(entry, "given", false);
    // The stored full name must equal surname plus given. FindEntry matches on "name", so a
    // mismatch would make an entry found under one name and shown under another.
    if (!name || !surname || !given || *name != GbkView(*surname + *given)) {
        return BadItem("name");
    }
    decoded.surname = std::move(*surname);
    decoded.given = std::move(*given);
    Result<ScoredWith> inputs = DecodeInputs(entry);
    if (!inputs) {
        return inputs.error();
    }
    decoded.inputs = std::move(inputs).value();
    // Scores are limited to half the int range at each end; anything outside counts as damage.
    const std::optional<int> score =
        IntegerMember(entry, "score", std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
    if (!score) {
        return BadItem("score");
    }
    decoded.score = *score;
    // "note" may be missing (read as empty) or empty; "added" may be missing or any string.
    std::optional<GbkText> note = TextMember(entry, "note", true, false);
    if (!note) {
        return BadItem("note");
    }
    decoded.note = std::move(*note);
    const auto added = entry.find("added");
    if (added != entry.end()) {
        if (!added->is_string()) {
            return BadItem("added");
        }
        decoded.added = added->get<std::string>();
    }
    return decoded;
}

// The entries of a shortlist document. An entry this version cannot read makes a file of this version damaged; in a
// file of a later version it is passed over and counted in skipped.
Result<std::vector<ShortlistEntry>> Decode(const json& document, std::size_t* skipped = nullptr) {
    const auto foreign = [] {
        return Error{FormatMessage(text::kReasonForeign, {FormatMessage(text::kShortlistFile)}), ErrorKind::Storage};
    };
    if (!HasVersionedHeader(document, kFormat)) {
        return foreign();
    }
    const bool later = DocumentVersion(document) > kShortlistVersion;
    std::vector<ShortlistEntry> entries;
    const auto found = document.find("entries");
    if (found == document.end()) {
        return entries;
    }
    if (!found->is_array()) {
        return BadItem("entries");
    }
    entries.reserve(found->size());
    for (const json& entry : *found) {
        Result<ShortlistEntry> decoded = DecodeEntry(entry);
        if (decoded) {
            entries.push_back(std::move(decoded).value());
        } else if (!later) {
            return decoded.error();
        } else if (skipped != nullptr) {
            ++*skipped;
        }
    }
    return entries;
}

// What a listing says of a file of a later version.
std::string LaterVersionNotice(const json& document, std::size_t skipped) {
    // Empty for this version or older. For a later one, the version notice, followed by the count
    // of hidden entries when there are any.
    const long long version = DocumentVersion(document);
    if (version <= kShortlistVersion) {
        return {};
    }
    std::string notice = FormatMessage(text::kShortlistLaterVersion, {std::to_string(version)});
    if (skipped > 0) {
        notice += FormatMessage(text::kShortlistEntriesNotShown, {std::to_string(skipped)});
    }
    return notice;
}

// Checks a document by decoding it; keeps the listing in decoded when given, so that a read decodes once.
DocumentCheck Checker(ShortlistListing* decoded = nullptr) {
    // The listing is filled as a side effect of the check, so a read decodes each entry once. The
    // pointer must stay valid until the read that uses this check returns.
    return [decoded](const json& document) -> std::optional<std::string> {
        std::size_t skipped = 0;
        Result<std::vector<ShortlistEntry>> entries = Decode(document, &skipped);
        if (!entries) {
            return entries.error().message;
        }
        if (decoded != nullptr) {
            decoded->entries = std::move(entries).value();
            decoded->notice = LaterVersionNotice(document, skipped);
        }
        return std::nullopt;
    };
}

JsonFileStore Store(const std::filesystem::path& file, ShortlistListing* decoded = nullptr) {
    // A new file starts with the header and an empty entries array.
    const json empty = {{"format", kFormat}, {"version", kShortlistVersion}, {"entries", json::array()}};
    return JsonFileStore(file, text::kShortlistFile, kFormat, kShortlistVersion, empty, Checker(decoded));
}

Result<std::vector<ShortlistEntry>> Saved(const Result<json>& document) {
    if (!document) {
        return document.error();
    }
    // Decodes without counting skipped entries; a later-version file is never written by change,
    // so this follows a save of this version or a plain failure.
    return Decode(*document);
}

json EncodeEntry(const ShortlistEntry& entry) {
    const ScoredWith& inputs = entry.inputs;
    json encodedInputs = {
        {"sex", inputs.sex == Sex::Male ? kMale : kFemale},
        {"birth", BirthText(inputs)},
        {"length", inputs.length},
        {"fixed", inputs.fixedChar ? json(GbkToUtf8(*inputs.fixedChar)) : json(nullptr)},
        {"position", inputs.fixedChar ? json(inputs.fixedPosition) : json(nullptr)},
        {"source", inputs.source == NameSource::Library ? kLibrary : kClassics},
    };
    return {
        {"name", GbkToUtf8(entry.fullName())},
        {"surname", GbkToUtf8(entry.surname)},
        {"given", GbkToUtf8(entry.given)},
        {"inputs", std::move(encodedInputs)},
        {"score", entry.score},
        {"note", GbkToUtf8(entry.note)},
        {"added", entry.added},
    };
}

// The entries array of a document checked by Decode, made when the file had none.
json& EntriesOf(json& document) {
    // The document passed Decode and is therefore an object, so operator[] adds a null "entries"
    // when the file had none. That null is replaced by an empty array.
    json& entries = document["entries"];
    if (entries.is_null()) {
        entries = json::array();
    }
    return entries;
}

// The index of the entry named name (UTF-8) in entries, or entries' size when none is.
std::size_t FindEntry(const json& entries, const std::string& name) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every entry has "name" because the document passed Decode. The first match wins; add
        // never stores a second entry with a name already present.
        if (entries[i]["name"] == name) {
            return i;
        }
    }
    return entries.size();
}

std::string NowIso8601() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    // UTC with seconds and a trailing Z, the one shape AddedLocalTime converts to local time.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return stamp;
}

// Nothing but Chinese characters; the first other character otherwise (UTF-8).
std::optional<std::string> NotHanzi(GbkView name) {
    const std::string utf8 = GbkToUtf8(name);
    const std::optional<std::vector<CodePoint>> points = DecodeUtf8(utf8);
    if (!points) {
        // Text that is not valid UTF-8 is returned whole as the offending part.
        return utf8;
    }
    for (const CodePoint& point : *points) {
        if (!IsHanzi(point.value)) {
            return std::string(point.bytes);
        }
    }
    return std::nullopt;
}

std::optional<Error> CheckNote(GbkView note) {
    // Counts characters as SplitCharacters splits them, not bytes.
    const std::size_t characters = SplitCharacters(note).size();
    if (characters > kMaxNoteCharacters) {
        return MakeError(ErrorKind::Input, text::kShortlistNoteTooLong,
                         {std::to_string(kMaxNoteCharacters), std::to_string(characters)});
    }
    return std::nullopt;
}

Error NotListed(const std::string& name) {
    return MakeError(ErrorKind::Input, text::kShortlistNotListed, {name});
}

// Applies change to the entry of fullName in the file's entries, under the file's lock, and saves; fails when no
// entry has that name.
Result<std::vector<ShortlistEntry>> ChangeEntry(const std::filesystem::path& file, GbkView fullName,
                                                const std::function<void(json& entries, std::size_t index)>& change) {
    const std::string name = GbkToUtf8(fullName);
    // The search runs inside the lock on the document just read, so it sees what is on disk now.
    // An unknown name returns an error and nothing is written.
    return Saved(Store(file).change([&](json& document) -> std::optional<Error> {
        json& entries = EntriesOf(document);
        const std::size_t index = FindEntry(entries, name);
        if (index == entries.size()) {
            return NotListed(name);
        }
        change(entries, index);
        return std::nullopt;
    }));
}

void AppendCsvField(std::string& out, std::string_view field) {
    // Fields containing a comma, a double quote, CR or LF are wrapped in quotes with inner quotes
    // doubled: a"b becomes "a""b". Other fields are written as they are.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

void AppendCsvRow(std::string& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            out.push_back(',');
        }
        AppendCsvField(out, field);
        first = false;
    }
    // Each row ends with CR LF, including the last.
    out.append("\r\n");
}

} // namespace

ShortlistStore::ShortlistStore(std::filesystem::path file) : m_file(std::move(file)) {}

Result<ShortlistListing> ShortlistStore::list() const {
    ShortlistListing listing;
    // The returned document is not needed; the check has already filled listing with the entries
    // and notice.
    const Result<json> document = Store(m_file, &listing).read();
    if (!document) {
        return document.error();
    }
    return listing;
}

Result<AddOutcome> ShortlistStore::add(ShortlistEntry entry) const {
    // Blanks are trimmed before the checks, so a name of blanks alone counts as missing.
    entry.surname = TrimBlanks(entry.surname);
    entry.given = TrimBlanks(entry.given);
    if (entry.surname.empty() || entry.given.empty()) {
        return MakeError(ErrorKind::Input, text::kShortlistNeedsName);
    }
    for (const GbkView part : {entry.surname.view(), entry.given.view()}) {
        if (const std::optional<std::string> offending = NotHanzi(part)) {
            return MakeError(ErrorKind::Input, text::kShortlistNameNotHanzi, {*offending});
        }
    }
    if (std::optional<Error> tooLong = CheckNote(entry.note)) {
        return std::move(*tooLong);
    }
    // An added stamp given by the caller is kept; only an empty one gets the current UTC time.
    if (entry.added.empty()) {
        entry.added = NowIso8601();
    }
    const std::string name = GbkToUtf8(entry.fullName());
    bool added = false;
    Result<json> saved = Store(m_file).change([&](json& document) -> std::optional<Error> {
        json& entries = EntriesOf(document);
        // An existing name is not an error: the closure returns nothing with added still false,
        // the file keeps its entry and the outcome carries a notice. Because this is checked
        // first, re-adding a listed name on a full list reports it as listed, not the list as
        // full.
        if (FindEntry(entries, name) != entries.size()) {
            return std::nullopt;
        }
        if (entries.size() >= kMaxShortlistEntries) {
            return MakeError(ErrorKind::Input, text::kShortlistFull, {std::to_string(kMaxShortlistEntries)});
        }
        entries.push_back(EncodeEntry(entry));
        added = true;
        return std::nullopt;
    });
    Result<std::vector<ShortlistEntry>> entries = Saved(saved);
    if (!entries) {
        return entries.error();
    }
    AddOutcome outcome;
    outcome.added = added;
    if (!added) {
        outcome.notice = FormatMessage(text::kShortlistAlreadyListed, {name});
    }
    outcome.entries = std::move(entries).value();
    return outcome;
}

Result<std::vector<ShortlistEntry>> ShortlistStore::remove(GbkView fullName) const {
    return ChangeEntry(m_file, fullName, [](json& entries, std::size_t index) { entries.erase(index); });
}

Result<std::vector<ShortlistEntry>> ShortlistStore::move(GbkView fullName, std::size_t position) const {
    return ChangeEntry(m_file, fullName, [position](json& entries, std::size_t index) {
        // position is a zero-based index into the list without the moved entry, clamped to its
        // end. In A B C, moving A to 5 gives B C A; moving C to 0 gives C A B.
        json moving = std::move(entries[index]);
        entries.erase(index);
        const std::size_t target = std::min(position, entries.size());
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(target), std::move(moving));
    });
}

Result<std::vector<ShortlistEntry>> ShortlistStore::setNote(GbkView fullName, GbkView note) const {
    // The note's length is checked before the lock; the closure is run inside change before it
    // returns, so capturing note by reference is enough.
    if (std::optional<Error> tooLong = CheckNote(note)) {
        return std::move(*tooLong);
    }
    return ChangeEntry(m_file, fullName,
                       [&note](json& entries, std::size_t index) { entries[index]["note"] = GbkToUtf8(note); });
}

Result<ShortlistListing> ParseShortlist(std::string_view bytes) {
    ShortlistListing listing;
    const Result<json> document = ParseDocument(bytes, Checker(&listing));
    if (!document) {
        return document.error();
    }
    return listing;
}

std::string LocalTimeText(std::time_t time) {
    std::tm parts{};
    // Local time to the minute; an empty string when the time cannot be converted.
    if (localtime_r(&time, &parts) == nullptr) {
        return {};
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

namespace {

// An added stamp in local time; as stored when it is no UTC ISO 8601 time.
std::string AddedLocalTime(const std::string& added) {
    std::tm parts{};
    int consumed = 0;
    // %n records how many characters were read; requiring it to equal the length refuses trailing
    // text. The return counts only the six fields, so 6 means all were read.
    if (std::sscanf(added.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != added.size()) {
        return added;
    }
    // The parsed values are calendar numbers, while std::tm counts years from 1900 and months from
    // 0. timegm then reads the fields as UTC.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t time = timegm(&parts);
    return time == static_cast<std::time_t>(-1) ? added : LocalTimeText(time);
}

} // namespace

std::string ExportCsv(const std::vector<ShortlistEntry>& entries, std::time_t exported,
                      const std::function<ExportDetails(const ShortlistEntry&)>& details) {
    // The header row has twelve columns, and each entry row below gives twelve fields in the same
    // order.
    std::string out = "\xEF\xBB\xBF";
    AppendCsvRow(out,
                 {FormatMessage(text::kCsvName), FormatMessage(text::kCsvGiven), FormatMessage(text::kCsvSex),
                  FormatMessage(text::kCsvBirth), FormatMessage(text::kCsvNameSource), FormatMessage(text::kCsvScore),
                  FormatMessage(text::kCsvSound), FormatMessage(text::kCsvSource), FormatMessage(text::kCsvMeanings),
                  FormatMessage(text::kCsvNote), FormatMessage(text::kCsvAdded), FormatMessage(text::kCsvExported)});
    // A detail that is missing, or every detail when no details function is given, becomes an
    // empty cell.
    const auto cell = [](const std::optional<GbkText>& text) { return text ? GbkToUtf8(*text) : std::string(); };
    // Formatted once, so every row shows the same export time.
    const std::string exportedText = LocalTimeText(exported);
    for (const ShortlistEntry& entry : entries) {
        const ExportDetails extra = details ? details(entry) : ExportDetails{};
        const ScoredWith& inputs = entry.inputs;
        char birth[64];
        // Birth is shown to the hour, with minutes always ":00", since only the hour is stored.
        std::snprintf(birth, sizeof birth, "%04d-%02d-%02d %02d:00", inputs.year, inputs.month, inputs.day,
                      inputs.hour);
        AppendCsvRow(out,
                     {GbkToUtf8(entry.fullName()), GbkToUtf8(entry.given), inputs.sex == Sex::Male ? kMale : kFemale,
                      birth, inputs.source == NameSource::Library ? kLibrary : kClassics, std::to_string(entry.score),
                      cell(extra.sound), cell(extra.source), cell(extra.meanings), GbkToUtf8(entry.note),
                      AddedLocalTime(entry.added), exportedText});
    }
    return out;
}

} // namespace velmora::userdata
