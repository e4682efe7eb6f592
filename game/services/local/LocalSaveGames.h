#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/services/local/LocalBaseSave.h"

namespace Vexmoor::Services::Local {

// The save back end that keeps one file per slot in the persistent data folder:
// "<slot>.qsave", UTF-8 without byte-order mark.
//
// Every write is crash-safe (temporary file, flushed, renamed over the old one), and the copy it
// replaces, when it is known to be good (written or loaded in this run), is first kept as the backup
// "<slot>.qsave.bak", which a load reads when the main copy cannot be read. A kill at any moment
// therefore leaves the last snapshot written or the one before it. Slot names are plain file names: a
// name with a path separator or ".." throws engine::ArgumentException.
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
    void SaveLoaded(const std::string& fileName, const std::string& stored) override;
    // "<slot>-unreadable-<n>.qsave" (and ".qsave.bak"), with the first n that names no file yet.
    std::string MoveAside(const std::string& fileName) override;
    void RemoveSave(const std::string& fileName) override;

private:
    // Per slot: the text its main file holds, when it is known to be good.
    std::unordered_map<std::string, std::string> m_goodCopies;
};

} // namespace Vexmoor::Services::Local
