/*
 * Serves typed configuration values from two maps, the activated remote values and the defaults,
 * both guarded by m_mutex. The three operations only queue a request on m_worker; during a later
 * Tick it checks for a scripted failure, does its work and calls its continuation. A fetch parses
 * the server file, puts the result into m_remote and writes it to the cache file, which the
 * constructor reads at the next start. Getters hold the mutex, look the key up through Find and
 * convert what they find.
 */
#include "engine/services/RemoteConfigService.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Indentation of the cache file, for people reading it.
constexpr int INDENT = 2;
// Room for the shortest text of any 64-bit integer or double.
constexpr std::size_t NUMBER_TEXT_CAPACITY = 32;

// Accepts the text only when from_chars consumes all of it, so "12" gives 12, while "12a", a
// leading space or a plus sign gives nullopt. A number out of range for T sets the error.
template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T number{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

std::optional<std::int64_t> RemoteConfigAsInt64(const RemoteConfigValue& value)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    // A double serves only when the cast loses nothing: 3.0 gives 3, while 3.5, NaN and infinity
    // give nullopt. The range check must come first, because casting an out-of-range double to an
    // integer is undefined.
    if (const auto* number = std::get_if<double>(&value)) {
        // 2^63 itself is out of range; every double below it with no fraction fits.
        if (std::isfinite(*number) && std::trunc(*number) == *number && *number >= -0x1p63 &&
            *number < 0x1p63)
            return static_cast<std::int64_t>(*number);
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&value)) return ParseNumber<std::int64_t>(*text);
    return std::nullopt;
}

std::optional<double> RemoteConfigAsDouble(const RemoteConfigValue& value)
{
    // Above 2^53 not every integer has a double of its own: 9007199254740993 comes back as
    // 9007199254740992.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::optional<double> number = ParseNumber<double>(*text);
        // from_chars also reads "inf" and "nan" as doubles, so a successful parse does not yet
        // prove a finite number.
        if (number && std::isfinite(*number)) return number;
    }
    return std::nullopt;
}

std::optional<bool> RemoteConfigAsBool(const RemoteConfigValue& value)
{
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        if (*integer == 0 || *integer == 1) return *integer == 1;
        return std::nullopt;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        if (*number == 0.0 || *number == 1.0) return *number == 1.0;
        return std::nullopt;
    }
    static constexpr std::array<std::string_view, 6> TRUE_TEXTS{"true", "t", "yes", "y", "on", "1"};
    static constexpr std::array<std::string_view, 7> FALSE_TEXTS{"false", "f", "no", "n", "off", "0", ""};
    // The three other alternatives have returned by now, so std::get cannot meet a wrong type. A
    // new alternative in RemoteConfigValue needs its own branch above this line.
    const std::string lower = Lower(std::get<std::string>(value));
    for (std::string_view text : TRUE_TEXTS)
        if (lower == text) return true;
    for (std::string_view text : FALSE_TEXTS)
        if (lower == text) return false;
    return std::nullopt;
}

namespace {

// Has a text for every alternative, so GetString needs no failure path. Numbers take the shortest
// form that reads back as the same value: the double 1.0 gives "1".
std::string AsString(const RemoteConfigValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    std::array<char, NUMBER_TEXT_CAPACITY> buffer{};
    std::to_chars_result result;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *integer);
    else
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
    return std::string(buffer.data(), result.ptr);
}

// Getters call this while holding m_mutex, so value may refer into the maps; unwinding releases
// the lock. A typical message ends: key 'lives' (Remote value) holds "abc", which is not a 64-bit
// integer.
[[noreturn]] void ThrowUnreadable(std::string_view key, ValueSource source, const RemoteConfigValue& value,
                                  std::string_view wanted)
{
    std::string text = AsString(value);
    if (std::holds_alternative<std::string>(value)) text = "\"" + text + "\"";
    throw RemoteConfigError("remote configuration: key '" + std::string(key) + "' (" + ToString(source) +
                            " value) holds " + text + ", which is not " + std::string(wanted));
}

} // namespace

// Reads both the server file and the cache, and is all or nothing: one unusable value throws and
// the values gathered so far are discarded.
RemoteConfigValues RemoteConfigService::ParseValuesFile(std::string_view text,
                                                        const std::filesystem::path& file)
{
    const std::string where = "remote configuration file '" + file.string() + "'";
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        // Parse errors, and numbers too large for a double (raised as out_of_range).
        throw RemoteConfigError(where + ": " + error.what());
    }
    if (!document.is_object())
        throw RemoteConfigError(where + ": expected an object of keys and values, found " +
                                std::string(document.type_name()));
    RemoteConfigValues values;
    for (const auto& [key, value] : document.items()) {
        // This test must precede is_number_integer, which is true for unsigned numbers too. The
        // parser stores 5 as unsigned and -5 as signed. Without the limit check, 2^63 would turn
        // negative in the cast.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                throw RemoteConfigError(where + ": key '" + key + "' holds a number too large for 64 bits");
            values.emplace(key, static_cast<std::int64_t>(number));
        } else if (value.is_number_integer()) {
            values.emplace(key, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            values.emplace(key, value.get<double>());
        } else if (value.is_boolean()) {
            values.emplace(key, value.get<bool>());
        } else if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            throw RemoteConfigError(where + ": key '" + key + "' holds " + std::string(value.type_name()) +
                                    "; expected a number, a boolean or a text");
        }
    }
    return values;
}

std::string RemoteConfigService::FormatValuesFile(const RemoteConfigValues& values)
{
    // Starting from an object makes an empty map come out as {}; a default-made Json is null,
    // which ParseValuesFile rejects.
    Json document = Json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        // Assigning the held alternative keeps its JSON type: the double 2.0 is written as 2.0 and
        // the integer 2 as 2, so each reads back as the same alternative.
        std::visit([&](const auto& v) { document[key] = v; }, entry.second);
    }
    return document.dump(INDENT);
}

const char* ToString(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* ToString(ValueSource source)
{
    switch (source) {
    case ValueSource::Static:
        return "Static";
    case ValueSource::Default:
        return "Default";
    case ValueSource::Remote:
        return "Remote";
    }
    return "Static";
}

RemoteConfigService::RemoteConfigService(std::filesystem::path dataFolder, std::filesystem::path serverFile)
    : m_cacheFile(std::move(dataFolder) / CACHE_FILE_NAME), m_serverFile(std::move(serverFile))
{
    // The values activated in an earlier run. A damaged cache is reported and left in place; the
    // service then starts without remote values until the next activation replaces the file.
    try {
        // Filling m_remote needs no lock here: the worker thread already runs, but no request has
        // been queued that could touch the map. Without cache text the map stays empty.
        if (std::optional<std::string> text = Files::ReadAllText(m_cacheFile))
            m_remote = ParseValuesFile(*text, m_cacheFile);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("remote configuration: cached values ignored: ") + error.what());
    }
}

// The delay is read at the call, but the scripted failure is taken when the request runs, so
// SetFailures still affects a request already queued.
void RemoteConfigService::CheckDependencies(std::function<void(DependencyStatus)> continuation)
{
    // The request captures this. m_worker is the last member, so it is destroyed first and joins
    // its thread while the members that requests use still exist.
    m_worker.Enqueue(DelayOf(RemoteConfigOperation::CheckDependencies),
                     [this, continuation = std::move(continuation)] {
                         const DependencyStatus status = TakeFailure(RemoteConfigOperation::CheckDependencies)
                                                             ? DependencyStatus::UnavailableOther
                                                             : DependencyStatus::Available;
                         if (continuation) continuation(status);
                     });
}

// Replaces the whole set without merging: a key absent from the new map loses its old default.
void RemoteConfigService::SetDefaults(RemoteConfigValues defaults,
                                      std::function<void(const RemoteConfigTaskResult&)> continuation)
{
    m_worker.Enqueue(
        DelayOf(RemoteConfigOperation::SetDefaults),
        [this, defaults = std::move(defaults), continuation = std::move(continuation)]() mutable {
            RemoteConfigTaskResult result;
            if (TakeFailure(RemoteConfigOperation::SetDefaults)) {
                result.error = "remote configuration: setting the defaults failed (scripted)";
            } else {
                // The lock ends with this block, before the continuation runs. A continuation may
                // call a getter, which locks the same non-recursive mutex and would deadlock if it
                // were still held.
                std::lock_guard lock(m_mutex);
                m_defaults = std::move(defaults);
                result.succeeded = true;
            }
            if (continuation) continuation(result);
        });
}

void RemoteConfigService::FetchAndActivate(std::function<void(const RemoteConfigTaskResult&)> continuation)
{
    m_worker.Enqueue(DelayOf(RemoteConfigOperation::FetchAndActivate),
                     [this, continuation = std::move(continuation)] {
                         const RemoteConfigTaskResult result = Fetch();
                         if (!result.succeeded) Debug::LogWarning(result.error);
                         if (continuation) continuation(result);
                     });
}

RemoteConfigTaskResult RemoteConfigService::Fetch()
{
    RemoteConfigTaskResult result;
    if (TakeFailure(RemoteConfigOperation::FetchAndActivate)) {
        result.error = "remote configuration: fetch failed: the server could not be reached (scripted)";
        return result;
    }
    // Reading and parsing fill a local map outside the mutex, so getters on other threads go on
    // reading the old values and a bad file leaves m_remote untouched.
    RemoteConfigValues fetched;
    try {
        std::optional<std::string> text = Files::ReadAllText(m_serverFile);
        if (!text)
            throw RemoteConfigError("remote configuration file '" + m_serverFile.string() + "' not found");
        fetched = ParseValuesFile(*text, m_serverFile);
    } catch (const std::exception& error) {
        result.error = std::string("remote configuration: fetch failed: ") + error.what();
        return result;
    }
    result.succeeded = true;
    {
        std::lock_guard lock(m_mutex);
        // Variants holding different alternatives are unequal, so a server value changed from 1 to
        // 1.0 counts as a change. The map is copied, not moved, because fetched is still written
        // to the cache below.
        result.activated = fetched != m_remote;
        if (result.activated) m_remote = fetched;
    }
    // The values are active even when they cannot be kept for the next run.
    if (result.activated) {
        try {
            Files::WriteAllText(m_cacheFile, FormatValuesFile(fetched));
        } catch (const std::exception& error) {
            Debug::LogError(std::string("remote configuration: activated values not kept: ") + error.what());
        }
    }
    return result;
}

// Callers must hold m_mutex for as long as they use the returned pointer, since SetDefaults and
// Fetch replace the maps. A remote value wins even when it does not convert to the wanted type;
// the getter then throws and does not fall back to the default.
const RemoteConfigValue* RemoteConfigService::Find(std::string_view key, ValueSource& source) const
{
    if (auto found = m_remote.find(key); found != m_remote.end()) {
        source = ValueSource::Remote;
        return &found->second;
    }
    if (auto found = m_defaults.find(key); found != m_defaults.end()) {
        source = ValueSource::Default;
        return &found->second;
    }
    source = ValueSource::Static;
    return nullptr;
}

// With a default of 3 and a remote text "5", this returns 5 with source Remote. A key in neither
// map returns 0 with source Static and does not throw.
RemoteValue<std::int64_t> RemoteConfigService::GetInt64(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    RemoteValue<std::int64_t> result;
    if (const RemoteConfigValue* value = Find(key, result.source)) {
        std::optional<std::int64_t> number = RemoteConfigAsInt64(*value);
        if (!number) ThrowUnreadable(key, result.source, *value, "a 64-bit integer");
        result.value = *number;
    }
    return result;
}

RemoteValue<double> RemoteConfigService::GetDouble(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    RemoteValue<double> result;
    if (const RemoteConfigValue* value = Find(key, result.source)) {
        std::optional<double> number = RemoteConfigAsDouble(*value);
        if (!number) ThrowUnreadable(key, result.source, *value, "a number");
        result.value = *number;
    }
    return result;
}

RemoteValue<bool> RemoteConfigService::GetBool(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    RemoteValue<bool> result;
    if (const RemoteConfigValue* value = Find(key, result.source)) {
        std::optional<bool> flag = RemoteConfigAsBool(*value);
        if (!flag) ThrowUnreadable(key, result.source, *value, "a boolean");
        result.value = *flag;
    }
    return result;
}

// Converts rather than refuses: a boolean gives "true" or "false", and the double 2.5 gives "2.5".
RemoteValue<std::string> RemoteConfigService::GetString(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    RemoteValue<std::string> result;
    if (const RemoteConfigValue* value = Find(key, result.source)) result.value = AsString(*value);
    return result;
}

void RemoteConfigService::SetDelay(RemoteConfigOperation operation, int frames)
{
    // Enumerators serve as indexes into m_scripts, which is built with 3 entries. A fourth
    // operation needs a larger count there, or the at() lookup throws std::out_of_range.
    m_scripts.SetDelay(static_cast<std::size_t>(operation), frames);
}

void RemoteConfigService::SetFailures(RemoteConfigOperation operation, int count)
{
    m_scripts.SetFailures(static_cast<std::size_t>(operation), count);
}

int RemoteConfigService::DelayOf(RemoteConfigOperation operation) const
{
    return m_scripts.DelayOf(static_cast<std::size_t>(operation));
}

// A call may use up one scripted failure, so a request must ask once and keep the answer.
bool RemoteConfigService::TakeFailure(RemoteConfigOperation operation)
{
    return m_scripts.TakeFailure(static_cast<std::size_t>(operation));
}

} // namespace engine
