#include "userdata/JsonFileStore.h"

#include "userdata/Texts.h"
#include "userdata/UserdataTexts.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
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

// The lock file "<file>.lock" beside the file a change writes, held exclusively (flock) for the life of the object.
// flock locks belong to the open file, so two stores in one process exclude each other as two processes do. Another
// program's lock is waited for up to kLockWait; error() is EWOULDBLOCK when it was still held then.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
        : m_fd(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        if (m_fd.get() < 0) {
            m_error = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                m_error = errno;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Closing the file releases the lock.

    int error() const noexcept { return m_error; }

private:
    Descriptor m_fd;
    int m_error = 0;
};

enum class ReadStatus { Read, Missing, Failed, NotRegular, TooLarge };

// Opens without blocking, so that a FIFO or a device at the path is refused instead of waited on.
ReadStatus ReadWhole(const std::filesystem::path& file, std::string& bytes, int& error) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        error = errno;
        // A folder on the way that is missing or is a file: nothing was ever saved there.
        return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = errno;
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        return ReadStatus::NotRegular;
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

// What a new file's name adds to the name of the file it replaces, before six random letters and digits.
constexpr std::string_view kNewFileMark = ".new-";

std::error_code SystemError(int error) {
    return {error, std::generic_category()};
}

// Makes a file of its own beside target, "<target>.new-XXXXXX", open for writing with mode (less the umask); gives
// its name in name, or a closed descriptor with errno set.
Descriptor MakeNewFile(const std::filesystem::path& target, mode_t mode, std::string& name) {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.string() + std::string(kNewFileMark);
        for (int i = 0; i < 6; ++i) {
            name.push_back(kLetters[random() % kLetters.size()]);
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) {
            return Descriptor(fd);
        }
    }
    return Descriptor(-1);
}

} // namespace

std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)) || error) {
            return current;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            return current;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, NewFileAccess access) {
    const std::filesystem::path target = FinalTarget(path);
    std::string temporary;
    Descriptor fd = MakeNewFile(target, access == NewFileAccess::Private ? 0600 : 0666, temporary);
    if (fd.get() < 0) {
        return SystemError(errno);
    }
    const auto discard = [&](int error) {
        ::unlink(temporary.c_str());
        return SystemError(error);
    };
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return discard(errno);
    }
    if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        return discard(errno);
    }
    if (!fd.close()) {
        return discard(errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return discard(errno);
    }
    // The rename itself reaches the disk only with the folder.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
    return {};
}

long long DocumentVersion(const nlohmann::json& document) {
    if (!document.is_object()) {
        return 0;
    }
    const auto version = document.find("version");
    return version != document.end() && version->is_number_integer() ? version->get<long long>() : 0;
}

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

JsonFileStore::JsonFileStore(std::filesystem::path file, GbkView what, std::string_view format, int version,
                             nlohmann::json empty, DocumentCheck check)
    : m_file(std::move(file)), m_what(what), m_empty(std::move(empty)), m_check(std::move(check)), m_format(format),
      m_version(version) {}

Error JsonFileStore::failure(GbkView message, std::string_view reason, std::string_view extra) const {
    return MakeError(ErrorKind::Storage, message, {FormatMessage(m_what), m_file.string(), reason, extra});
}

JsonFileStore::Read JsonFileStore::readFrom(const std::filesystem::path& target) const {
    std::string bytes;
    int error = 0;
    switch (ReadWhole(target, bytes, error)) {
    case ReadStatus::Missing:
        return {Reading::Document, m_empty, {}};
    case ReadStatus::Failed:
        return {Reading::Failed, failure(text::kFileUnreadable, SystemReason(error)), {}};
    case ReadStatus::NotRegular:
        return {Reading::Failed, failure(text::kFileUnreadable, FormatMessage(text::kReasonNotRegular)), {}};
    case ReadStatus::TooLarge:
        return {Reading::Failed,
                failure(text::kFileUnreadable,
                        FormatMessage(text::kReasonTooLarge, {std::to_string(kMaxUserFileSize >> 20)})),
                {}};
    case ReadStatus::Read:
        break;
    }
    Result<nlohmann::json> document = ParseDocument(bytes, m_check);
    if (document) {
        return {Reading::Document, std::move(document), {}};
    }
    // A later version's file this version cannot make sense of is still that version's: it is reported, never
    // taken for damaged.
    const nlohmann::json parsed = nlohmann::json::parse(
        std::string_view(bytes).substr(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0), nullptr, false);
    if (!parsed.is_discarded() && HasVersionedHeader(parsed, m_format) && DocumentVersion(parsed) > m_version) {
        return {Reading::Failed, failure(text::kFileUnreadable, document.error().message), {}};
    }
    std::string reason = document.error().message;
    return {Reading::Damaged, failure(text::kFileDamaged, reason), std::move(reason)};
}

Result<nlohmann::json> JsonFileStore::read() const {
    return readFrom(FinalTarget(m_file)).document;
}

Result<nlohmann::json> JsonFileStore::change(const Change& apply) const {
    const std::filesystem::path target = FinalTarget(m_file);
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(target, statusError);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // Nothing is made beside a FIFO, a device or a folder: no lock file, no new file.
        return failure(text::kFileUnreadable, FormatMessage(text::kReasonNotRegular));
    }
    if (target.has_parent_path()) {
        std::error_code ignored; // a folder that cannot be made shows as the lock file's failure below
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    const FileLock lock(target);
    if (lock.error() == EWOULDBLOCK) {
        return failure(text::kFileBusy, {});
    }
    if (lock.error() != 0) {
        return failure(text::kFileUnwritable, SystemReason(lock.error()));
    }
    Read read = readFrom(target);
    if (read.status == Reading::Damaged) {
        // Keep the damaged file whole under a name of its own, never over an earlier one.
        const std::string base = target.string() + ".damaged-" + StampNow();
        std::string aside = base;
        for (int n = 2;; ++n) {
            if (MoveWithoutReplacing(target, aside)) {
                break;
            }
            if (errno != EEXIST) {
                return failure(text::kFileUnreadable, read.reason + "; " + SystemReason(errno));
            }
            aside = base + "-" + std::to_string(n);
        }
        return failure(text::kFileSetAside, read.reason, aside);
    }
    if (!read.document) {
        return read.document;
    }
    nlohmann::json& document = read.document.value();
    if (const long long version = DocumentVersion(document); version > m_version) {
        return failure(text::kFileNewerVersion, std::to_string(version));
    }
    if (std::optional<Error> refused = apply(document)) {
        return std::move(*refused);
    }
    if (std::optional<Error> unsaved = writeTo(target, document)) {
        return std::move(*unsaved);
    }
    return std::move(read.document);
}

std::optional<Error> JsonFileStore::writeTo(const std::filesystem::path& target, const nlohmann::json& document) const {
    std::string bytes = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes.push_back('\n');
    RemoveLeftovers(target.has_parent_path() ? target.parent_path() : ".",
                    target.filename().string() + std::string(kNewFileMark));
    if (const std::error_code error = WriteFileAtomically(target, bytes)) {
        return failure(text::kFileUnwritable, error.message());
    }
    return std::nullopt;
}

} // namespace velmora::userdata
