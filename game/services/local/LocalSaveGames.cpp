#include "game/services/local/LocalSaveGames.h"

#include "engine/core/Exceptions.h"
#include "engine/runtime/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOError.h"

namespace Vexmoor::Services::Local {

namespace {

// Slot names come with the scene; still, a slot is a file name, never a path.
void RequirePlainName(const std::string& fileName)
{
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string::npos || fileName.find('\0') != std::string::npos)
        throw engine::ArgumentException("a save slot name must be a plain file name: '" + fileName + "'");
}

// More slots set aside than this means something else is wrong: stop looking for a free name.
constexpr int MAX_ASIDE_COPIES = 1000;

} // namespace

std::filesystem::path LocalSaveGames::GetFilePath(const std::string& fileName) const
{
    RequirePlainName(fileName);
    return engine::Application::persistentDataPath() / (fileName + EXTENSION);
}

std::filesystem::path LocalSaveGames::GetBackupPath(const std::string& fileName) const
{
    RequirePlainName(fileName);
    return engine::Application::persistentDataPath() / (fileName + BACKUP_EXTENSION);
}

std::string LocalSaveGames::GetSave(const std::string& fileName)
{
    const std::filesystem::path path = GetFilePath(fileName);
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) throw engine::IOError("no saved game in " + path.string(), path);
    return std::move(*text);
}

void LocalSaveGames::SetSave(const std::string& fileName, const std::string& data)
{
    const std::filesystem::path path = GetFilePath(fileName);
    if (const auto good = m_goodCopies.find(fileName); good != m_goodCopies.end()) {
        // Only the very file that was written or loaded becomes the backup, never one put in its place.
        // A rename that fails (a read-only folder) leaves it a good copy for the next write.
        if (engine::Files::Stamp(path) == good->second) engine::Files::Move(path, GetBackupPath(fileName));
        m_goodCopies.erase(good);
    }
    engine::Files::WriteAllText(path, data);
    if (const std::optional<engine::FileStamp> stamp = engine::Files::Stamp(path))
        m_goodCopies[fileName] = *stamp;
}

bool LocalSaveGames::CanReadSave(const std::string& fileName)
{
    return engine::Files::Exists(GetFilePath(fileName)) || engine::Files::Exists(GetBackupPath(fileName));
}

std::optional<std::string> LocalSaveGames::GetBackupSave(const std::string& fileName)
{
    return engine::Files::ReadAllText(GetBackupPath(fileName));
}

void LocalSaveGames::SaveLoaded(const std::string& fileName)
{
    if (const std::optional<engine::FileStamp> stamp = engine::Files::Stamp(GetFilePath(fileName)))
        m_goodCopies[fileName] = *stamp;
}

std::string LocalSaveGames::MoveAside(const std::string& fileName)
{
    const std::filesystem::path main = GetFilePath(fileName);
    const std::filesystem::path backup = GetBackupPath(fileName);
    const bool hasMain = engine::Files::Exists(main);
    const bool hasBackup = engine::Files::Exists(backup);
    if (!hasMain && !hasBackup) return {};
    for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
        const std::string aside = fileName + "-unreadable-" + std::to_string(n);
        if (engine::Files::Exists(GetFilePath(aside)) || engine::Files::Exists(GetBackupPath(aside)))
            continue;
        // Renamed, not copied: a full disk has no room for copies.
        m_goodCopies.erase(fileName);
        if (hasMain) engine::Files::Move(main, GetFilePath(aside));
        if (hasBackup) engine::Files::Move(backup, GetBackupPath(aside));
        return aside;
    }
    throw engine::IOError("no free name to keep the unreadable save slot " + fileName + " aside", main);
}

void LocalSaveGames::RemoveSave(const std::string& fileName)
{
    engine::Files::Delete(GetFilePath(fileName));
    engine::Files::Delete(GetBackupPath(fileName));
    m_goodCopies.erase(fileName);
}

} // namespace Vexmoor::Services::Local
