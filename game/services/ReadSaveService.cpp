/*
 * Reads saved games through the back ends, one call at a time and each under its own time limit.
 * Fetch records which back end holds which slots, and LoadLongestPlayed uses that record to skip
 * those without the slot. Where copies are compared, each is first read into a SaveCandidate, so
 * the real save object changes only once a winner is known. The routines are suspended between
 * calls, so the save object is checked again after each wait before it is used.
 */
#include "game/services/ReadSaveService.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "game/core/Log.h"
#include "game/core/StringUtility.h"

namespace Vexmoor::Services {

namespace {

// One back end's copy of a slot, read on its own: the text is only checked and kept, so that the copies
// of several back ends can be compared before one is loaded.
class SaveCandidate final : public engine::NamedObject, public ISaveData
{
public:
    // Keeps a reference to the inspector, which must therefore outlive the candidate; in the
    // routines below it is a parameter held in the routine's own frame.
    explicit SaveCandidate(const ReadSaveService::SaveInspector& inspect) : m_inspect(inspect) {}

    bool SaveRequiredUpdate(std::string_view) override { return false; }
    bool IsLoaded() const override { return m_loaded; }
    std::string GetSaveData() override { return m_text; }
    // As the saved game itself: a blank text does nothing, an unreadable one throws.
    void LoadSaveData(std::string_view buffer) override
    {
        // Leaves the candidate unloaded, so a blank copy is later passed over like one that could
        // not be read.
        if (!StringUtility::IsValid(buffer)) return;
        // Comes before the members are set: when the inspector throws, the candidate stays as it
        // was and does not count as loaded.
        const TimeSpan played = m_inspect(buffer);
        m_text = std::string(buffer);
        m_played = played;
        m_loaded = true;
    }
    TimeSpan GetPlayedTime() const override { return m_played; }

private:
    const ReadSaveService::SaveInspector& m_inspect;
    std::string m_text;
    TimeSpan m_played{};
    bool m_loaded = false;
};

// The best copy so far, held apart from its candidate, which is destroyed at the end of each pass
// through the loop.
struct ReadCopy
{
    std::string text;
    TimeSpan played{};
    std::string backEnd;
};

void LogTimeOut(std::string_view what, const BaseSaveController& controller)
{
    // The argument is a reference to a polymorphic type, so typeid names the actual back end and
    // not the base class.
    Log::Warning(fmt::format("{} from {} timed out after {:g} s; going on with the next back end", what,
                             engine::ShortTypeName(typeid(controller)), controller.callTimeout()));
}

double Seconds(TimeSpan time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

engine::Routine ReadSaveService::Fetch(std::unordered_set<std::string>& files)
{
    m_reported.clear();
    m_fetched = true;
    // The loop walks its own copy of the list, because the routine is suspended in the middle of
    // it.
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr) continue;
        const std::int32_t id = controller->GetInstanceID();
        // Creates the back end's entry even if it then reports nothing. The reference stays valid
        // across the wait as long as this entry is not erased, since adding other keys to an
        // unordered_map does not move its elements.
        std::unordered_set<std::string>& reported = m_reported[id];
        bool timedOut = false;
        engine::Routine timed = RunTimed(controller->Fetch(reported), controller->callTimeout(), timedOut);
        co_await timed;
        if (timedOut) {
            LogTimeOut("Fetch of the save slots", *controller);
            // Drops names added before the time-out, so that a partial answer reaches neither
            // `files` nor the record used by Reported.
            reported.clear();
        }
        files.insert(reported.begin(), reported.end());
    }
}

// A back end with no entry in the record counts as not having reported the slot.
bool ReadSaveService::Reported(const BaseSaveController& controller, const std::string& fileName) const
{
    const auto found = m_reported.find(controller.GetInstanceID());
    return found != m_reported.end() && found->second.contains(fileName);
}

engine::Routine ReadSaveService::Load(std::string fileName, engine::Ref<ISaveData> save)
{
    if (!save) co_return;
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr) continue;
        bool timedOut = false;
        engine::Routine timed =
            RunTimed(controller->Load(fileName, save), controller->callTimeout(), timedOut);
        co_await timed;
        if (timedOut) LogTimeOut("Load of " + fileName, *controller);
        if (!save) co_return;
        // Judges by the state of the object and not by the call, so `save` should come in
        // unloaded: if it is loaded already, the loop ends after the first back end.
        if (save->IsLoaded()) co_return;
    }
    // Reached only when the loop ended without a loaded object.
    for (const engine::Ref<BaseSaveController>& entry : controllers)
        if (BaseSaveController* controller = entry.get()) controller->KeepAside(fileName);
}

engine::Routine ReadSaveService::LoadLongestPlayed(std::string fileName, engine::Ref<ISaveData> save,
                                                   SaveInspector inspect, bool& loaded)
{
    loaded = false;
    if (!save) co_return;
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    std::optional<ReadCopy> best;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        // Once a Fetch has run, a back end that timed out in it has an empty record and is skipped
        // here, which saves waiting for it a second time.
        if (controller == nullptr || (m_fetched && !Reported(*controller, fileName))) continue;
        SaveCandidate candidate(inspect);
        bool timedOut = false;
        engine::Routine timed = RunTimed(controller->Load(fileName, engine::Ref<ISaveData>(&candidate)),
                                         controller->callTimeout(), timedOut);
        co_await timed;
        if (timedOut) LogTimeOut("Load of " + fileName, *controller);
        if (!save) co_return;
        if (!candidate.IsLoaded()) continue;
        // Strictly greater, so the earlier back end wins a tie: played times of 300, 500 and 500 s
        // select the second copy.
        if (!best || candidate.GetPlayedTime() > best->played)
            best = ReadCopy{candidate.GetSaveData(), candidate.GetPlayedTime(),
                            engine::ShortTypeName(typeid(*controller))};
    }
    if (best) {
        try {
            // The inspector has accepted this text, but the save object reads it for itself and
            // may still throw; `loaded` is therefore set only after the call returns.
            save->LoadSaveData(best->text);
            loaded = true;
            Log::Info(fmt::format("Loaded {} from {} ({:g} s played)", fileName, best->backEnd,
                                  Seconds(best->played)));
            // Returning from inside the try block skips the KeepAside loop, which is meant for the
            // case where nothing was loaded.
            co_return;
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    for (const engine::Ref<BaseSaveController>& entry : controllers)
        if (BaseSaveController* controller = entry.get()) controller->KeepAside(fileName);
}

// Works in two timed calls, a listing and then a read, and gives up quietly if the back end or the
// save object goes away in between. Unlike the start-up reads, it compares the copy against data
// already in use, so `save` is touched only when the copy wins.
engine::Routine ReadSaveService::CompareWith(engine::Ref<BaseSaveController> backEnd,
                                             std::vector<std::string> slots, engine::Ref<ISaveData> save,
                                             SaveInspector inspect, bool& loaded)
{
    loaded = false;
    BaseSaveController* controller = backEnd.get();
    if (controller == nullptr || !save) co_return;
    const std::int32_t id = controller->GetInstanceID();
    std::unordered_set<std::string> names;
    bool timedOut = false;
    engine::Routine fetch = RunTimed(controller->Fetch(names), controller->callTimeout(), timedOut);
    co_await fetch;
    // The pointer taken before the wait may be stale by now, so it is fetched from the reference
    // again; the same is done after the read.
    controller = backEnd.get();
    if (controller == nullptr || !save) co_return;
    if (timedOut) {
        LogTimeOut("Fetch of the save slots", *controller);
        co_return;
    }
    // Replaces the names recorded for this back end, so Reported answers from the new listing. A
    // listing that timed out has returned above and leaves the old record in place.
    m_reported[id] = names;
    // The order of `slots` decides, not that of the unordered set: with slots a, b and a back end
    // holding both, a is read.
    const auto slot = std::find_if(slots.begin(), slots.end(),
                                   [&names](const std::string& name) { return names.contains(name); });
    if (slot == slots.end()) co_return;

    SaveCandidate candidate(inspect);
    engine::Routine read = RunTimed(controller->Load(*slot, engine::Ref<ISaveData>(&candidate)),
                                    controller->callTimeout(), timedOut);
    co_await read;
    controller = backEnd.get();
    if (controller == nullptr || !save) co_return;
    if (timedOut) LogTimeOut("Load of " + *slot, *controller);
    if (!candidate.IsLoaded()) {
        controller->KeepAside(*slot);
        co_return;
    }
    const std::string backEndName = engine::ShortTypeName(typeid(*controller));
    // Taken after both waits, so the comparison uses the data as it is now, and before the load,
    // which replaces it; the log line below still needs the old value.
    const TimeSpan atHand = save->GetPlayedTime();
    // With 500 s at hand, a copy of 500 s is refused and one of 501 s is loaded.
    if (candidate.GetPlayedTime() <= atHand) {
        Log::Info(fmt::format("Kept the game at hand ({:g} s played) over {} from {} ({:g} s played)",
                              Seconds(atHand), *slot, backEndName, Seconds(candidate.GetPlayedTime())));
        co_return;
    }
    try {
        save->LoadSaveData(candidate.GetSaveData());
        loaded = true;
        Log::Info(fmt::format("Loaded {} from {} ({:g} s played), longer than the game at hand ({:g} s)",
                              *slot, backEndName, Seconds(candidate.GetPlayedTime()), Seconds(atHand)));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

} // namespace Vexmoor::Services
