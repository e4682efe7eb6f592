#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"
#include "game/core/TimeSpan.h"
#include "game/services/ISaveData.h"

namespace Vexmoor::Services {

// A save back end (file, preference or cloud). The pipeline runs its three routines and waits for each
// to end, at most `callTimeout()` seconds of real time (then the routine is stopped and the pipeline goes
// on with the next back end); a back end reports and logs its own failures and never lets one end the
// pipeline. A routine stopped that way must leave nothing behind that a late answer could touch.
class BaseSaveController : public Script
{
public:
    // The time-out of one call of the pipeline (authored as "m_callTimeout"; 0 or less: none).
    static constexpr float DEFAULT_CALL_TIMEOUT = 20.0f;

    // Stores one snapshot under the slot name (description and played time are metadata for the cloud).
    virtual engine::Routine Save(std::string fileName, std::string description, std::string data,
                                 TimeSpan playTime) = 0;
    // Adds to `files` the slot names this back end can read. The set must outlive the routine.
    virtual engine::Routine Fetch(std::unordered_set<std::string>& files) = 0;
    // Reads the slot and, on success, hands its text to save->LoadSaveData.
    virtual engine::Routine Load(std::string fileName, engine::Ref<ISaveData> save) = 0;

    // Stores one snapshot at once, inside the call, for the writes that must happen before the process
    // ends. False when this back end cannot (the default: it only writes through its routine) or when the
    // write failed (logged).
    virtual bool SaveNow(const std::string& fileName, const std::string& description, const std::string& data,
                         TimeSpan playTime);
    // Called when no back end could read the slot: moves what this back end holds under that name to
    // another name that nothing overwrites, and logs it with the reason. The default holds nothing to
    // move.
    virtual void KeepAside(const std::string& fileName);
    // Removes what this back end holds under the slot (progress is being deleted). The default holds
    // nothing to remove. Failures are logged.
    virtual void DeleteSlot(const std::string& fileName);

    float callTimeout() const { return m_callTimeout; }
    void SetCallTimeout(float seconds) { m_callTimeout = seconds; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_callTimeout = DEFAULT_CALL_TIMEOUT;
};

} // namespace Vexmoor::Services
