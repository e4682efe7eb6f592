#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "game/services/BaseSaveController.h"
#include "game/services/local/SecurityController.h"

namespace Vexmoor::Services::Local {

// The common work of the back ends that keep the saved game on the device: only the slot names listed
// in `m_saveFiles` (exact match) are written, reported or read; the text is encrypted on write and
// decrypted on read with `m_security` (left empty, the text is stored as it is); each access is logged
// ("Save Local -> ", "Load Local -> " and the slot name), never the text or the secret.
//
// A back end whose cipher component is set but not ready (no usable pass phrase and salt) refuses to
// run: every operation logs the reason as an error and stores or reads nothing (it never falls back to
// plain text). Write failures are logged and end only that write. Read failures (missing or damaged
// copy, bad Base64, wrong key, bad padding, a text that is not a saved game) are logged; a back end
// with a backup copy then reads the backup. A slot that no back end could read is moved aside.
class LocalBaseSave : public BaseSaveController
{
public:
    engine::Routine Save(std::string fileName, std::string description, std::string data,
                         TimeSpan playTime) override;
    engine::Routine Fetch(std::unordered_set<std::string>& files) override;
    engine::Routine Load(std::string fileName, engine::Ref<ISaveData> save) override;
    bool SaveNow(const std::string& fileName, const std::string& description, const std::string& data,
                 TimeSpan playTime) override;
    void KeepAside(const std::string& fileName) override;
    // Removes an accepted slot (and its backup) with RemoveSave; logged ("Delete Local -> " and the slot).
    void DeleteSlot(const std::string& fileName) override;

    // The stored text of the slot. Throws when nothing readable is stored.
    virtual std::string GetSave(const std::string& fileName) = 0;
    // Stores the text under the slot, replacing what was there. Throws on failure.
    virtual void SetSave(const std::string& fileName, const std::string& data) = 0;
    // Whether something is stored under the slot.
    virtual bool CanReadSave(const std::string& fileName) = 0;

    // The slot's backup copy, when the back end keeps one.
    virtual std::optional<std::string> GetBackupSave(const std::string& fileName);
    // What is stored under the slot was read and loaded: it is a good copy.
    virtual void SaveLoaded(const std::string& fileName);
    // Moves what is stored under the slot (and its backup) to a new name that nothing overwrites and
    // answers that name; empty when nothing was stored.
    virtual std::string MoveAside(const std::string& fileName) = 0;
    // Removes what is stored under the slot (and its backup); nothing stored is no error. Throws on
    // failure.
    virtual void RemoveSave(const std::string& fileName) = 0;

    void SetSecurity(SecurityController* security) { m_security = security; }
    void SetSaveFiles(std::vector<std::string> files) { m_saveFiles = std::move(files); }
    const std::vector<std::string>& saveFiles() const { return m_saveFiles; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    bool Accepts(std::string_view fileName) const;

private:
    // Empty when the back end may run; otherwise why not (logged by the callers).
    std::string Refusal() const;
    bool Write(const std::string& fileName, const std::string& data);
    void ReadInto(const std::string& fileName, ISaveData& save);
    void LoadStored(const std::string& stored, ISaveData& save) const;

    engine::Ref<SecurityController> m_security;
    std::vector<std::string> m_saveFiles;
    // Why the last load of each slot failed, for the log line when the slot is moved aside.
    std::vector<std::pair<std::string, std::string>> m_loadFailures;
};

} // namespace Vexmoor::Services::Local
