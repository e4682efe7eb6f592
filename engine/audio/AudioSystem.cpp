/*
 * Simulates event playback as a state machine over a list of reusable instance slots.
 * EventInstance and Bus are small value handles: each call looks up the owning system by serial,
 * resolves the handle to a slot or bus, and only then acts, so a stale handle is answered rather
 * than followed. An instance goes from Create through StartInstance and Update to Finish, and its
 * slot returns to the free list once it is both released and stopped. Starts and stops are written
 * to a bounded record. Bank loads wait in a queue that is emptied at the end of Update or by
 * WaitForAllLoads.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Instance slots made up front: a busy scene's sounds play without the slot lists growing.
constexpr std::size_t RESERVED_INSTANCES = 256;

// The live audio systems, so that a handle can find its own (and fail safely once it is gone).
struct Registry
{
    // Starts at 1 because 0 is the serial of a default-made Bus, which must match no system.
    std::uint32_t nextSerial = 1;
    // Parallel to serials: index i in both lists describes the same system, so entries are added
    // and erased in pairs. The pointers are not owned.
    std::vector<AudioSystem*> systems;
    std::vector<std::uint32_t> serials;
};

// The function-local static is built on first use, inside the first AudioSystem constructor. A
// system with static lifetime can therefore register itself, and still finds the registry when it
// is destroyed.
Registry& TheRegistry()
{
    static Registry s_registry;
    return s_registry;
}

} // namespace

const char* ToString(AudioResult result)
{
    switch (result) {
    case AudioResult::Ok:
        return "Ok";
    case AudioResult::InvalidHandle:
        return "InvalidHandle";
    case AudioResult::ParameterNotFound:
        return "ParameterNotFound";
    case AudioResult::InvalidValue:
        return "InvalidValue";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "Unknown";
}

const char* ToString(PlaybackState state)
{
    switch (state) {
    case PlaybackState::Playing:
        return "Playing";
    case PlaybackState::Sustaining:
        return "Sustaining";
    case PlaybackState::Stopped:
        return "Stopped";
    case PlaybackState::Starting:
        return "Starting";
    case PlaybackState::Stopping:
        return "Stopping";
    }
    return "Unknown";
}

const char* ToString(AudioRecordKind kind)
{
    switch (kind) {
    case AudioRecordKind::Started:
        return "Started";
    case AudioRecordKind::Stopped:
        return "Stopped";
    case AudioRecordKind::OneShot:
        return "OneShot";
    }
    return "Unknown";
}

// The view points into the event description, which this entry keeps alive through its shared
// pointer; copy the text if it must outlast the entry.
std::string_view AudioRecordEntry::path() const
{
    return event ? std::string_view(event->path) : std::string_view();
}

AudioSystem::AudioSystem() : AudioSystem(AudioCatalogue()) {}

AudioSystem::AudioSystem(AudioCatalogue catalogue)
{
    Registry& registry = TheRegistry();
    // Serials count upwards and are not handed back, so the handles of a destroyed system do not
    // match one created later.
    m_serial = registry.nextSerial++;
    registry.systems.push_back(this);
    registry.serials.push_back(m_serial);
    // Together with the trimming in Write, this keeps the record within its first allocation.
    m_record.reserve(RECORD_LIMIT);
    m_instances.reserve(RESERVED_INSTANCES);
    m_freeSlots.reserve(RESERVED_INSTANCES);
    LoadCatalogue(std::move(catalogue));
}

// Once the entry is gone, FromSerial answers null for this serial and the remaining handles turn
// invalid without touching freed memory.
AudioSystem::~AudioSystem()
{
    Registry& registry = TheRegistry();
    for (std::size_t i = 0; i < registry.systems.size(); ++i) {
        if (registry.systems[i] == this) {
            registry.systems.erase(registry.systems.begin() + static_cast<std::ptrdiff_t>(i));
            registry.serials.erase(registry.serials.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

AudioSystem* AudioSystem::FromSerial(std::uint32_t serial)
{
    if (serial == 0) return nullptr;
    Registry& registry = TheRegistry();
    for (std::size_t i = 0; i < registry.serials.size(); ++i)
        if (registry.serials[i] == serial) return registry.systems[i];
    return nullptr;
}

// Also the last step of construction. Instances go first, since their bus indices refer to the old
// m_buses. They are freed directly rather than through Finish, so no Stopped lines are recorded
// for them.
void AudioSystem::LoadCatalogue(AudioCatalogue catalogue)
{
    for (std::uint32_t slot = 0; slot < m_instances.size(); ++slot)
        if (m_instances[slot].live) Free(slot);
    m_catalogue = std::move(catalogue);
    // Invalidates old bus handles even where the new catalogue has a bus at the same index. The
    // constructor's own load moves this from 1 to 2, so a bus fetched then carries 2 and fails to
    // resolve after the next load makes it 3.
    ++m_catalogueSerial;
    m_buses.clear();
    // Entries follow the catalogue's order, so one index serves both m_buses and
    // m_catalogue.buses(). Volume and pause return to their defaults.
    for (std::size_t i = 0; i < m_catalogue.buses().size(); ++i)
        m_buses.push_back(BusState{m_catalogue.ParentBus(static_cast<int>(i))});
    m_events.clear();
    // A bus that is not found gives a negative index, which is raised to 0, so the event is routed
    // through the first bus. If two events share a path, emplace keeps the first.
    for (const auto& event : m_catalogue.events())
        m_events.emplace(event->path, EventEntry{event, std::max(0, m_catalogue.FindBus(event->bus))});
    m_loadedBanks.clear();
    // Loads still waiting are dropped and their callbacks do not run.
    m_pendingLoads.clear();
}

// The map's transparent hash lets the view be looked up without building a string. The description
// belongs to the catalogue in use, so do not keep the bare pointer across LoadCatalogue.
const EventDescription* AudioSystem::FindEvent(std::string_view path) const
{
    auto found = m_events.find(path);
    return found == m_events.end() ? nullptr : found->second.description.get();
}

// Only queues the request, after checking the name at once so that the caller gets the exception.
// Duplicates are allowed in the queue; CompleteLoads sorts them out. The name is copied because
// the caller's view may not live until then.
void AudioSystem::LoadBank(std::string_view name, std::function<void()> onLoaded)
{
    if (!m_catalogue.HasBank(name))
        throw BankLoadException("The sound bank \"" + std::string(name) + "\" is not in the audio catalogue");
    m_pendingLoads.push_back(PendingLoad{std::string(name), std::move(onLoaded)});
}

bool AudioSystem::IsBankLoaded(std::string_view name) const
{
    return std::find(m_loadedBanks.begin(), m_loadedBanks.end(), name) != m_loadedBanks.end();
}

void AudioSystem::WaitForAllLoads()
{
    // A completion may ask for another bank: that one completes here too.
    while (!m_pendingLoads.empty())
        CompleteLoads();
}

// Handles one batch of loads, marking each bank as loaded before its callback runs so that the
// callback already sees it through IsBankLoaded.
void AudioSystem::CompleteLoads()
{
    std::vector<PendingLoad> loads;
    // Taking the queue out first lets a callback call LoadBank without disturbing the loop below.
    // Its request lands in the emptied member and waits for the next batch.
    loads.swap(m_pendingLoads);
    for (PendingLoad& load : loads) {
        if (!IsBankLoaded(load.bank)) m_loadedBanks.push_back(load.bank);
        if (!load.onLoaded) continue;
        // An exception from one callback is logged here so that the rest of the batch still
        // completes.
        try {
            load.onLoaded();
        } catch (const std::exception& exception) {
            Debug::LogException(exception, "sound bank \"" + load.bank + "\" loaded");
        }
    }
}

// Shared by CreateInstance and both PlayOneShot overloads. The entry tells the caller whether the
// path was known: it is null on failure, otherwise it points into m_events and holds until the
// catalogue is replaced.
EventInstance AudioSystem::Create(std::string_view path, const EventEntry*& entry)
{
    auto found = m_events.find(path);
    if (found == m_events.end()) {
        Debug::LogWarning("Audio event not found: \"" + std::string(path) + "\"");
        entry = nullptr;
        return {};
    }
    entry = &found->second;

    // The most recently freed slot is reused first; the list grows only when none is free. Growth
    // may move the instances, so an Instance reference must not be held across a call to Create.
    std::uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_instances.size());
        m_instances.emplace_back();
    }
    Instance& instance = m_instances[slot];
    // A reused slot still holds its last occupant's values, so each field is set again except
    // generation. That one must carry on from Free, or old handles to the slot would match the new
    // instance.
    instance.description = entry->description;
    instance.live = true;
    instance.released = false;
    instance.paused = false;
    instance.hasPosition = false;
    instance.bus = entry->bus;
    instance.state = PlaybackState::Stopped;
    instance.startUpdate = 0;
    instance.timeline = 0.0f;
    instance.fadeElapsed = 0.0f;
    instance.volume = 1.0f;
    instance.attributes = Attributes3D{};
    instance.parameters.clear();
    // Values are stored in the order of the description's parameters; SetParameter and
    // GetParameter rely on both lists sharing an index.
    for (const ParameterDescription& parameter : entry->description->parameters)
        instance.parameters.push_back(parameter.defaultValue);
    ++m_liveCount;
    return EventInstance(m_serial, slot, instance.generation);
}

EventInstance AudioSystem::CreateInstance(std::string_view path)
{
    const EventEntry* entry = nullptr;
    return Create(path, entry);
}

// The start must come before the release: releasing an instance that is still Stopped frees its
// slot at once.
bool AudioSystem::PlayOneShot(std::string_view path)
{
    const EventEntry* entry = nullptr;
    EventInstance handle = Create(path, entry);
    if (!entry) return false;
    StartInstance(handle.m_slot, AudioRecordKind::OneShot);
    ReleaseInstance(handle.m_slot);
    return true;
}

bool AudioSystem::PlayOneShot(std::string_view path, const Vector3& position)
{
    const EventEntry* entry = nullptr;
    EventInstance handle = Create(path, entry);
    if (!entry) return false;
    Instance& instance = m_instances[handle.m_slot];
    // The position is set before the start because the record line written by StartInstance copies
    // it.
    instance.attributes.position = position;
    instance.hasPosition = true;
    StartInstance(handle.m_slot, AudioRecordKind::OneShot);
    ReleaseInstance(handle.m_slot);
    return true;
}

Bus AudioSystem::GetBus(std::string_view path)
{
    int index = m_catalogue.FindBus(path);
    if (index < 0) {
        Debug::LogWarning("Audio bus not found: \"" + std::string(path) + "\"");
        return {};
    }
    return Bus(m_serial, m_catalogueSerial, static_cast<std::uint32_t>(index));
}

// One simulation step: instances first, bank loads last. A frozen instance is skipped whole, so
// its timeline, its fade and even its move from Starting to Playing wait until it is unpaused.
void AudioSystem::Update(float unscaledDeltaSeconds)
{
    if (!std::isfinite(unscaledDeltaSeconds) || unscaledDeltaSeconds < 0.0f)
        throw ArgumentException("AudioSystem::Update: the delta time must be a finite number >= 0, not " +
                                std::to_string(unscaledDeltaSeconds));
    // Counted before the loop so that earlier starts compare as older. An instance started at
    // count 5 is seen at count 6 and becomes Playing with its timeline at 0. With a length of 1.0
    // and steps of 0.5, it then reaches 0.5 at count 7 and stops at count 8.
    ++m_updateCount;
    for (std::uint32_t slot = 0; slot < m_instances.size(); ++slot) {
        Instance& instance = m_instances[slot];
        if (!instance.live || instance.state == PlaybackState::Stopped || IsFrozen(instance)) continue;
        if (instance.state == PlaybackState::Starting) {
            // Playing starts with the first update after the start; its timeline starts there too.
            if (instance.startUpdate < m_updateCount) instance.state = PlaybackState::Playing;
            continue;
        }
        instance.timeline += unscaledDeltaSeconds;
        if (instance.state == PlaybackState::Stopping) {
            instance.fadeElapsed += unscaledDeltaSeconds;
            if (instance.fadeElapsed >= instance.description->fadeOut) {
                Finish(slot);
                // Finish may have freed the slot and reset its description, which the length check
                // below would read.
                continue;
            }
        }
        // Applies during a fade as well: a non-looping event stops at its length or at the end of
        // its fade, whichever comes first. A looping one gets here only by a stop.
        if (!instance.description->looping && instance.timeline >= instance.description->length) Finish(slot);
    }
    // Runs after the loop because a callback may create instances, and that can move the list. An
    // instance started by a callback begins playing in the next update.
    CompleteLoads();
}

// Lines already trimmed or cleared are not counted, so over a long run this can be lower than the
// number of times the event really played.
std::size_t AudioSystem::RecordCount(AudioRecordKind kind, std::string_view path) const
{
    return static_cast<std::size_t>(
        std::count_if(m_record.begin(), m_record.end(), [&](const AudioRecordEntry& entry) {
            return entry.kind == kind && entry.path() == path;
        }));
}

// Paused, Starting and Stopping instances count too. The live test has to come first: a freed slot
// has no description, and LoadCatalogue can free one without changing its state.
std::size_t AudioSystem::AudibleInstanceCount(std::string_view path) const
{
    std::size_t count = 0;
    for (const Instance& instance : m_instances)
        if (instance.live && instance.state != PlaybackState::Stopped && instance.description->path == path)
            ++count;
    return count;
}

// A handle resolves only if system, slot and generation all match. A handle to generation 1 of a
// slot fails once that slot is freed, since Free raises it to 2, even if another event is using
// the slot by then.
AudioSystem::Instance* AudioSystem::Resolve(const EventInstance& handle)
{
    if (handle.m_system != m_serial || handle.m_slot >= m_instances.size()) return nullptr;
    Instance& instance = m_instances[handle.m_slot];
    return instance.live && instance.generation == handle.m_generation ? &instance : nullptr;
}

// Borrows the non-const overload to keep the checks in one place; that overload changes nothing,
// so the cast does not alter the object.
const AudioSystem::Instance* AudioSystem::Resolve(const EventInstance& handle) const
{
    return const_cast<AudioSystem*>(this)->Resolve(handle);
}

// The catalogue serial is compared as well, because a bare index could fit a different bus after a
// reload.
AudioSystem::BusState* AudioSystem::Resolve(const Bus& handle)
{
    if (handle.m_system != m_serial || handle.m_catalogue != m_catalogueSerial ||
        handle.m_index >= m_buses.size())
        return nullptr;
    return &m_buses[handle.m_index];
}

const AudioSystem::BusState* AudioSystem::Resolve(const Bus& handle) const
{
    return const_cast<AudioSystem*>(this)->Resolve(handle);
}

// Works from any state: starting an instance that is already playing rewinds it, cancels a fade in
// progress and writes another line. The paused flag is kept, so a paused instance stays Starting.
void AudioSystem::StartInstance(std::uint32_t slot, AudioRecordKind kind)
{
    Instance& instance = m_instances[slot];
    instance.state = PlaybackState::Starting;
    instance.startUpdate = m_updateCount;
    instance.timeline = 0.0f;
    instance.fadeElapsed = 0.0f;
    Write(kind, slot);
}

// Stopping a stopped instance does nothing, so no second Stopped line is written. An event without
// a fade time finishes at once in either mode.
void AudioSystem::StopInstance(std::uint32_t slot, StopMode mode)
{
    Instance& instance = m_instances[slot];
    if (instance.state == PlaybackState::Stopped) return;
    if (mode == StopMode::Immediate || instance.description->fadeOut <= 0.0f) {
        Finish(slot);
        return;
    }
    // A repeated stop leaves a running fade alone, since resetting it each time would keep the
    // instance from ending. An Immediate stop still cuts the fade short, above.
    if (instance.state != PlaybackState::Stopping) {
        instance.state = PlaybackState::Stopping;
        instance.fadeElapsed = 0.0f;
    }
}

void AudioSystem::Finish(std::uint32_t slot)
{
    Instance& instance = m_instances[slot];
    instance.state = PlaybackState::Stopped;
    // Must precede Free, which clears the description and changes the generation that the record
    // line copies.
    Write(AudioRecordKind::Stopped, slot);
    if (instance.released) Free(slot);
}

// Gives up the slot now if nothing is playing, otherwise marks it for Finish to free. Until then
// the handle stays valid and can still be used to stop or adjust the instance.
void AudioSystem::ReleaseInstance(std::uint32_t slot)
{
    Instance& instance = m_instances[slot];
    instance.released = true;
    if (instance.state == PlaybackState::Stopped) Free(slot);
}

// Call this once per live slot. A second call would list the slot twice, letting two instances
// share it, and would make m_liveCount too low.
void AudioSystem::Free(std::uint32_t slot)
{
    Instance& instance = m_instances[slot];
    instance.live = false;
    instance.description.reset();
    // This is what makes outstanding handles to the slot invalid.
    ++instance.generation;
    m_freeSlots.push_back(slot);
    --m_liveCount;
}

// Walks from the instance's bus through its parents until the index turns negative, so a pause
// anywhere above is enough. The instance's own flag is separate: resuming a bus does not resume an
// instance paused by itself.
bool AudioSystem::IsFrozen(const Instance& instance) const
{
    if (instance.paused) return true;
    for (int bus = instance.bus; bus >= 0; bus = m_buses[static_cast<std::size_t>(bus)].parent)
        if (m_buses[static_cast<std::size_t>(bus)].paused) return true;
    return false;
}

// A bus counts as being under itself. With parents 2 to 1 to 0, IsUnder(2, 0) visits 2, 1 and 0
// and is true, while IsUnder(0, 2) visits only 0 and is false.
bool AudioSystem::IsUnder(int bus, int ancestor) const
{
    for (; bus >= 0; bus = m_buses[static_cast<std::size_t>(bus)].parent)
        if (bus == ancestor) return true;
    return false;
}

void AudioSystem::Write(AudioRecordKind kind, std::uint32_t slot)
{
    const Instance& instance = m_instances[slot];
    // Trimming a block at a time spares moving the whole list for each new line. At 4096 lines the
    // oldest 1024 go, leaving 3072, and the new line makes 3073.
    if (m_record.size() >= RECORD_LIMIT)
        m_record.erase(m_record.begin(), m_record.begin() + static_cast<std::ptrdiff_t>(RECORD_TRIM));
    // The entry shares ownership of the description, so its path stays readable after the instance
    // is freed or the catalogue replaced, though its handle no longer resolves.
    m_record.push_back(AudioRecordEntry{kind, instance.description,
                                        EventInstance(m_serial, slot, instance.generation),
                                        instance.hasPosition, instance.attributes.position});
}

// EventInstance -----------------------------------------------------------------------------------------

bool EventInstance::isValid() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    return system && system->Resolve(*this);
}

AudioResult EventInstance::Start()
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    if (!system || !system->Resolve(*this)) return AudioResult::InvalidHandle;
    system->StartInstance(m_slot, AudioRecordKind::Started);
    return AudioResult::Ok;
}

AudioResult EventInstance::Stop(StopMode mode)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    if (!system || !system->Resolve(*this)) return AudioResult::InvalidHandle;
    system->StopInstance(m_slot, mode);
    return AudioResult::Ok;
}

AudioResult EventInstance::Release()
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    if (!system || !system->Resolve(*this)) return AudioResult::InvalidHandle;
    system->ReleaseInstance(m_slot);
    return AudioResult::Ok;
}

PlaybackState EventInstance::playbackState() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    // An invalid handle also reads as Stopped; use isValid to tell the two apart.
    return instance ? instance->state : PlaybackState::Stopped;
}

AudioResult EventInstance::SetPaused(bool paused)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    if (!instance) return AudioResult::InvalidHandle;
    instance->paused = paused;
    return AudioResult::Ok;
}

bool EventInstance::paused() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    return instance && instance->paused;
}

AudioResult EventInstance::SetParameter(std::string_view name, float value)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    if (!instance) return AudioResult::InvalidHandle;
    const auto& parameters = instance->description->parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        // NaN is refused because it compares false with both limits and would pass through clamp
        // unchanged. Infinities are accepted and land on a limit. The name is checked first, so
        // NaN for an unknown parameter answers ParameterNotFound.
        if (std::isnan(value)) return AudioResult::InvalidValue;
        // With limits 0 and 1, a value of 1.5 is stored as 1 and the answer is still Ok.
        instance->parameters[i] = std::clamp(value, parameters[i].minimum, parameters[i].maximum);
        return AudioResult::Ok;
    }
    return AudioResult::ParameterNotFound;
}

// Writes to value only when the answer is Ok; otherwise the caller's variable keeps what it held.
AudioResult EventInstance::GetParameter(std::string_view name, float& value) const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    if (!instance) return AudioResult::InvalidHandle;
    const auto& parameters = instance->description->parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            value = instance->parameters[i];
            return AudioResult::Ok;
        }
    }
    return AudioResult::ParameterNotFound;
}

AudioResult EventInstance::Set3DAttributes(const Attributes3D& attributes)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    if (!instance) return AudioResult::InvalidHandle;
    instance->attributes = attributes;
    // Later record lines will carry the position; those already written keep the one they copied.
    instance->hasPosition = true;
    return AudioResult::Ok;
}

Attributes3D EventInstance::attributes3D() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    return instance ? instance->attributes : Attributes3D{};
}

AudioResult EventInstance::SetVolume(float volume)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    if (!instance) return AudioResult::InvalidHandle;
    // There is no upper limit, so values above 1 are stored as given. A refused value leaves the
    // old volume in place.
    if (!std::isfinite(volume) || volume < 0.0f) return AudioResult::InvalidValue;
    instance->volume = volume;
    return AudioResult::Ok;
}

float EventInstance::volume() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    return instance ? instance->volume : 0.0f;
}

std::string_view EventInstance::path() const
{
    const EventDescription* event = description();
    return event ? std::string_view(event->path) : std::string_view();
}

const EventDescription* EventInstance::description() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::Instance* instance = system ? system->Resolve(*this) : nullptr;
    return instance ? instance->description.get() : nullptr;
}

// Bus ---------------------------------------------------------------------------------------------------

bool Bus::isValid() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    return system && system->Resolve(*this);
}

std::string_view Bus::path() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    if (!system || !system->Resolve(*this)) return {};
    // Resolve has checked the index against m_buses, which has one entry per catalogue bus, so it
    // is valid here too.
    return system->m_catalogue.buses()[m_index];
}

AudioResult Bus::SetVolume(float volume)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::BusState* bus = system ? system->Resolve(*this) : nullptr;
    if (!bus) return AudioResult::InvalidHandle;
    if (!std::isfinite(volume) || volume < 0.0f) return AudioResult::InvalidValue;
    bus->volume = volume;
    return AudioResult::Ok;
}

// This bus's own setting, not combined with the buses above it.
float Bus::volume() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::BusState* bus = system ? system->Resolve(*this) : nullptr;
    return bus ? bus->volume : 0.0f;
}

AudioResult Bus::SetPaused(bool paused)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    AudioSystem::BusState* bus = system ? system->Resolve(*this) : nullptr;
    if (!bus) return AudioResult::InvalidHandle;
    bus->paused = paused;
    return AudioResult::Ok;
}

// Tells only of this bus's own flag; a bus frozen by a paused parent still answers false here.
bool Bus::paused() const
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    const AudioSystem::BusState* bus = system ? system->Resolve(*this) : nullptr;
    return bus && bus->paused;
}

// Instances that are already stopped are left as they are. Released ones may be freed during the
// loop, which is harmless to the index because freeing does not resize the list.
AudioResult Bus::StopAllEvents(StopMode mode)
{
    AudioSystem* system = AudioSystem::FromSerial(m_system);
    if (!system || !system->Resolve(*this)) return AudioResult::InvalidHandle;
    const int self = static_cast<int>(m_index);
    for (std::uint32_t slot = 0; slot < system->m_instances.size(); ++slot) {
        const AudioSystem::Instance& instance = system->m_instances[slot];
        if (instance.live && system->IsUnder(instance.bus, self)) system->StopInstance(slot, mode);
    }
    return AudioResult::Ok;
}

} // namespace engine
