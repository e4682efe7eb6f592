#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "engine/core/Exceptions.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

enum class DependencyStatus
{
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

// Where a value came from: no value for the key (Static), the defaults, or the activated fetch.
enum class ValueSource
{
    Static,
    Default,
    Remote,
};
const char* ToString(ValueSource source);

enum class RemoteConfigOperation
{
    CheckDependencies,
    SetDefaults,
    FetchAndActivate,
};

using RemoteConfigValue = std::variant<std::int64_t, double, bool, std::string>;
using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

// The readings of a value as each typed getter makes them; nullopt where the value does not serve:
// an integer from an integer, a double with no fraction below 2^63 in size, or a text of an integer
// and nothing else; a double from any number or the text of a finite one; a flag from a flag, the
// numbers 0 and 1, or (ignoring ASCII case) "true", "t", "yes", "y", "on", "1" and "false", "f", "no",
// "n", "off", "0", "".
std::optional<std::int64_t> RemoteConfigAsInt64(const RemoteConfigValue& value);
std::optional<double> RemoteConfigAsDouble(const RemoteConfigValue& value);
std::optional<bool> RemoteConfigAsBool(const RemoteConfigValue& value);

template <class T> struct RemoteValue
{
    T value{};
    ValueSource source = ValueSource::Static;
};

struct RemoteConfigTaskResult
{
    bool succeeded = false;
    // FetchAndActivate: whether the fetched values differ from the ones active before.
    bool activated = false;
    std::string error;
};

// A value that cannot be read as the type asked for; the message names the key and the value.
class RemoteConfigError : public Exception
{
public:
    explicit RemoteConfigError(const std::string& message) : Exception(message) {}
};

// Local stand-in for the remote-configuration service. The server is a JSON file holding one object
// whose members are the keys with typed values (number, boolean or text). Fetch-and-activate reads it
// and makes its values the active remote values, which are kept in "remote-config.json" in the data
// folder and are active again in the next run. Reads answer the remote value of a key, else its
// default, else the static value (0, false, empty text).
//
// The three operations are asynchronous: each answers through its continuation, which runs on the
// service's worker thread (not the main thread) during a later Tick(); the continuation may start the
// next operation. A failed fetch (missing or malformed server file, scripted failure) changes nothing.
// Getters may be called from any thread.
class RemoteConfigService
{
public:
    static constexpr const char* CACHE_FILE_NAME = "remote-config.json";
    static constexpr int FAIL_ALWAYS = OperationScripts::FAIL_ALWAYS;

    RemoteConfigService(std::filesystem::path dataFolder, std::filesystem::path serverFile);

    // The values of a server or cache file: one JSON object whose members are the keys, each holding a
    // number (whole numbers up to 2^63 - 1 stay whole), a boolean or a text. Throws RemoteConfigError
    // naming the file and, for a bad value, the key (malformed JSON, a number too large for a double, a
    // whole number too large, any other kind of value).
    static RemoteConfigValues ParseValuesFile(std::string_view text, const std::filesystem::path& file);
    // The text ParseValuesFile reads back as the same values.
    static std::string FormatValuesFile(const RemoteConfigValues& values);

    void CheckDependencies(std::function<void(DependencyStatus)> continuation);
    void SetDefaults(RemoteConfigValues defaults,
                     std::function<void(const RemoteConfigTaskResult&)> continuation);
    void FetchAndActivate(std::function<void(const RemoteConfigTaskResult&)> continuation);

    // Throw RemoteConfigError when the value held does not read as the type asked for: a fraction or a
    // non-numeric text as an integer, a non-numeric text as a double, a text other than true/false,
    // yes/no, on/off, t/f, y/n, 1/0 (any case) or a number other than 0 and 1 as a bool.
    RemoteValue<std::int64_t> GetInt64(std::string_view key) const;
    RemoteValue<double> GetDouble(std::string_view key) const;
    RemoteValue<bool> GetBool(std::string_view key) const;
    RemoteValue<std::string> GetString(std::string_view key) const;

    void Tick() { m_worker.Tick(); }
    std::thread::id workerThreadId() const { return m_worker.threadId(); }

    // Scripting (tests): extra frames before an operation answers, and how many of its next calls fail
    // (FAIL_ALWAYS: all, 0: none). A failed dependency check answers UnavailableOther.
    void SetDelay(RemoteConfigOperation operation, int frames);
    void SetFailures(RemoteConfigOperation operation, int count);

private:
    int DelayOf(RemoteConfigOperation operation) const;
    bool TakeFailure(RemoteConfigOperation operation);
    RemoteConfigTaskResult Fetch();
    const RemoteConfigValue* Find(std::string_view key, ValueSource& source) const;

    std::filesystem::path m_cacheFile;
    std::filesystem::path m_serverFile;
    mutable std::mutex m_mutex;
    RemoteConfigValues m_defaults;
    RemoteConfigValues m_remote;
    OperationScripts m_scripts{3};
    ServiceWorker m_worker;
};

} // namespace engine
