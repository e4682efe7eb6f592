#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter
{
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent
{
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// Local stand-in for the analytics service. Every event is recorded in memory (for tests) and appended
// to "analytics.jsonl" in the data folder as one JSON object a line, parameters in the order given:
// {"event":"level_end","parameters":{"level":"City","success":1}}. Callable from any thread.
// Event and parameter names are 1 to 40 letters, digits and underscores, starting with a letter; a
// bad name, a repeated parameter name or a non-finite number throws ArgumentException naming it, and
// the event is not recorded. A line that cannot be written stays recorded; the failure is logged.
class AnalyticsService
{
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::size_t MAX_NAME_LENGTH = 40;

    explicit AnalyticsService(std::filesystem::path dataFolder);

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameterName, AnalyticsValue value);
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);

    std::vector<AnalyticsEvent> events() const;
    const std::filesystem::path& filePath() const { return m_filePath; }

private:
    std::filesystem::path m_filePath;
    mutable std::mutex m_mutex;
    std::vector<AnalyticsEvent> m_events;
};

} // namespace engine
