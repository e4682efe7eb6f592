#pragma once

#include <filesystem>

namespace engine {

// A storage failure that a test turns on for a folder, so that a read-only or full data folder can be
// shown anywhere (tests run as root, which permission bits do not stop, and may not mount file systems).
//
// ReadOnly: as on a file system mounted read-only. Creating, writing, renaming and removing files and
//   creating folders under the folder fail with EROFS; reading works. The preference store's database
//   opens read-only there (it cannot make its journal or shared-memory files) and its writes fail.
// Full: as on a file system with no space left. Writing data fails with ENOSPC (the database: its
//   full-disk error); creating empty files, renaming and removing work.
enum class StorageFault
{
    ReadOnly,
    Full,
};

// The failures in force. Every file access of this module (Files and the preference store) under a
// folder with a fault fails as the system would fail it. Thread-safe. With no fault set the file
// layer pays one atomic load per call.
class StorageFaults
{
public:
    // Turns the fault on for the folder and everything under it (replacing one set for that folder).
    static void Set(const std::filesystem::path& folder, StorageFault fault);
    // Turns off the fault of that folder; other folders keep theirs.
    static void Clear(const std::filesystem::path& folder);

    // What a file system fails an access of this kind to the path with now: 0, or the errno.
    enum class Access
    {
        Create,    // a new file or a file opened for writing
        WriteData, // bytes written to a file
        Rename,
        Remove,
        MakeFolder,
    };
    static int ErrorFor(const std::filesystem::path& path, Access access);
};

// Turns a fault on for a folder while it lives.
class ScopedStorageFault
{
public:
    ScopedStorageFault(std::filesystem::path folder, StorageFault fault);
    ~ScopedStorageFault();
    ScopedStorageFault(const ScopedStorageFault&) = delete;
    ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;

private:
    std::filesystem::path m_folder;
};

} // namespace engine
