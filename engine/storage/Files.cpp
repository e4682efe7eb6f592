/*
 * Reads, replaces, appends to, lists and deletes whole files through POSIX calls and
 * std::filesystem, turning failures into IOError. A public call checks its path first, then works
 * itself or hands over to a helper. Both whole-file writes end in ReplaceFile, whose order is
 * stale cleanup, temporary file, flush, close, rename and folder flush. The temporary's name ties
 * the parts together: ReplaceFile builds it, ParseTempName takes it apart, IsStale judges its
 * maker, and listing hides it. The process token and an atomic counter are the only state shared
 * between calls.
 */
#include "engine/storage/Files.h"

#include "engine/storage/IOError.h"
#include "engine/storage/StorageFaults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Temporary files are hidden and carry this marker: ".<name>.tmp-<pid>-<token>-<n>". Earlier builds
// wrote ".<name>.tmp-<pid>-<n>"; those are recognised (and cleaned up) too.
constexpr std::string_view TEMP_MARKER = ".tmp-";
// The token tells this process's temporaries from those of an earlier process that had the same id.
constexpr std::size_t TOKEN_LENGTH = 16;

// Atomic, so that two threads writing at once get different numbers and therefore different
// temporary names.
std::atomic<unsigned> s_tempCounter{0};

// The path as text for a message, with any NUL byte shown rather than ending the text.
std::string Printable(const std::filesystem::path& path)
{
    std::string text;
    for (char c : path.native()) {
        if (c == '\0')
            text.append("\\0");
        else
            text.push_back(c);
    }
    return text;
}

// The error number comes in by value, so building the message cannot change it even where a call
// touches errno.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error)
{
    throw IOError(what + " '" + Printable(path) + "': " + std::strerror(error), path);
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path,
                       const std::error_code& error)
{
    throw IOError(what + " '" + Printable(path) + "': " + error.message(), path);
}

// Made once, on first use, and constant afterwards: IsStale compares against it, so a changing
// token would make this process's own writes in progress look stale.
const std::string& ProcessToken()
{
    static const std::string token = [] {
        std::random_device source;
        // The cast widens the first draw before the shift; shifting a 32-bit value by 32 would be
        // undefined.
        const std::uint64_t value = (std::uint64_t{source()} << 32) ^ source();
        static constexpr char DIGITS[] = "0123456789abcdef";
        std::string text(TOKEN_LENGTH, '0');
        // Takes the lowest four bits first: a value ending in hex 2f gives a text starting with
        // "f2". Sixteen digits use up the 64 bits.
        for (std::size_t i = 0; i < TOKEN_LENGTH; ++i)
            text[i] = DIGITS[(value >> (4 * i)) & 0xF];
        return text;
    }();
    return token;
}

// The token is a view into the name that was parsed, so it is valid only as long as that name's
// characters are.
struct TempName
{
    pid_t pid = 0;
    std::string_view token; // empty for the older form without a token
};

// Empty text is refused explicitly, because std::all_of accepts an empty range and a name with a
// missing number would then pass.
bool AllOf(std::string_view text, bool (*accept)(char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), accept);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Lower case only, matching the digits ProcessToken writes.
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}

// The parts of a temporary file's name, or nullopt when the name is not one.
std::optional<TempName> ParseTempName(std::string_view name)
{
    if (name.empty() || name[0] != '.') return std::nullopt;
    // The last marker counts, since the target's own name may contain one too. A position below 2
    // leaves no name between the leading dot and the marker, so ".tmp-12-3" is not a temporary.
    const std::size_t marker = name.rfind(TEMP_MARKER);
    if (marker == std::string_view::npos || marker < 2) return std::nullopt;
    const std::string_view suffix = name.substr(marker + TEMP_MARKER.size());
    // For the suffix "812-0123456789abcdef-7" the dashes are at 3 and 20, which leaves 20 - 3 - 1
    // = 16 characters of token. In the older "812-7" both searches find the same dash and the
    // token stays empty.
    const std::size_t first = suffix.find('-');
    const std::size_t last = suffix.rfind('-');
    if (first == std::string_view::npos) return std::nullopt;
    TempName temp;
    const std::string_view pid = suffix.substr(0, first);
    if (!AllOf(pid, IsDigit) || !AllOf(suffix.substr(last + 1), IsDigit)) return std::nullopt;
    if (first != last) {
        temp.token = suffix.substr(first + 1, last - first - 1);
        if (temp.token.size() != TOKEN_LENGTH || !AllOf(temp.token, IsHexDigit)) return std::nullopt;
    }
    // The id must be at least 1, because kill() takes zero and negative ids as process groups, and
    // must fit an int so that the cast keeps its value. A digit run too long for long long fails
    // in from_chars.
    long long id = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), id);
    if (error != std::errc() || end != pid.data() + pid.size() || id < 1 || id > INT_MAX) return std::nullopt;
    temp.pid = static_cast<pid_t>(id);
    return temp;
}

// Whether the process that made the temporary is gone. One made by this process may belong to a write
// in progress; one with this process's id but another token (or none) is from an earlier process.
bool IsStale(const TempName& temp)
{
    if (temp.pid == ::getpid()) return temp.token != ProcessToken();
    // Signal 0 delivers nothing and only asks whether the process exists.
    if (::kill(temp.pid, 0) == 0) return false;
    // Other errors, such as EPERM for a process of another user, mean that it may still run, so
    // its file is kept.
    return errno == ESRCH;
}

bool IsTempName(const std::string& name)
{
    return ParseTempName(name).has_value();
}

// Owns one descriptor and closes it on scope exit, also when Fail throws. It cannot be copied, as
// two owners would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    int get() const { return m_fd; }

    // Closes and reports the error of the close itself (a delayed write error shows up here).
    int Close()
    {
        const int fd = m_fd;
        // Cleared before closing, so the destructor does not close again a number that another
        // thread may have been given meanwhile.
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Starts over when a signal interrupts the open, and keeps the descriptor from being inherited by
// programs this process executes. On failure errno is left for the caller.
int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

using Access = StorageFaults::Access;

// The errno of a fault a test set for the path (0 for none): the call then fails as the system would.
int Injected(const std::filesystem::path& path, Access access)
{
    return StorageFaults::ErrorFor(path, access);
}

// Opens for writing (creating as the flags say), or fails with the fault set for the path.
int OpenForWriting(const std::filesystem::path& path, int flags, mode_t mode)
{
    if (const int error = Injected(path, Access::Create); error != 0) {
        // Callers read errno after a failed open, so the injected fault has to arrive the same
        // way.
        errno = error;
        return -1;
    }
    return OpenRetrying(path.c_str(), flags, mode);
}

// 0 on success, else the errno of the failed write.
int WriteFully(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path)
{
    // An empty write sends no data, so a data fault does not apply to it.
    if (size > 0)
        if (const int error = Injected(path, Access::WriteData); error != 0) return error;
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // The system may take only part of the data: if 4 of 10 bytes went, the next round sends
        // the remaining 6.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

void CreateParentFolders(const std::filesystem::path& path)
{
    const std::filesystem::path parent = path.parent_path();
    if (parent.empty()) return;
    std::error_code error;
    // A fault matters only if the folder would really have to be made; an existing one needs no
    // write.
    if (const int injected = Injected(parent, Access::MakeFolder);
        injected != 0 && !std::filesystem::is_directory(parent, error))
        Fail("cannot create the folder for", path, injected);
    std::filesystem::create_directories(parent, error);
    if (error) Fail("cannot create the folder for", path, error);
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path)
{
    const int fd = OpenRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot open", path, errno);
    }
    FileDescriptor file(fd);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) Fail("cannot read", path, errno);
    // Opening a folder read-only succeeds, so it has to be told apart here.
    if (S_ISDIR(info.st_mode)) Fail("cannot read", path, EISDIR);

    std::string content;
    // The size is only a hint for the reservation. Reading goes on until read() returns 0, so a
    // file that grows meanwhile or reports size 0 is still read to its end.
    content.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

// The rename is a change to the folder, so without this flush a power loss could bring the old
// file back. EINVAL is tolerated for file systems that cannot flush a folder. A failure here is
// thrown after the new content is already in place.
void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path)
{
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) Fail("cannot flush the folder of", path, errno);
    FileDescriptor dir(fd);
    if (::fsync(fd) != 0 && errno != EINVAL) Fail("cannot flush the folder of", path, errno);
}

void ReplaceFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    // A path such as "saves/" ends without a file name.
    if (path.filename().empty()) Fail("cannot write", path, EISDIR);
    CreateParentFolders(path);

    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    try {
        Files::RemoveStaleTemporaries(folder);
    } catch (const IOError&) {
        // Left for a later write; the write itself still runs and reports its own failures.
    }
    // Has to stay in the form ParseTempName accepts, or leftovers would be listed as files and
    // never cleaned up.
    std::string tempName = ".";
    tempName.append(path.filename().string());
    tempName.append(TEMP_MARKER);
    tempName.append(std::to_string(::getpid()));
    tempName.push_back('-');
    tempName.append(ProcessToken());
    tempName.push_back('-');
    tempName.append(std::to_string(s_tempCounter.fetch_add(1)));
    const std::filesystem::path temp = folder / tempName;

    // O_EXCL refuses a name that already exists instead of writing into someone else's file.
    const int fd = OpenForWriting(temp, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0644);
    if (fd < 0) Fail("cannot write", path, errno);
    FileDescriptor file(fd);

    // The first error is kept and skips the remaining steps. Flush and close come before the
    // rename, so that data which did not reach the disk never replaces the old file.
    int error = WriteFully(fd, data, size, temp);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) error = file.Close();
    if (error == 0) error = Injected(path, Access::Rename);
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    // The target still holds its old content here. The error sits in a local because unlink may
    // change errno.
    if (error != 0) {
        ::unlink(temp.c_str());
        Fail("cannot write", path, error);
    }
    SyncFolder(folder, path);
}

} // namespace

void Files::CheckPath(const std::filesystem::path& path)
{
    if (path.native().find('\0') != std::string::npos)
        throw InvalidPathError("invalid path '" + Printable(path) + "': it holds a NUL byte", path);
    // Set once a real folder name was passed: "../data/x" is accepted because its ".." comes
    // first, "saves/../x" is refused. The root and "." do not count as names.
    bool insideAFolder = false;
    for (const std::filesystem::path& part : path) {
        if (part == "..") {
            if (insideAFolder)
                throw InvalidPathError("invalid path '" + Printable(path) +
                                           "': '..' after a folder name climbs out of that folder",
                                       path);
        } else if (!part.empty() && part != "." && part != part.root_directory()) {
            insideAFolder = true;
        }
    }
}

std::optional<std::string> Files::ReadAllText(const std::filesystem::path& path)
{
    CheckPath(path);
    return ReadWhole(path);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::filesystem::path& path)
{
    CheckPath(path);
    std::optional<std::string> content = ReadWhole(path);
    if (!content) return std::nullopt;
    // Copies the content, so both forms are in memory for a moment.
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

void Files::WriteAllText(const std::filesystem::path& path, std::string_view text)
{
    CheckPath(path);
    ReplaceFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Files::WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    CheckPath(path);
    ReplaceFile(path, bytes.data(), bytes.size());
}

void Files::Move(const std::filesystem::path& from, const std::filesystem::path& to)
{
    CheckPath(from);
    CheckPath(to);
    // A rename changes both ends, so a fault on either one stops it before the system call.
    int error = Injected(from, Access::Rename);
    if (error == 0) error = Injected(to, Access::Rename);
    if (error != 0 || ::rename(from.c_str(), to.c_str()) != 0) {
        if (error == 0) error = errno;
        throw IOError("cannot move '" + Printable(from) + "' to '" + Printable(to) +
                          "': " + std::strerror(error),
                      from);
    }
}

std::optional<FileStamp> Files::Stamp(const std::filesystem::path& path)
{
    CheckPath(path);
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a part of the path before the last is a file, so nothing can exist
        // below it.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("cannot read the state of", path, errno);
    }
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    constexpr std::int64_t NANOSECONDS = 1'000'000'000;
    // Whole seconds and the rest become one number: 5 s and 20 ns give 5000000020.
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * NANOSECONDS + info.st_mtim.tv_nsec};
}

bool Files::Exists(const std::filesystem::path& path)
{
    CheckPath(path);
    std::error_code error;
    // A failed query also answers false, so false does not prove that the path is free.
    return std::filesystem::is_regular_file(path, error);
}

bool Files::Delete(const std::filesystem::path& path)
{
    CheckPath(path);
    std::error_code error;
    // Looks at a symbolic link itself, so a link is removed rather than its target, and one that
    // points nowhere still counts as present.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (error) Fail("cannot delete", path, error);
    if (status.type() == std::filesystem::file_type::directory) Fail("cannot delete", path, EISDIR);
    if (const int injected = Injected(path, Access::Remove); injected != 0)
        Fail("cannot delete", path, injected);
    if (::unlink(path.c_str()) != 0) {
        // Something else may have removed the file since the status was read.
        if (errno == ENOENT) return false;
        Fail("cannot delete", path, errno);
    }
    return true;
}

std::vector<std::filesystem::path> Files::List(const std::filesystem::path& dir, std::string_view extension)
{
    CheckPath(dir);
    std::string suffix;
    if (!extension.empty()) {
        if (extension[0] != '.') suffix.push_back('.');
        suffix.append(extension);
    }

    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) return files;
        Fail("cannot list", dir, error);
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) Fail("cannot list", dir, error);
        const std::filesystem::directory_entry& entry = *it;
        std::error_code typeError;
        // An entry whose type cannot be read, for instance because it just vanished, is skipped
        // rather than failing the listing.
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        if (IsTempName(name)) continue;
        // A name that consists of the suffix alone, such as ".qsave", does not match.
        if (!suffix.empty() && (name.size() <= suffix.size() || !name.ends_with(suffix))) continue;
        files.push_back(entry.path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and the error
    // is seen only here.
    if (error) Fail("cannot list", dir, error);
    std::sort(files.begin(), files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return a.filename() < b.filename();
    });
    return files;
}

void Files::AppendLine(const std::filesystem::path& path, std::string_view text)
{
    CheckPath(path);
    CreateParentFolders(path);
    const int fd = OpenForWriting(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) Fail("cannot append to", path, errno);
    FileDescriptor file(fd);
    // Text and line break share one buffer, so that with O_APPEND another writer's line does not
    // land between them.
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    int error = WriteFully(fd, reinterpret_cast<const std::uint8_t*>(line.data()), line.size(), path);
    if (error == 0) error = file.Close();
    if (error != 0) Fail("cannot append to", path, error);
}

std::size_t Files::RemoveStaleTemporaries(const std::filesystem::path& dir)
{
    CheckPath(dir);
    // Plain directory reading: a write looks through its whole folder, and most names are ruled out by
    // their first character without building a path.
    const int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return 0;
        Fail("cannot list", dir, errno);
    }
    // On success the stream takes over the descriptor and closedir closes it; only the failure
    // branch closes it by hand.
    DIR* stream = ::fdopendir(fd);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        Fail("cannot list", dir, error);
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(stream, ::closedir);
    std::size_t removed = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only a changed errno tells them
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            if (errno != 0) Fail("cannot list", dir, errno);
            break;
        }
        if (entry->d_name[0] != '.') continue;
        const std::optional<TempName> temp = ParseTempName(entry->d_name);
        if (!temp || !IsStale(*temp)) continue;
        struct stat info
        {
        };
        // A folder or symbolic link that merely has a matching name is left alone.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (Injected(dir / entry->d_name, Access::Remove) == 0 && ::unlinkat(fd, entry->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace engine
