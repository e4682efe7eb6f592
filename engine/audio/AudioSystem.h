#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "engine/core/Exceptions.h"

namespace engine {

// A sound bank could not be loaded.
class BankLoadException : public Exception
{
public:
    explicit BankLoadException(const std::string& message) : Exception(message) {}
};

enum class AudioRecordKind
{
    // An instance was started (PlayOneShot records OneShot instead).
    Started,
    // An instance reached the Stopped state: stopped at once, at the end of its fade, at the end of a
    // non-looping event, or by its bus.
    Stopped,
    // PlayOneShot started a released instance.
    OneShot,
};

const char* ToString(AudioRecordKind kind);

// One line of the audio system's record of what played.
struct AudioRecordEntry
{
    AudioRecordKind kind = AudioRecordKind::Started;
    std::shared_ptr<const EventDescription> event;
    EventInstance instance;
    // Whether the instance had been given 3D attributes, and its position, when the line was written.
    bool hasPosition = false;
    Vector3 position;

    std::string_view path() const;
};

// The headless event-based audio middleware. It keeps the state of every event instance and every bus,
// advances them when its owner calls Update once per frame, and records what plays; nothing is heard.
// Main thread only.
class AudioSystem
{
public:
    AudioSystem();
    explicit AudioSystem(AudioCatalogue catalogue);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the catalogue. Every instance is destroyed at once (its handle turns invalid), the old
    // bus handles turn invalid and every bank counts as unloaded.
    void LoadCatalogue(AudioCatalogue catalogue);
    const AudioCatalogue& catalogue() const { return m_catalogue; }
    // Null when no event has that path.
    const EventDescription* FindEvent(std::string_view path) const;

    // Starts loading a bank of the catalogue; the load completes, and `onLoaded` runs, in a later
    // Update (or in WaitForAllLoads). A bank that is loaded or loading is not loaded twice, but
    // `onLoaded` still runs. A bank the catalogue does not hold throws BankLoadException.
    void LoadBank(std::string_view name, std::function<void()> onLoaded = {});
    bool IsBankLoaded(std::string_view name) const;
    bool AnyBankLoading() const { return !m_pendingLoads.empty(); }
    // Completes every pending bank load now.
    void WaitForAllLoads();

    // An instance of the event at `path`, stopped until started. An unknown path logs a warning and
    // gives an invalid instance.
    EventInstance CreateInstance(std::string_view path);
    // Creates, starts and releases an instance: it plays to its end and frees itself. An unknown path
    // logs a warning and plays nothing (the answer is false).
    bool PlayOneShot(std::string_view path);
    bool PlayOneShot(std::string_view path, const Vector3& position);

    // The bus at `path`. An unknown path logs a warning and gives an invalid bus.
    Bus GetBus(std::string_view path);

    void SetListenerAttributes(const Attributes3D& attributes) { m_listener = attributes; }
    const Attributes3D& listenerAttributes() const { return m_listener; }

    // Advances every instance that is not paused (by itself or by a bus): instances started before this
    // call begin playing (their timeline starts at this update, which does not advance it), non-looping
    // events whose timeline reaches their length stop, fades end. Then completes the bank loads asked
    // for before this call. Throws ArgumentException for a negative or non-finite delta.
    void Update(float unscaledDeltaSeconds);

    // The record keeps at most this many lines: when it is full, the oldest RECORD_TRIM lines go, so a
    // long run neither grows it nor allocates for it.
    static constexpr std::size_t RECORD_LIMIT = 4096;
    static constexpr std::size_t RECORD_TRIM = 1024;

    // The record of started, stopped and one-shot events, oldest first (the latest RECORD_LIMIT at most).
    const std::vector<AudioRecordEntry>& record() const { return m_record; }
    void ClearRecord() { m_record.clear(); }
    // The lines of the record (as kept) of that kind for the event at `path`.
    std::size_t RecordCount(AudioRecordKind kind, std::string_view path) const;

    // Valid instances of the event at `path` that are not stopped.
    std::size_t AudibleInstanceCount(std::string_view path) const;
    // Every valid instance, stopped or not.
    std::size_t InstanceCount() const { return m_liveCount; }

private:
    friend class EventInstance;
    friend class Bus;

    struct StringHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    struct EventEntry
    {
        std::shared_ptr<const EventDescription> description;
        int bus = 0;
    };

    struct Instance
    {
        std::shared_ptr<const EventDescription> description;
        std::uint32_t generation = 1;
        bool live = false;
        bool released = false;
        bool paused = false;
        bool hasPosition = false;
        int bus = 0;
        PlaybackState state = PlaybackState::Stopped;
        std::uint64_t startUpdate = 0;
        float timeline = 0.0f;
        float fadeElapsed = 0.0f;
        float volume = 1.0f;
        Attributes3D attributes;
        std::vector<float> parameters;
    };

    struct BusState
    {
        int parent = -1;
        float volume = 1.0f;
        bool paused = false;
    };

    struct PendingLoad
    {
        std::string bank;
        std::function<void()> onLoaded;
    };

    static AudioSystem* FromSerial(std::uint32_t serial);
    Instance* Resolve(const EventInstance& handle);
    const Instance* Resolve(const EventInstance& handle) const;
    BusState* Resolve(const Bus& handle);
    const BusState* Resolve(const Bus& handle) const;

    EventInstance Create(std::string_view path, const EventEntry*& entry);
    void StartInstance(std::uint32_t slot, AudioRecordKind kind);
    void StopInstance(std::uint32_t slot, StopMode mode);
    void Finish(std::uint32_t slot);
    void ReleaseInstance(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool IsFrozen(const Instance& instance) const;
    bool IsUnder(int bus, int ancestor) const;
    void Write(AudioRecordKind kind, std::uint32_t slot);
    void CompleteLoads();

    std::uint32_t m_serial = 0;
    std::uint32_t m_catalogueSerial = 1;
    AudioCatalogue m_catalogue;
    std::unordered_map<std::string, EventEntry, StringHash, std::equal_to<>> m_events;
    std::vector<BusState> m_buses;
    std::vector<std::string> m_loadedBanks;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<Instance> m_instances;
    std::vector<std::uint32_t> m_freeSlots;
    std::size_t m_liveCount = 0;
    std::uint64_t m_updateCount = 0;
    Attributes3D m_listener;
    std::vector<AudioRecordEntry> m_record;
};

} // namespace engine
