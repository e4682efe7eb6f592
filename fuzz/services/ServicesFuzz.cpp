// Feeds each input to every reader of the files the service stand-ins keep on disk: the sign-in memory,
// the profiles, a player's achievements, a leaderboard, a cloud saved game and a remote-configuration
// values file (server or cache). Their documented errors (DamagedFileError, RemoteConfigError) are
// normal. A text a reader accepts must also survive the service's own writing: what the service would
// write back reads back to the same text. Anything else escaping (a crash, a sanitizer report, another
// exception type, a failed round trip) is a finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/GamesServiceFiles.h"
#include "engine/services/RemoteConfigService.h"

namespace {

using engine::GamesServiceFiles;

// A reader and the service's writer disagree.
class RoundTripFinding : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

const std::filesystem::path FILE_NAME = "fuzzed.json";

// The ids of the seed files' achievements.
const engine::GamesServiceCatalog CATALOG{
    {{"zombie_hunter", 0, false}, {"city_explorer", 5, false}, {"the_fury", 0, true}},
    {{"leaderboard_city"}},
};

// Reads text with parse; when it is accepted, what format writes of it must read back as the same text.
template <class Parse, class Format>
void CheckReader(const char* reader, std::string_view text, Parse parse, Format format)
{
    std::string written;
    try {
        written = format(parse(text));
    } catch (const engine::DamagedFileError&) {
        return;
    }
    if (format(parse(written)) != written)
        throw RoundTripFinding(std::string(reader) + ": what the service writes does not read back the same");
}

void CheckRemoteValues(std::string_view text)
{
    engine::RemoteConfigValues values;
    try {
        values = engine::RemoteConfigService::ParseValuesFile(text, FILE_NAME);
    } catch (const engine::RemoteConfigError&) {
        return;
    }
    const std::string written = engine::RemoteConfigService::FormatValuesFile(values);
    if (engine::RemoteConfigService::ParseValuesFile(written, FILE_NAME) != values)
        throw RoundTripFinding("remote configuration values: the written file reads back other values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckReader(
        "sign-in memory", text,
        [](std::string_view t) { return GamesServiceFiles::ParseDeviceState(t, FILE_NAME); },
        [](const engine::DeviceSignInState& state) { return GamesServiceFiles::FormatDeviceState(state); });
    CheckReader(
        "profiles", text, [](std::string_view t) { return GamesServiceFiles::ParseProfiles(t, FILE_NAME); },
        [](const auto& profiles) { return GamesServiceFiles::FormatProfiles(profiles); });
    CheckReader(
        "achievements", text,
        [](std::string_view t) { return GamesServiceFiles::ParseAchievements(CATALOG, t, FILE_NAME); },
        [](const auto& achievements) { return GamesServiceFiles::FormatAchievements(achievements); });
    CheckReader(
        "leaderboard", text, [](std::string_view t) { return GamesServiceFiles::ParseScores(t, FILE_NAME); },
        [](const auto& scores) { return GamesServiceFiles::FormatScores(scores); });
    CheckReader(
        "saved game", text,
        [](std::string_view t) { return GamesServiceFiles::ParseSavedGame(t, FILE_NAME); },
        [](const engine::StoredSavedGame& game) { return GamesServiceFiles::FormatSavedGame(game); });
    CheckRemoteValues(text);
    return 0;
}
