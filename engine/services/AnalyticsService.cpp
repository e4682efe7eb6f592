/*
 * Checks analytics events, turns each into one JSON line and keeps it both in memory and in a
 * file. The shorter LogEvent overloads forward to the one taking a parameter vector, which
 * validates and serialises before it takes the mutex. The lock then covers the list and the file
 * append together, so this object's lines reach the file in the order of its list.
 */
#include "engine/services/AnalyticsService.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

bool IsValidName(std::string_view name)
{
    // The empty test must come first, since front() needs at least one character. Size counts
    // bytes: 40 pass, 41 fail.
    if (name.empty() || name.size() > AnalyticsService::MAX_NAME_LENGTH) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void CheckName(std::string_view what, std::string_view name, std::string_view eventName)
{
    if (IsValidName(name)) return;
    std::string message = "analytics: invalid ";
    message.append(what).append(" name '").append(name).append("'");
    if (what != "event") message.append(" in event '").append(eventName).append("'");
    message.append(": use 1 to 40 letters, digits or underscores, starting with a letter");
    throw ArgumentException(message);
}

void Validate(const AnalyticsEvent& event)
{
    CheckName("event", event.name, event.name);
    for (std::size_t i = 0; i < event.parameters.size(); ++i) {
        const AnalyticsParameter& parameter = event.parameters[i];
        CheckName("parameter", parameter.name, event.name);
        // Compares with the earlier parameters only, so each pair is tested once. ToJsonLine
        // assigns by key, so a repeated name would overwrite the first value.
        for (std::size_t j = 0; j < i; ++j)
            if (event.parameters[j].name == parameter.name)
                throw ArgumentException("analytics: parameter '" + parameter.name +
                                        "' given twice in event '" + event.name + "'");
        // JSON has no NaN or infinity; the library would write null instead.
        if (const double* number = std::get_if<double>(&parameter.value); number && !std::isfinite(*number))
            throw ArgumentException("analytics: parameter '" + parameter.name + "' of event '" + event.name +
                                    "' is not a finite number");
    }
}

std::string ToJsonLine(const AnalyticsEvent& event)
{
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    // The visit keeps the stored type: an integer 5 is written as 5, a double 5 as 5.0.
    for (const AnalyticsParameter& parameter : event.parameters)
        std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["parameters"] = std::move(parameters);
    // Validate does not check the text of string values, so invalid UTF-8 can arrive here; the
    // replace handler substitutes it where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

AnalyticsService::AnalyticsService(std::filesystem::path dataFolder)
    : m_filePath(std::move(dataFolder) / FILE_NAME)
{
}

void AnalyticsService::LogEvent(std::string_view name)
{
    LogEvent(name, std::vector<AnalyticsParameter>{});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName, AnalyticsValue value)
{
    std::vector<AnalyticsParameter> parameters;
    parameters.push_back({std::string(parameterName), std::move(value)});
    LogEvent(name, std::move(parameters));
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters)
{
    AnalyticsEvent event{std::string(name), std::move(parameters)};
    Validate(event);
    // Must be built before the event is moved into the list.
    const std::string line = ToJsonLine(event);
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    try {
        Files::AppendLine(m_filePath, line);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("analytics: ") + error.what());
    }
}

std::vector<AnalyticsEvent> AnalyticsService::events() const
{
    // The copy is made under the lock, so callers can walk it while other threads log.
    std::lock_guard lock(m_mutex);
    return m_events;
}

} // namespace engine
