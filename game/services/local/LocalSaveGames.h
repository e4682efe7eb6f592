#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/storage/Files.h"
#include "game/services/local/LocalBaseSave.h"

namespace Vexmoor::Services::Local {

// The save back end that keeps one file per slot in the persistent data folder:
// "<slot>.qsave", UTF-8 without byte-order mark.
//
// Every write is crash-safe (temporary file, flushed, renamed over the old one, folder flushed), and the
// copy it replaces, when it is known to be good (written or loaded in this run, and the same file
// since), is first renamed to the backup "<slot>.qsave.bak", which a load reads when the main copy
// cannot be read (a missing main copy included). A copy that is not known good (damaged, or put there
// by someone else) is overwritten and the backup kept as it is.
//
// A kill at any moment leaves the last snapshot written or the one before it: before the rename the
// main copy holds the last one; between the rename and the new main copy's rename into place there is
// no main copy and the backup holds the last one; after it the main copy holds the new one. The backup
// costs one rename instead of a second flushed write; both renames are in one folder, which the write
// flushes after the second, so that a power loss keeps them in order too. Slot names are plain file
// names: a name with a path separator or ".." throws engine::ArgumentException.
class LocalSaveGames final : public LocalBaseSave
{
public:
    static constexpr const char* EXTENSION = ".qsave";
    static constexpr const char* BACKUP_EXTENSION = ".qsave.bak";

    std::filesystem::path GetFilePath(const std::string& fileName) const;
    std::filesystem::path GetBackupPath(const std::string& fileName) const;

    std::string GetSave(const std::string& fileName) override;
    void SetSave(const std::string& fileName, const std::string& data) override;
    bool CanReadSave(const std::string& fileName) override;
    std::optional<std::string> GetBackupSave(const std::string& fileName) override;
    void SaveLoaded(const std::string& fileName) override;
    // "<slot>-unreadable-<n>.qsave" (and ".qsave.bak"), with the first n that names no file yet.
    std::string MoveAside(const std::string& fileName) override;
    void RemoveSave(const std::string& fileName) override;

private:
    // Per slot: the stamp of its main file, when that file is known to hold a good copy.
    std::unordered_map<std::string, engine::FileStamp> m_goodCopies;
};

} // namespace Vexmoor::Services::Local
