/*
 * Keeps a table of storage failures by folder and applies it in two ways: ErrorFor answers the
 * errno an access would fail with, and an SQLite file layer fails the database's own calls. That
 * layer wraps the system's: VfsOpen places the system's file behind a FaultFile, and the File
 * functions look up the fault by path, then either make up an error or pass the call on. The table
 * is shared by all threads under a mutex, with an atomic flag in front of it. The layer exists for
 * SQLite after the first FaultAwareVfsName call, whose name is then used to open a database.
 */
#include "engine/storage/StorageFaults.h"

#include "engine/storage/detail/FaultVfs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>

namespace engine {

namespace {

// The mutex guards the folders. Set keeps at most one entry for a normalised path; a folder and
// one inside it can both have entries, and FaultAt chooses between them.
struct FaultTable
{
    std::mutex mutex;
    std::vector<std::pair<std::string, StorageFault>> folders; // normalised paths, no trailing separator
};

// Made on first use, so that a fault can be set while other static objects are still being
// constructed.
FaultTable& Table()
{
    static FaultTable s_table;
    return s_table;
}

// Whether any fault is set: the one thing the file layer reads when none is.
std::atomic<bool> s_anyFault{false};

// The path as the file system resolves it (links of its existing part followed), so that a folder and
// the files the database names under it compare alike.
std::string Normalised(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    // When links cannot be followed, for example in a loop of links, the path is made absolute and
    // its dot parts are folded by text alone.
    if (error) resolved = std::filesystem::absolute(path, error).lexically_normal();
    std::string text = resolved.string();
    // "/data/" and "/data" must give the same entry. The root "/" keeps its one character.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The fault of the innermost folder that holds the path: with "/data" Full and "/data/saves"
// ReadOnly, "/data/saves/a.db" is ReadOnly and "/data/b.db" is Full.
std::optional<StorageFault> FaultAt(const std::filesystem::path& path)
{
    if (!s_anyFault.load(std::memory_order_acquire)) return std::nullopt;
    // Resolving the path reads the file system, so it is done before the lock is taken.
    const std::string normalised = Normalised(path);
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::optional<StorageFault> found;
    std::size_t longest = 0;
    for (const auto& [folder, fault] : table.folders) {
        // A common prefix is not enough: "/data/ab" starts with "/data/a" but lies outside it, as
        // the character after the prefix is "b". The index is in range because an equal path was
        // accepted before. The root already ends in the separator, so it needs its own case.
        const bool inside = normalised == folder || (normalised.starts_with(folder) &&
                                                     (folder == "/" || normalised[folder.size()] == '/'));
        if (inside && folder.size() >= longest) {
            found = fault;
            longest = folder.size();
        }
    }
    return found;
}

// ReadOnly fails each kind of access given here; Full fails the writing of data alone, and 0 lets
// the rest through.
int ErrorOf(StorageFault fault, StorageFaults::Access access)
{
    if (fault == StorageFault::ReadOnly) return EROFS;
    return access == StorageFaults::Access::WriteData ? ENOSPC : 0;
}

// ---- The SQLite file layer with the faults applied: every call goes on to the system's own layer.

// The system error of the last failure this layer made up on this thread, for SQLite to report as the
// system's layer reports the errno of its own failures.
thread_local int s_injectedError = 0;

// Pairs the SQLite result with the errno behind it, which VfsGetLastError hands out when SQLite
// asks for the cause.
int Injected(int result, int error)
{
    s_injectedError = error;
    return result;
}

// RegisterVfs stored the system's layer in pAppData. Calls passed on must get that layer as their
// first argument, not ours, since it reads its own data from there.
sqlite3_vfs* System(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The base must stay the first member: SQLite knows the file by a pointer to it, and the File
// functions cast that pointer back to a FaultFile.
struct FaultFile
{
    sqlite3_file base;
    sqlite3_file* real;
    // The name SQLite opened the file by; it stays valid until the file is closed.
    const char* path;
};

// The system's file lies behind ours, in the same block SQLite allocates.
constexpr std::size_t REAL_FILE_OFFSET = (sizeof(FaultFile) + 15) / 16 * 16;

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FaultFile*>(file)->real;
}

// The fault is looked up at each call rather than kept from the open, so one set or cleared while
// the database is open takes effect at its next write. A file without a name, as SQLite uses for
// temporary data, has no fault.
std::optional<StorageFault> FileFault(sqlite3_file* file)
{
    const char* path = reinterpret_cast<FaultFile*>(file)->path;
    if (path == nullptr || !s_anyFault.load(std::memory_order_acquire)) return std::nullopt;
    return FaultAt(path);
}

// The real file may have no methods, and then there is nothing to close. Clearing our own methods
// marks the file as closed for SQLite.
int FileClose(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    const int result = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    file->pMethods = nullptr;
    return result;
}

int FileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

// Under Full, overwriting bytes that already have their place on the disk fails too, not just
// growth of the file.
int FileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (const std::optional<StorageFault> fault = FileFault(file))
        return *fault == StorageFault::Full ? Injected(SQLITE_FULL, ENOSPC)
                                            : Injected(SQLITE_IOERR_WRITE, EROFS);
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int FileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    // Truncating needs no space, so Full lets it through. An empty optional compares unequal,
    // which covers the case of no fault.
    if (FileFault(file) == StorageFault::ReadOnly) return Injected(SQLITE_IOERR_TRUNCATE, EROFS);
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int FileSync(sqlite3_file* file, int flags)
{
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int FileLock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xLock(Real(file), level);
}

int FileUnlock(sqlite3_file* file, int level)
{
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int FileCheckReservedLock(sqlite3_file* file, int* reserved)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}

int FileControl(sqlite3_file* file, int op, void* argument)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int FileSectorSize(sqlite3_file* file)
{
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int FileDeviceCharacteristics(sqlite3_file* file)
{
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// Whether the database's shared-memory index ("<file>-shm") is smaller than the regions asked for.
bool IndexShorterThan(const char* path, sqlite3_int64 bytes)
{
    struct stat info
    {
    };
    const std::string index = std::string(path) + "-shm";
    // An index that does not exist counts as too short, since it would have to be made.
    return ::stat(index.c_str(), &info) != 0 || info.st_size < bytes;
}

int FileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    // The shared-memory index of the write-ahead journal is a file beside the database: on a read-only
    // file system it cannot be made, and on a full one it cannot grow.
    const std::optional<StorageFault> fault = FileFault(file);
    if (fault == StorageFault::ReadOnly) return Injected(SQLITE_CANTOPEN, EROFS);
    // Regions are counted from 0, so region 1 of 32768 bytes needs an index of 65536 bytes.
    // Mapping what the file already holds takes no space and goes on, as does a call that does not
    // ask to extend. The path is not null here, because FileFault finds no fault without one; the
    // product is taken in 64 bits so that it cannot overflow an int.
    if (fault == StorageFault::Full && extend != 0 &&
        IndexShorterThan(reinterpret_cast<FaultFile*>(file)->path, sqlite3_int64{region + 1} * size))
        return Injected(SQLITE_IOERR_SHMSIZE, ENOSPC);
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}

int FileShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}

void FileShmBarrier(sqlite3_file* file)
{
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int FileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int FileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pointer);
}

int FileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    return Real(file)->pMethods->xUnfetch(Real(file), offset, pointer);
}

// The order is that of SQLite's struct, as the entries are matched by position. Version 3 tells
// SQLite that the table reaches as far as the fetch pair.
const sqlite3_io_methods FILE_METHODS = {
    3,
    FileClose,
    FileRead,
    FileWrite,
    FileTruncate,
    FileSync,
    FileSize,
    FileLock,
    FileUnlock,
    FileCheckReservedLock,
    FileControl,
    FileSectorSize,
    FileDeviceCharacteristics,
    FileShmMap,
    FileShmLock,
    FileShmBarrier,
    FileShmUnmap,
    FileFetch,
    FileUnfetch,
};

// False for a missing file and for a folder, so that VfsOpen refuses both under ReadOnly.
bool IsRegularFile(const char* path)
{
    struct stat info
    {
    };
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int VfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* ours = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
    // real file is open.
    ours->base.pMethods = nullptr;
    ours->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + REAL_FILE_OFFSET);
    ours->real->pMethods = nullptr;
    ours->path = name;
    // Opens for reading pass unchanged. Full is not looked at here: an empty file can be made on a
    // full disk, and the first write to it fails in FileWrite.
    if (name != nullptr && (flags & SQLITE_OPEN_READWRITE) != 0 && FaultAt(name) == StorageFault::ReadOnly) {
        // What the system's layer does on a read-only file system: a database that exists opens
        // read-only, anything to be made or written (a journal, a new database) does not open.
        if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || !IsRegularFile(name))
            return Injected(SQLITE_CANTOPEN, EROFS);
        // Create has to go together with read-write, as SQLite does not allow it on a read-only
        // open.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    sqlite3_vfs* system = System(vfs);
    const int result = system->xOpen(system, name, ours->real, flags, outFlags);
    if (result != SQLITE_OK) {
        // SQLite sees no methods on our file and will not close it, so a real file left with
        // methods by the failed open is closed here.
        if (ours->real->pMethods != nullptr) ours->real->pMethods->xClose(ours->real);
        return result;
    }
    ours->base.pMethods = &FILE_METHODS;
    return SQLITE_OK;
}

int VfsDelete(sqlite3_vfs* vfs, const char* name, int syncFolder)
{
    // Removing a file needs no space, so Full does not stop it.
    if (FaultAt(name) == StorageFault::ReadOnly) return Injected(SQLITE_IOERR_DELETE, EROFS);
    return System(vfs)->xDelete(System(vfs), name, syncFolder);
}

int VfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    // The question itself succeeds and the answer is no, hence SQLITE_OK with a result of 0.
    // Questions about existence go to the system, as a read-only folder still shows its files.
    if (flags == SQLITE_ACCESS_READWRITE && FaultAt(name) == StorageFault::ReadOnly) {
        *result = 0;
        return SQLITE_OK;
    }
    return System(vfs)->xAccess(System(vfs), name, flags, result);
}

int VfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return System(vfs)->xFullPathname(System(vfs), name, size, out);
}

void* VfsDlOpen(sqlite3_vfs* vfs, const char* name)
{
    return System(vfs)->xDlOpen(System(vfs), name);
}

void VfsDlError(sqlite3_vfs* vfs, int size, char* message)
{
    System(vfs)->xDlError(System(vfs), size, message);
}

void (*VfsDlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void)
{
    return System(vfs)->xDlSym(System(vfs), library, symbol);
}

void VfsDlClose(sqlite3_vfs* vfs, void* library)
{
    System(vfs)->xDlClose(System(vfs), library);
}

int VfsRandomness(sqlite3_vfs* vfs, int size, char* out)
{
    return System(vfs)->xRandomness(System(vfs), size, out);
}

int VfsSleep(sqlite3_vfs* vfs, int microseconds)
{
    return System(vfs)->xSleep(System(vfs), microseconds);
}

int VfsCurrentTime(sqlite3_vfs* vfs, double* now)
{
    return System(vfs)->xCurrentTime(System(vfs), now);
}

int VfsGetLastError(sqlite3_vfs* vfs, int size, char* out)
{
    // Taking the error also clears it, so that a made-up errno is not reported again for a later
    // failure of the system's layer.
    if (const int error = std::exchange(s_injectedError, 0); error != 0) return error;
    return System(vfs)->xGetLastError(System(vfs), size, out);
}

int VfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    return System(vfs)->xCurrentTimeInt64(System(vfs), now);
}

constexpr const char* VFS_NAME = "vexmoor-storage";

sqlite3_vfs* RegisterVfs()
{
    // Null asks for the default layer. Ours is registered below without becoming the default, so
    // databases opened without naming it are not affected.
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    // SQLite keeps the pointer after registration, so the struct has to live as long as the
    // program.
    static sqlite3_vfs s_vfs{};
    // Versions 1 and 2 of the layer are all the store needs; the system-call overrides of 3 stay unused.
    s_vfs.iVersion = std::min(system->iVersion, 2);
    // SQLite allocates this many bytes for a file: our part, rounded up to a multiple of 16 to
    // keep the system's part aligned, then the system's. With 8-byte pointers ours is 24 bytes,
    // rounded to 32.
    s_vfs.szOsFile = static_cast<int>(REAL_FILE_OFFSET) + system->szOsFile;
    s_vfs.mxPathname = system->mxPathname;
    s_vfs.zName = VFS_NAME;
    s_vfs.pAppData = system;
    s_vfs.xOpen = VfsOpen;
    s_vfs.xDelete = VfsDelete;
    s_vfs.xAccess = VfsAccess;
    s_vfs.xFullPathname = VfsFullPathname;
    s_vfs.xDlOpen = VfsDlOpen;
    s_vfs.xDlError = VfsDlError;
    s_vfs.xDlSym = VfsDlSym;
    s_vfs.xDlClose = VfsDlClose;
    s_vfs.xRandomness = VfsRandomness;
    s_vfs.xSleep = VfsSleep;
    s_vfs.xCurrentTime = VfsCurrentTime;
    s_vfs.xGetLastError = VfsGetLastError;
    // This member came with version 2; under a version 1 system layer it stays null and SQLite
    // does not look at it.
    if (s_vfs.iVersion >= 2) s_vfs.xCurrentTimeInt64 = VfsCurrentTimeInt64;
    sqlite3_vfs_register(&s_vfs, 0);
    return &s_vfs;
}

} // namespace

void StorageFaults::Set(const std::filesystem::path& folder, StorageFault fault)
{
    const std::string normalised = Normalised(folder);
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Removing the old entry first is what makes a second Set replace the fault.
    std::erase_if(table.folders, [&](const auto& entry) { return entry.first == normalised; });
    table.folders.emplace_back(normalised, fault);
    s_anyFault.store(true, std::memory_order_release);
}

// The folder may be spelled otherwise than it was in Set, as long as both resolve to the same
// path. A folder without a fault is no error.
void StorageFaults::Clear(const std::filesystem::path& folder)
{
    const std::string normalised = Normalised(folder);
    FaultTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::erase_if(table.folders, [&](const auto& entry) { return entry.first == normalised; });
    // The flag falls with the last entry. It is stored under the lock, so it cannot end up
    // disagreeing with the table when two threads set and clear at once.
    s_anyFault.store(!table.folders.empty(), std::memory_order_release);
}

// 0 has two meanings: no fault covers the path, or the one that does lets this access through.
int StorageFaults::ErrorFor(const std::filesystem::path& path, Access access)
{
    const std::optional<StorageFault> fault = FaultAt(path);
    return fault ? ErrorOf(*fault, access) : 0;
}

ScopedStorageFault::ScopedStorageFault(std::filesystem::path folder, StorageFault fault)
    : m_folder(std::move(folder))
{
    StorageFaults::Set(m_folder, fault);
}

// Clears by folder, so two scopes on the same folder share one entry and the first to end removes
// it.
ScopedStorageFault::~ScopedStorageFault()
{
    StorageFaults::Clear(m_folder);
}

namespace detail {

// The static is initialised once even when several threads make the first call together, so the
// layer is registered a single time.
const char* FaultAwareVfsName()
{
    static const sqlite3_vfs* s_registered = RegisterVfs();
    return s_registered->zName;
}

} // namespace detail

} // namespace engine
