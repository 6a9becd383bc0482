#include "userdata/JsonFileStore.h"

#include "userdata/Texts.h"
#include "userdata/UserdataTexts.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::userdata {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string SystemReason(int error) {
    return std::strerror(error);
}

// A file descriptor closed on destruction.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return m_fd; }
    // Closes now and tells whether closing succeeded.
    bool close() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The lock file "<file>.lock", held exclusively (flock) for the life of the object. flock locks belong to the open
// file, so two stores in one process exclude each other as two processes do.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
        : m_fd(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd.get() < 0) {
            m_error = errno;
            return;
        }
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                return;
            }
        }
    }
    // Closing the file releases the lock.

    int error() const noexcept { return m_error; }

private:
    Descriptor m_fd;
    int m_error = 0;
};

enum class ReadStatus { Read, Missing, Failed, TooLarge };

ReadStatus ReadWhole(const std::filesystem::path& file, std::string& bytes, int& error) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = errno;
        return error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = errno;
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = EISDIR;
        return ReadStatus::Failed;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxUserFileSize) {
        return ReadStatus::TooLarge;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return ReadStatus::Failed;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > kMaxUserFileSize) {
            return ReadStatus::TooLarge;
        }
    }
    return ReadStatus::Read;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// "YYYYMMDD-HHMMSS" of the current time, UTC.
std::string StampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return stamp;
}

// Renames from to to unless to exists (errno EEXIST then); where the file system cannot refuse to replace, checks
// first.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// New files that a program killed mid-save left behind. Only the holder of the lock writes one, so under the lock
// every file of that name is a leftover.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& prefix) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

} // namespace

bool HasVersionedHeader(const nlohmann::json& document, std::string_view format) {
    if (!document.is_object()) {
        return false;
    }
    const auto found = document.find("format");
    const auto version = document.find("version");
    return found != document.end() && found->is_string() && found->get_ref<const std::string&>() == format &&
           version != document.end() && version->is_number_integer() && version->get<long long>() >= 1;
}

Result<nlohmann::json> ParseDocument(std::string_view bytes, const DocumentCheck& check) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        return Error{FormatMessage(text::kReasonNotJson), ErrorKind::Storage};
    }
    if (std::optional<std::string> reason = check(document)) {
        return Error{std::move(*reason), ErrorKind::Storage};
    }
    return document;
}

JsonFileStore::JsonFileStore(std::filesystem::path file, GbkView what, nlohmann::json empty, DocumentCheck check)
    : m_file(std::move(file)), m_what(what), m_empty(std::move(empty)), m_check(std::move(check)) {}

Error JsonFileStore::failure(GbkView message, std::string_view reason, std::string_view setAside) const {
    return MakeError(ErrorKind::Storage, message, {FormatMessage(m_what), m_file.string(), reason, setAside});
}

Result<nlohmann::json> JsonFileStore::read() const {
    // Nothing has been saved while the folder is missing; reading makes no folder and no lock file in it.
    std::error_code missing;
    if (m_file.has_parent_path() && !std::filesystem::exists(m_file.parent_path(), missing) && !missing) {
        return m_empty;
    }
    const FileLock lock(m_file);
    if (lock.error() != 0) {
        return failure(text::kFileUnreadable, SystemReason(lock.error()));
    }
    return readLocked();
}

Result<nlohmann::json> JsonFileStore::change(const Change& apply) const {
    if (m_file.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made shows as the lock file's failure below
        std::filesystem::create_directories(m_file.parent_path(), ignored);
    }
    const FileLock lock(m_file);
    if (lock.error() != 0) {
        return failure(text::kFileUnwritable, SystemReason(lock.error()));
    }
    Result<nlohmann::json> document = readLocked();
    if (!document) {
        return document;
    }
    if (std::optional<Error> refused = apply(document.value())) {
        return std::move(*refused);
    }
    if (std::optional<Error> unsaved = writeLocked(*document)) {
        return std::move(*unsaved);
    }
    return document;
}

Result<nlohmann::json> JsonFileStore::readLocked() const {
    std::string bytes;
    int error = 0;
    std::string reason;
    switch (ReadWhole(m_file, bytes, error)) {
    case ReadStatus::Missing:
        return m_empty;
    case ReadStatus::Failed:
        return failure(text::kFileUnreadable, SystemReason(error));
    case ReadStatus::TooLarge:
        reason = FormatMessage(text::kReasonTooLarge, {std::to_string(kMaxUserFileSize >> 20)});
        break;
    case ReadStatus::Read: {
        Result<nlohmann::json> document = ParseDocument(bytes, m_check);
        if (document) {
            return document;
        }
        reason = document.error().message;
        break;
    }
    }

    // Keep the damaged file whole under a name of its own, never over an earlier one.
    const std::string base = m_file.string() + ".damaged-" + StampNow();
    std::string aside = base;
    for (int n = 2;; ++n) {
        if (MoveWithoutReplacing(m_file, aside)) {
            break;
        }
        if (errno != EEXIST) {
            return failure(text::kFileUnreadable, reason + "; " + SystemReason(errno));
        }
        aside = base + "-" + std::to_string(n);
    }
    return failure(text::kFileSetAside, reason, aside);
}

std::optional<Error> JsonFileStore::writeLocked(const nlohmann::json& document) const {
    std::string bytes = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes.push_back('\n');

    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    RemoveLeftovers(folder, m_file.filename().string() + ".new-");
    std::string temporary = m_file.string() + ".new-XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return failure(text::kFileUnwritable, SystemReason(errno));
    }
    const auto discard = [&](int error) {
        ::unlink(temporary.c_str());
        return failure(text::kFileUnwritable, SystemReason(error));
    };
    // A new file is private to the user (mkostemp's 0600); a file that exists keeps its permissions.
    struct stat old {};
    if (::stat(m_file.c_str(), &old) == 0) {
        ::fchmod(fd.get(), old.st_mode & 07777);
    }
    if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        return discard(errno);
    }
    if (!fd.close()) {
        return discard(errno);
    }
    if (::rename(temporary.c_str(), m_file.c_str()) != 0) {
        return discard(errno);
    }
    // The rename itself reaches the disk only with the folder.
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
    return std::nullopt;
}

} // namespace velmora::userdata
