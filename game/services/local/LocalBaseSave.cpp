/*
 * Carries a save, load or delete from the slot name down to the storage calls that a derived back
 * end supplies, with the checks, encryption and exception handling around them. Saving goes
 * through Write; loading goes through ReadInto, which tries the main copy and then the backup. A
 * load in which neither serves leaves its reason in m_loadFailures, and KeepAside moves a slot
 * only when it finds such an entry, so it has to follow the failed Load.
 */
#include "game/services/local/LocalBaseSave.h"

#include <algorithm>
#include <exception>

#include "engine/core/FieldVisitor.h"
#include "game/core/Log.h"
#include "game/core/StringUtility.h"

namespace Vexmoor::Services::Local {

engine::Routine LocalBaseSave::Save(std::string fileName, std::string, std::string data, TimeSpan)
{
    co_await engine::NextFrame();
    // The result is dropped here, so a caller of this coroutine learns of a failure only from the
    // log; SaveNow returns it.
    Write(fileName, data);
    co_await engine::NextFrame();
}

bool LocalBaseSave::SaveNow(const std::string& fileName, const std::string&, const std::string& data,
                            TimeSpan)
{
    return Write(fileName, data);
}

engine::Routine LocalBaseSave::Fetch(std::unordered_set<std::string>& files)
{
    co_await engine::NextFrame();
    if (const std::string refusal = Refusal(); !refusal.empty()) {
        Log::Error(refusal);
    } else {
        for (const std::string& name : m_saveFiles) {
            // Caught per name, so one slot whose check throws is left out while the remaining ones
            // are still reported.
            try {
                if (CanReadSave(name)) files.insert(name);
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
    }
    co_await engine::NextFrame();
}

engine::Routine LocalBaseSave::Load(std::string fileName, engine::Ref<ISaveData> save)
{
    co_await engine::NextFrame();
    if (save && StringUtility::IsValid(fileName) && Accepts(fileName)) {
        if (const std::string refusal = Refusal(); !refusal.empty())
            Log::Error(refusal);
        else
            ReadInto(fileName, *save);
    }
    co_await engine::NextFrame();
}

void LocalBaseSave::KeepAside(const std::string& fileName)
{
    const auto failure = std::find_if(m_loadFailures.begin(), m_loadFailures.end(),
                                      [&](const auto& entry) { return entry.first == fileName; });
    // Without a recorded failure nothing moves: a slot that loaded, or was never tried, stays in
    // place.
    if (failure == m_loadFailures.end() || !Accepts(fileName)) return;
    // Copied first, because the erase below destroys the entry that holds the text.
    const std::string reason = failure->second;
    m_loadFailures.erase(failure);
    try {
        const std::string aside = MoveAside(fileName);
        if (!aside.empty())
            Log::Error("Save slot ", fileName, " could not be read (", reason, "); kept aside as ", aside);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void LocalBaseSave::DeleteSlot(const std::string& fileName)
{
    if (!StringUtility::IsValid(fileName) || !Accepts(fileName)) return;
    try {
        Log::Info("Delete Local -> ", fileName);
        RemoveSave(fileName);
        // Reached only when RemoveSave did not throw; a later KeepAside then finds no stale
        // failure for the deleted slot.
        std::erase_if(m_loadFailures, [&](const auto& entry) { return entry.first == fileName; });
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

std::optional<std::string> LocalBaseSave::GetBackupSave(const std::string&)
{
    return std::nullopt;
}

void LocalBaseSave::SaveLoaded(const std::string&) {}

bool LocalBaseSave::Accepts(std::string_view fileName) const
{
    return std::find(m_saveFiles.begin(), m_saveFiles.end(), fileName) != m_saveFiles.end();
}

std::string LocalBaseSave::Refusal() const
{
    // An unset reference means plain text is intended; one that was set but yields null must
    // refuse instead, or the save would lose its encryption unnoticed.
    if (m_security.isUnset()) return {};
    const SecurityController* security = m_security.get();
    if (security == nullptr) return "Save back end " + name() + " refused: its security controller is gone";
    const std::string problem = security->Problem();
    return problem.empty() ? std::string() : "Save back end " + name() + " refused: " + problem;
}

bool LocalBaseSave::Write(const std::string& fileName, const std::string& data)
{
    if (!StringUtility::IsValid(fileName) || !StringUtility::IsValid(data) || !Accepts(fileName))
        return false;
    if (const std::string refusal = Refusal(); !refusal.empty()) {
        Log::Error(refusal);
        return false;
    }
    try {
        Log::Info("Save Local -> ", fileName);
        // Encrypt runs before SetSave is entered, so when it throws, the stored copy is still
        // untouched.
        SetSave(fileName, m_security.isUnset() ? data : m_security->Encrypt(data));
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

void LocalBaseSave::ReadInto(const std::string& fileName, ISaveData& save)
{
    // Forgets the previous result, which keeps at most one entry per slot and leaves none after a
    // successful load.
    std::erase_if(m_loadFailures, [&](const auto& entry) { return entry.first == fileName; });
    Log::Info("Load Local -> ", fileName);
    std::string failure;
    try {
        const std::string stored = GetSave(fileName);
        LoadStored(stored, save);
        // Comes after LoadStored so that only a copy that decrypted and loaded counts as good;
        // LocalSaveGames would otherwise rename a damaged file over its backup at the next write.
        SaveLoaded(fileName);
        return;
    } catch (const std::exception& error) {
        Log::Exception(error);
        failure = error.what();
    }
    try {
        if (const std::optional<std::string> backup = GetBackupSave(fileName)) {
            Log::Info("Load Local -> ", fileName, " (backup copy)");
            LoadStored(*backup, save);
            // Skips SaveLoaded, since the main copy did not serve, and records no failure, so
            // KeepAside leaves the slot alone.
            return;
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
        failure += std::string("; backup copy: ") + error.what();
    }
    m_loadFailures.emplace_back(fileName, failure);
}

void LocalBaseSave::LoadStored(const std::string& stored, ISaveData& save) const
{
    save.LoadSaveData(m_security.isUnset() ? stored : m_security->Decrypt(stored));
}

void LocalBaseSave::VisitFields(engine::FieldVisitor& visitor)
{
    BaseSaveController::VisitFields(visitor);
    engine::Field(visitor, "m_security", m_security);
    engine::Field(visitor, "m_saveFiles", m_saveFiles);
}

} // namespace Vexmoor::Services::Local
