/*
 * Checks that LogEvent() keeps a valid event in memory and also appends it as one JSON line to
 * analytics.jsonl in the given folder. Names and parameters are checked first, so a bad event
 * throws ArgumentException and leaves both places untouched. Every test works in its own temporary
 * folder, so the file's full content can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ServiceTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

TEST(AnalyticsService, RecordsEventsAndAppendsThemAsJsonLines)
{
    testing::TempFolder data;
    AnalyticsService analytics(data.path());
    analytics.LogEvent("game_completed_loading");
    analytics.LogEvent("level_start", "level_name", "City");
    analytics.LogEvent("level_end", {{"level_name", "Port"}, {"success", 1}, {"time", 12.5}});

    const std::vector<AnalyticsEvent> events = analytics.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "game_completed_loading");
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[1].parameters[0].name, "level_name");
    EXPECT_EQ(std::get<std::string>(events[1].parameters[0].value), "City");
    ASSERT_EQ(events[2].parameters.size(), 3u);
    // A value keeps the type it was given: 1 is held as a 64-bit integer and 12.5 as a double.
    // Asking std::get for the wrong one would throw.
    EXPECT_EQ(std::get<std::int64_t>(events[2].parameters[1].value), 1);
    EXPECT_EQ(std::get<double>(events[2].parameters[2].value), 12.5);

    // Read while the service is still alive, so lines must reach the file without waiting for its
    // destructor. A missing file turns into "" and fails the comparison.
    EXPECT_EQ(
        Files::ReadAllText(data / "analytics.jsonl").value_or(""),
        "{\"event\":\"game_completed_loading\",\"parameters\":{}}\n"
        "{\"event\":\"level_start\",\"parameters\":{\"level_name\":\"City\"}}\n"
        "{\"event\":\"level_end\",\"parameters\":{\"level_name\":\"Port\",\"success\":1,\"time\":12.5}}\n");
}

TEST(AnalyticsService, BadEventsThrowNamingTheProblemAndAreNotRecorded)
{
    struct Case
    {
        const char* name;
        std::vector<AnalyticsParameter> parameters;
        const char* expected;
    };
    // One character over the limit; the 40 at the end of the test are still accepted. The cases
    // keep a pointer into this string, so it has to outlive them.
    const std::string tooLong(41, 'a');
    const Case cases[] = {
        {"", {}, "invalid event name ''"},
        {"1st_level", {}, "invalid event name '1st_level'"},
        {"level-start", {}, "invalid event name 'level-start'"},
        {tooLong.c_str(), {}, "invalid event name"},
        {"level_end", {{"", 1}}, "invalid parameter name '' in event 'level_end'"},
        {"level_end", {{"score", 1}, {"score", 2}}, "parameter 'score' given twice in event 'level_end'"},
        {"level_end",
         {{"time", std::nan("")}},
         "parameter 'time' of event 'level_end' is not a finite number"},
    };
    testing::TempFolder data;
    AnalyticsService analytics(data.path());
    for (const Case& c : cases) {
        // Caught by hand because the message matters too: it must contain the expected text.
        // ADD_FAILURE() reports a call that didn't throw and lets the remaining cases run.
        try {
            analytics.LogEvent(c.name, c.parameters);
            ADD_FAILURE() << "no error for event '" << c.name << "'";
        } catch (const ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(analytics.events().empty());
    // Not even an empty file may appear, so neither the constructor nor a rejected event creates
    // it.
    EXPECT_FALSE(Files::Exists(data / "analytics.jsonl"));

    analytics.LogEvent(std::string(40, 'a'));
    EXPECT_EQ(analytics.events().size(), 1u);
}

} // namespace
} // namespace engine
