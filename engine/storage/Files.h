#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which file a path names and which content it holds, as far as the system tells: equal stamps of one
// path mean that nothing replaced or rewrote the file in between.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// Whole-file access for saves, settings and logs. Every failure throws IOError naming the path. A folder
// that a test made read-only or full (StorageFaults) fails these calls as such a file system would.
//
// Paths: every call first checks its path as CheckPath does and throws InvalidPathError (an IOError),
// touching nothing, for a path the system would not take as written.
//
// Temporary files: a crash-safe write goes through a hidden temporary file beside its target, named
// ".<name>.tmp-<process id>-<process token>-<n>". A process killed during a write leaves it behind.
// Such stale temporaries of a folder are removed by every later write into that folder and by
// RemoveStaleTemporaries (the preference subsystem runs it on the data folder at start). A temporary
// is stale once the process that made it is gone: those of this process (writes in progress on other
// threads) and those of a process that still runs are never removed.
class Files
{
public:
    // Throws InvalidPathError for a path that holds a NUL byte (the system would silently open the part
    // before it) or that has ".." after a folder name ("saves/../../x" climbs out of the folder it names;
    // leading ones, as in "../data/x", are kept). Does nothing otherwise; reads no disk.
    static void CheckPath(const std::filesystem::path& path);

    // The file's content, or nullopt when no file exists at the path.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

    // Replaces the file crash-safely: the content goes to a temporary file in the same folder, which is
    // flushed to disk and renamed over the old file, then the folder itself is flushed. A kill at any moment
    // leaves the old content or the new one, never a mix. Missing folders are created. Stale temporaries of
    // the folder are removed first (a failure there does not stop the write).
    static void WriteAllText(const std::filesystem::path& path, std::string_view text);
    static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Renames the file `from` to `to` in one step, replacing what `to` held; both must be in one file
    // system (the same folder, for saves). A kill leaves the old name or the new one. Not flushed: the
    // next crash-safe write into the folder flushes the folder, and the rename with it.
    static void Move(const std::filesystem::path& from, const std::filesystem::path& to);

    // The stamp of the regular file at the path, or nullopt when there is none.
    static std::optional<FileStamp> Stamp(const std::filesystem::path& path);

    // Whether a regular file exists at the path.
    static bool Exists(const std::filesystem::path& path);

    // Removes the file; false when there was none.
    static bool Delete(const std::filesystem::path& path);

    // The regular files directly inside dir, sorted by name, optionally only those whose name ends with
    // extension (".qsave" or "qsave"). A missing folder lists nothing. Temporary files of unfinished writes
    // are never listed.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dir,
                                                   std::string_view extension = "");

    // Appends text and a line break in one write; missing folders are created. Not flushed to disk.
    static void AppendLine(const std::filesystem::path& path, std::string_view text);

    // Removes the stale temporary files directly inside dir (see above) and answers how many went.
    // A missing folder holds none. Throws IOError when the folder cannot be listed; a temporary that
    // cannot be removed is left for the next attempt.
    static std::size_t RemoveStaleTemporaries(const std::filesystem::path& dir);
};

} // namespace engine
