// One user file as a JSON document, read and changed so that nothing saved is lost: every change runs under a lock
// file beside it, re-reads the file, applies itself and writes a new file that is flushed and renamed over the old.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::userdata {

// Files larger than this are not read (64 MiB; ten thousand shortlist entries take about 4 MiB).
inline constexpr std::uintmax_t kMaxUserFileSize = std::uintmax_t{64} << 20;

// The document of bytes (UTF-8 JSON, a byte-order mark allowed), or why they are none: the reason (UTF-8) for bytes
// that are no JSON, or for a document that check refuses (check gives the reason, or nothing for a good document).
using DocumentCheck = std::function<std::optional<std::string>(const nlohmann::json& document)>;
Result<nlohmann::json> ParseDocument(std::string_view bytes, const DocumentCheck& check);

// True for an object whose "format" is format and whose "version" is a whole number from 1 on: the header every
// user file carries.
bool HasVersionedHeader(const nlohmann::json& document, std::string_view format);

class JsonFileStore {
public:
    // file: the document's path; what: its name in messages (用字偏好, 备选名单); empty: the document of a file that
    // does not exist yet; check: as for ParseDocument.
    JsonFileStore(std::filesystem::path file, GbkView what, nlohmann::json empty, DocumentCheck check);

    const std::filesystem::path& file() const noexcept { return m_file; }

    // The document in the file, or the empty document when there is no file. A file that is no good document is
    // renamed to "<file>.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3" … added when taken) and the failure says so; a
    // file that cannot be read at all is left alone and the failure says that. Failures are ErrorKind::Storage.
    Result<nlohmann::json> read() const;

    // Reads the document as read() does, under the lock, lets apply change it, then saves it and gives the saved
    // document. When apply fails (its Error is passed on) or the file cannot be read, nothing is written.
    using Change = std::function<std::optional<Error>(nlohmann::json& document)>;
    Result<nlohmann::json> change(const Change& apply) const;

private:
    Result<nlohmann::json> readLocked() const;
    std::optional<Error> writeLocked(const nlohmann::json& document) const;
    Error failure(GbkView message, std::string_view reason, std::string_view setAside = {}) const;

    std::filesystem::path m_file;
    GbkText m_what;
    nlohmann::json m_empty;
    DocumentCheck m_check;
};

} // namespace velmora::userdata
