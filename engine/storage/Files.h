#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file access for saves, settings and logs. Every failure throws IOError naming the path.
class Files
{
public:
    // The file's content, or nullopt when no file exists at the path.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

    // Replaces the file crash-safely: the content goes to a temporary file in the same folder, which is
    // flushed to disk and renamed over the old file, then the folder itself is flushed. A kill at any moment
    // leaves the old content or the new one, never a mix. Missing folders are created.
    static void WriteAllText(const std::filesystem::path& path, std::string_view text);
    static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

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
};

} // namespace engine
