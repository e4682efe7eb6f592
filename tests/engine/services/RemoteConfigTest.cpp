/*
 * Exercises the remote configuration service against a JSON file that plays the server and a data
 * folder that keeps the activated values between runs. Requests are queued and take effect during
 * Tick, so a test queues work, ticks, and only then looks at results or values. A read falls
 * through three levels: activated values first, then defaults, then a static zero value. A file
 * that cannot be used is rejected whole, leaving the values that were already active.
 * Continuations run on the service's worker thread, yet they write to plain locals, which relies
 * on Tick returning after they have finished.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServiceTestSupport.h"
#include "engine/core/LogCapture.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

class RemoteConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { Debug::SetConsoleEnabled(false); }
    void TearDown() override { Debug::SetConsoleEnabled(true); }

    // Replaces the whole server file. A service that already exists sees the new content at its
    // next fetch, which is how tests change the answer between two fetches.
    void WriteServer(std::string_view json) { Files::WriteAllText(m_server, json); }

    // Runs one fetch-and-activate to its end and returns what its continuation got.
    RemoteConfigTaskResult FetchNow(RemoteConfigService& service)
    {
        // The continuation writes to these locals by reference, so it has to run before this
        // method returns. Do not use this helper while a delay is set for FetchAndActivate,
        // because one Tick would not reach the request.
        RemoteConfigTaskResult result;
        int calls = 0;
        service.FetchAndActivate([&](const RemoteConfigTaskResult& r) {
            result = r;
            ++calls;
        });
        service.Tick();
        // Checked for failed fetches too: the continuation must be called exactly once whatever
        // the outcome.
        EXPECT_EQ(calls, 1);
        return result;
    }

    testing::TempFolder m_data;
    testing::TempFolder m_cloud;
    // Must stay below m_cloud, since members are initialised in declaration order and this one
    // reads m_cloud. Only the path is built here, so a test that never calls WriteServer runs
    // without a server file.
    std::filesystem::path m_server = m_cloud / "server.json";
    LogCapture m_log;
};

TEST_F(RemoteConfigTest, WithoutAFetchReadsDefaultsElseStaticValues)
{
    RemoteConfigService service(m_data.path(), m_server);
    service.SetDefaults({{"weapon_ak47_price", 1500}, {"level_difficulty_hard_health", 1.5}}, nullptr);
    // SetDefaults has only been queued at this point, so the key is still unknown. The Tick below
    // applies it and the source turns from Static to Default.
    EXPECT_EQ(service.GetInt64("weapon_ak47_price").source, ValueSource::Static);
    service.Tick();

    const RemoteValue<std::int64_t> price = service.GetInt64("weapon_ak47_price");
    EXPECT_EQ(price.value, 1500);
    EXPECT_EQ(price.source, ValueSource::Default);
    EXPECT_EQ(service.GetDouble("level_difficulty_hard_health").value, 1.5);

    // A key found nowhere is not an error: it reads as the zero value of the requested type. Only
    // a key that exists with an unsuitable value makes a typed read throw.
    EXPECT_EQ(service.GetInt64("missing").value, 0);
    EXPECT_EQ(service.GetInt64("missing").source, ValueSource::Static);
    EXPECT_EQ(service.GetDouble("missing").value, 0.0);
    EXPECT_FALSE(service.GetBool("missing").value);
    EXPECT_EQ(service.GetString("missing").value, "");
}

// Each continuation queues the next request from the worker thread, and a request queued during a
// Tick waits for the following one. The chain therefore needs three ticks.
TEST_F(RemoteConfigTest, StartUpChainRunsEachStepOnTheWorkerAndFetchedValuesWin)
{
    WriteServer(R"({"weapon_ak47_price": 1800, "new_flag": true})");
    RemoteConfigService service(m_data.path(), m_server);
    std::vector<std::string> steps;
    std::vector<std::thread::id> threads;
    service.CheckDependencies([&](DependencyStatus status) {
        steps.push_back(ToString(status));
        threads.push_back(std::this_thread::get_id());
        service.SetDefaults({{"weapon_ak47_price", 1500}, {"weapon_uzi_price", 900}},
                            [&](const RemoteConfigTaskResult& defaults) {
                                steps.push_back(defaults.succeeded ? "defaults" : "defaults failed");
                                threads.push_back(std::this_thread::get_id());
                                service.FetchAndActivate([&](const RemoteConfigTaskResult& fetch) {
                                    steps.push_back(fetch.activated ? "activated" : "not activated");
                                    threads.push_back(std::this_thread::get_id());
                                });
                            });
    });
    // Frame 1 adds "Available", frame 2 "defaults" and frame 3 "activated", so the number of steps
    // equals the frame number after each Tick.
    for (int frame = 1; frame <= 3; ++frame) {
        service.Tick();
        EXPECT_EQ(steps.size(), static_cast<std::size_t>(frame)) << "one step per frame";
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"Available", "defaults", "activated"}));
    for (std::thread::id id : threads)
        EXPECT_EQ(id, service.workerThreadId());
    EXPECT_NE(service.workerThreadId(), std::this_thread::get_id());

    // The server's 1800 hides the default of 1500. The uzi price is absent from the server file
    // and still reads as Default, so activation adds a layer above the defaults and does not clear
    // them.
    EXPECT_EQ(service.GetInt64("weapon_ak47_price").value, 1800);
    EXPECT_EQ(service.GetInt64("weapon_ak47_price").source, ValueSource::Remote);
    EXPECT_EQ(service.GetInt64("weapon_uzi_price").source, ValueSource::Default);
    EXPECT_TRUE(service.GetBool("new_flag").value);
}

TEST_F(RemoteConfigTest, FailedFetchesChangeNothingAndSayWhy)
{
    struct Case
    {
        const char* server; // nullptr: no server file
        // Makes the service itself fail the fetch. That case has a valid server file with 2000, so
        // reading 1700 afterwards shows the answer was not taken.
        bool scriptedFailure;
        const char* expected;
    };
    // The third text lacks its closing brace and fails as JSON. The fourth is valid JSON of the
    // wrong shape, and the last two are objects whose single value is of a kind that is not
    // supported.
    const Case cases[] = {
        {nullptr, false, "not found"},
        {R"({"weapon_ak47_price": 2000})", true, "could not be reached"},
        {R"({"weapon_ak47_price": 2000)", false, "server.json"},
        {R"([1, 2])", false, "expected an object of keys and values, found array"},
        {R"({"weapon_ak47_price": [2000]})", false, "key 'weapon_ak47_price' holds array"},
        {R"({"weapon_ak47_price": null})", false, "key 'weapon_ak47_price' holds null"},
    };
    for (const Case& c : cases) {
        // A new data folder for each case keeps values activated by the previous case out of this
        // one, so the 1700 comes from this case's own first fetch.
        testing::TempFolder data;
        Files::Delete(m_server);
        WriteServer(R"({"weapon_ak47_price": 1700})");
        RemoteConfigService service(data.path(), m_server);
        ASSERT_TRUE(FetchNow(service).succeeded);

        if (c.server)
            WriteServer(c.server);
        else
            Files::Delete(m_server);
        // Set after the successful first fetch, because that fetch would otherwise use up the
        // single scripted failure.
        if (c.scriptedFailure) service.SetFailures(RemoteConfigOperation::FetchAndActivate, 1);
        const RemoteConfigTaskResult result = FetchNow(service);
        EXPECT_FALSE(result.succeeded);
        EXPECT_FALSE(result.activated);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_EQ(service.GetInt64("weapon_ak47_price").value, 1700) << c.expected;
        EXPECT_EQ(service.GetInt64("weapon_ak47_price").source, ValueSource::Remote);
    }
}

TEST_F(RemoteConfigTest, ScriptedDelaysAndFailuresOfTheOtherSteps)
{
    RemoteConfigService service(m_data.path(), m_server);
    service.SetFailures(RemoteConfigOperation::CheckDependencies, 1);
    service.SetFailures(RemoteConfigOperation::SetDefaults, RemoteConfigService::FAIL_ALWAYS);
    // A delay of 2 lets two ticks pass, so both checks queued below run on the third. Delays
    // belong to one operation: SetDefaults further down runs on its first tick.
    service.SetDelay(RemoteConfigOperation::CheckDependencies, 2);

    std::vector<DependencyStatus> statuses;
    service.CheckDependencies([&](DependencyStatus status) { statuses.push_back(status); });
    service.CheckDependencies([&](DependencyStatus status) { statuses.push_back(status); });
    service.Tick();
    service.Tick();
    EXPECT_TRUE(statuses.empty());
    service.Tick();
    // The requests run in the order they were queued, so the first takes the one scripted failure
    // and the second finds none left.
    EXPECT_EQ(statuses, (std::vector<DependencyStatus>{DependencyStatus::UnavailableOther,
                                                       DependencyStatus::Available}));

    RemoteConfigTaskResult defaults;
    service.SetDefaults({{"weapon_uzi_price", 900}}, [&](const RemoteConfigTaskResult& r) { defaults = r; });
    service.Tick();
    EXPECT_FALSE(defaults.succeeded);
    EXPECT_FALSE(defaults.error.empty());
    // The failed request stored nothing, so the key falls through to the static value.
    EXPECT_EQ(service.GetInt64("weapon_uzi_price").source, ValueSource::Static);
}

TEST_F(RemoteConfigTest, ActivatedValuesAreActiveInTheNextRunAndRefetchingTheSameActivatesNothing)
{
    WriteServer(R"({"score_headshot_points": 25})");
    {
        RemoteConfigService service(m_data.path(), m_server);
        EXPECT_TRUE(FetchNow(service).activated);
        // The server file has not changed, so the fetch succeeds while activated stays false. That
        // flag reports a change of the active values, not the success of the request.
        const RemoteConfigTaskResult again = FetchNow(service);
        EXPECT_TRUE(again.succeeded);
        EXPECT_FALSE(again.activated);
    }
    // The first service is destroyed by the closing brace before this one opens the same folder.
    // No fetch or Tick follows, so the 25 can only come from the values kept in m_data.
    RemoteConfigService nextRun(m_data.path(), m_server);
    EXPECT_EQ(nextRun.GetInt64("score_headshot_points").value, 25);
    EXPECT_EQ(nextRun.GetInt64("score_headshot_points").source, ValueSource::Remote);
}

TEST_F(RemoteConfigTest, DamagedCacheIsReportedLeftInPlaceAndIgnored)
{
    Files::WriteAllText(m_data / "remote-config.json", "{broken");
    RemoteConfigService service(m_data.path(), m_server);
    EXPECT_EQ(service.GetInt64("anything").source, ValueSource::Static);
    ASSERT_EQ(m_log.Count(LogType::Error), 1u);
    EXPECT_NE(m_log.messages(LogType::Error)[0].find("remote-config.json"), std::string::npos);
    // The damaged text must survive unchanged. If the file had been deleted, value_or would supply
    // a different text and the comparison would fail.
    EXPECT_EQ(Files::ReadAllText(m_data / "remote-config.json").value_or(""), "{broken");
}

TEST_F(RemoteConfigTest, TypedReadsOfEachKindOfValue)
{
    struct Case
    {
        const char* json;
        // An empty optional means that the typed read must throw. asString is a plain pointer
        // because every kind of value listed can be read as text.
        std::optional<std::int64_t> asInt;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
        const char* asString;
    };
    // A number reads as a bool only when it is 1 or 0, so 42 throws. 3.0 is whole and reads as the
    // integer 3, while 1.5 throws. Text is converted only if all of it fits, so "12abc" is not a
    // number. INT64_MAX has no exact double, and both sides of that comparison round to the same
    // one.
    const Case cases[] = {
        {"42", 42, 42.0, std::nullopt, "42"},
        {"-7", -7, -7.0, std::nullopt, "-7"},
        {"1", 1, 1.0, true, "1"},
        {"0", 0, 0.0, false, "0"},
        {"1.5", std::nullopt, 1.5, std::nullopt, "1.5"},
        {"3.0", 3, 3.0, std::nullopt, "3"},
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0, std::nullopt, "9223372036854775807"},
        {"true", std::nullopt, std::nullopt, true, "true"},
        {"false", std::nullopt, std::nullopt, false, "false"},
        {"\"250\"", 250, 250.0, std::nullopt, "250"},
        {"\"0.25\"", std::nullopt, 0.25, std::nullopt, "0.25"},
        {"\"12abc\"", std::nullopt, std::nullopt, std::nullopt, "12abc"},
        {"\"YES\"", std::nullopt, std::nullopt, true, "YES"},
        {"\"off\"", std::nullopt, std::nullopt, false, "off"},
        {"\"\"", std::nullopt, std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        // The case text is pasted in as raw JSON, so 42 stays a number while "\"250\"" becomes a
        // string.
        WriteServer(std::string("{\"key\": ") + c.json + "}");
        testing::TempFolder data;
        RemoteConfigService service(data.path(), m_server);
        ASSERT_TRUE(FetchNow(service).succeeded) << c.json;
        SCOPED_TRACE(c.json);
        if (c.asInt)
            EXPECT_EQ(service.GetInt64("key").value, *c.asInt);
        else
            EXPECT_THROW(service.GetInt64("key"), RemoteConfigError);
        if (c.asDouble)
            EXPECT_EQ(service.GetDouble("key").value, *c.asDouble);
        else
            EXPECT_THROW(service.GetDouble("key"), RemoteConfigError);
        if (c.asBool)
            EXPECT_EQ(service.GetBool("key").value, *c.asBool);
        else
            EXPECT_THROW(service.GetBool("key"), RemoteConfigError);
        EXPECT_EQ(service.GetString("key").value, c.asString);
    }
}

TEST_F(RemoteConfigTest, UnreadableValueErrorNamesKeySourceAndValue)
{
    RemoteConfigService service(m_data.path(), m_server);
    service.SetDefaults({{"weapon_m4_price", "cheap"}}, nullptr);
    // The default is accepted although it is no number. Its type is judged only when a typed read
    // asks for it.
    service.Tick();
    try {
        service.GetInt64("weapon_m4_price");
        FAIL() << "no error";
    } catch (const RemoteConfigError& error) {
        EXPECT_STREQ(error.what(),
                     "remote configuration: key 'weapon_m4_price' (Default value) holds \"cheap\", "
                     "which is not a 64-bit integer");
    }
}

TEST_F(RemoteConfigTest, NumbersTooLargeForTheirTypeAreErrorsNamingTheFileAndChangeNothing)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // 1e999 is beyond the range of a double. 9223372036854775808 is one more than INT64_MAX and is
    // refused, not rounded to a double.
    const Case cases[] = {
        {R"({"weapon_ak47_price": 1e999})", "number overflow"},
        {R"({"weapon_ak47_price": -1e999})", "number overflow"},
        {R"({"weapon_ak47_price": 9223372036854775808})", "key 'weapon_ak47_price' holds a number too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // As the server's answer: the fetch fails and the active values stay.
        testing::TempFolder data;
        WriteServer(R"({"weapon_ak47_price": 1700})");
        RemoteConfigService service(data.path(), m_server);
        ASSERT_TRUE(FetchNow(service).succeeded);
        WriteServer(c.json);
        const RemoteConfigTaskResult result = FetchNow(service);
        EXPECT_FALSE(result.succeeded);
        EXPECT_NE(result.error.find("server.json"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
        EXPECT_EQ(service.GetInt64("weapon_ak47_price").value, 1700);

        // As the values activated in an earlier run: reported naming the cache, left in place, ignored.
        testing::TempFolder nextRun;
        Files::WriteAllText(nextRun / "remote-config.json", c.json);
        // Drops messages from earlier cases and from the fetches above, so that the count of one
        // below belongs to the restarted service alone.
        m_log.Clear();
        RemoteConfigService restarted(nextRun.path(), m_server);
        EXPECT_EQ(restarted.GetInt64("weapon_ak47_price").source, ValueSource::Static);
        ASSERT_EQ(m_log.Count(LogType::Error), 1u);
        EXPECT_NE(m_log.messages(LogType::Error)[0].find("remote-config.json"), std::string::npos)
            << m_log.messages(LogType::Error)[0];
        EXPECT_EQ(Files::ReadAllText(nextRun / "remote-config.json").value_or(""), c.json);
    }
}

TEST_F(RemoteConfigTest, ValuesFilesReadBackAsTheValuesWritten)
{
    // Values at the edges of what the text form must carry: both integer limits, a fraction with
    // no exact binary form, the largest finite double, and text that needs escaping. The whole
    // double is here because a bare 3 in the file could be taken for an integer.
    const RemoteConfigValues values{{"int", std::int64_t{INT64_MIN}},
                                    {"big", std::int64_t{INT64_MAX}},
                                    {"fraction", 0.1},
                                    {"huge", 1.7976931348623157e308},
                                    {"whole double", 3.0},
                                    {"flag", true},
                                    {"text", std::string("caf\xc3\xa9 \"quoted\"\n")}};
    const std::string text = RemoteConfigService::FormatValuesFile(values);
    EXPECT_EQ(RemoteConfigService::ParseValuesFile(text, "values.json"), values);
}

} // namespace
} // namespace engine
