// One user file as a JSON document, read and changed so that nothing saved is lost or hidden: reading needs no write
// access and takes no lock; every change runs under a lock file beside the file, re-reads it, applies itself and
// writes a new file that is flushed and renamed over the old, through a symbolic link to the file it names.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::userdata {

// Files larger than this are not read (2 MiB; a full shortlist of a thousand entries takes about 300 KiB).
inline constexpr std::uintmax_t kMaxUserFileSize = std::uintmax_t{2} << 20;

// How long a change waits for another program's lock before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// The document of bytes (UTF-8 JSON, a byte-order mark allowed), or why they are none: the reason (UTF-8) for bytes
// that are no JSON, or for a document that check refuses (check gives the reason, or nothing for a good document).
using DocumentCheck = std::function<std::optional<std::string>(const nlohmann::json& document)>;
Result<nlohmann::json> ParseDocument(std::string_view bytes, const DocumentCheck& check);

// True for an object whose "format" is format and whose "version" is a whole number from 1 on: the header every
// user file carries.
bool HasVersionedHeader(const nlohmann::json& document, std::string_view format);

// The "version" of a document with a versioned header; 0 for any other document.
long long DocumentVersion(const nlohmann::json& document);

// The file a path finally names: the path itself, or the target of the chain of symbolic links it starts (the target
// need not exist). A chain that loops or runs longer than the system allows gives the path itself.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

// Who may read a file that WriteFileAtomically makes; a file that exists keeps its own permissions.
enum class NewFileAccess {
    Private, // the user alone (0600): the user's own lists
    Shared,  // as any new file (0666 less the umask): a file made for other programs, such as an export
};

// Replaces the file path finally names (FinalTarget) by bytes, whole or not at all: writes a new file
// "<target>.new-XXXXXX" beside it, flushes it to the disk, renames it over the target and flushes the folder. A
// symbolic link at path stays a link and the file it names gets the bytes. On a failure the new file is removed and
// the old file is left as it was. Gives the system's error (empty on success).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    NewFileAccess access = NewFileAccess::Private);

class JsonFileStore {
public:
    // file: the document's path; what: its name in messages (用字偏好, 备选名单); format and version: the header this
    // program writes (HasVersionedHeader); empty: the document of a file that does not exist yet; check: as for
    // ParseDocument. A file of a later version must pass check too: check reads what it knows of it.
    JsonFileStore(std::filesystem::path file, GbkView what, std::string_view format, int version, nlohmann::json empty,
                  DocumentCheck check);

    const std::filesystem::path& file() const noexcept { return m_file; }

    // The document in the file, or the empty document when there is none (the file or a folder on its way missing).
    // Takes no lock, makes nothing and changes nothing: a save replaces the file whole, so a read sees the old file or
    // the new one. Fails (ErrorKind::Storage), leaving the file as it is, for a file that cannot be opened, is no
    // regular file (a folder, a FIFO: never waited on), is larger than kMaxUserFileSize or is no good document; the
    // message says that a damaged file will be kept aside at the next change.
    Result<nlohmann::json> read() const;

    // Reads the document under the lock (waiting at most kLockWait for another program's), lets apply change it,
    // then saves it and gives the saved document. Makes the file's folder when it is missing. A file that is no good
    // document is renamed to "<file>.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3" … added when taken) and the failure
    // says so; the change is not made, and the next one starts a new file. A file of a later version is not written
    // (its unknown content would be lost). When apply fails (its Error is passed on) or the file cannot be read,
    // nothing is written. Failures are ErrorKind::Storage.
    using Change = std::function<std::optional<Error>(nlohmann::json& document)>;
    Result<nlohmann::json> change(const Change& apply) const;

private:
    enum class Reading { Document, Damaged, Failed };
    struct Read {
        Reading status = Reading::Failed;
        Result<nlohmann::json> document;
        std::string reason; // why a damaged file is no good document
    };
    Read readFrom(const std::filesystem::path& target) const;
    std::optional<Error> writeTo(const std::filesystem::path& target, const nlohmann::json& document) const;
    Error failure(GbkView message, std::string_view reason, std::string_view extra = {}) const;

    std::filesystem::path m_file;
    GbkText m_what;
    nlohmann::json m_empty;
    DocumentCheck m_check;
    std::string m_format;
    int m_version;
};

} // namespace velmora::userdata
