/*
 * Turns the service's stored data into JSON text and back; reading and writing the files
 * themselves is left to the caller. Each Parse method goes through ParseObject and then fetches
 * members with At, Member or Whole, which report a wrong shape, type or range as a
 * DamagedFileError naming the file. The file path serves only for that message. The Format methods
 * write the same member names the Parse methods look for, so the two sides have to be changed
 * together. Text must pass IsStorableText before it is formatted, because the JSON library refuses
 * to write invalid UTF-8.
 */
#include "engine/services/GamesServiceFiles.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

// Indentation of the files written, for people reading them.
constexpr int INDENT = 2;

// Turns the library's exceptions into DamagedFileError, so callers have one error type to handle.
// Empty text is a parse error, and valid JSON such as [1, 2] is refused because its top level is
// not an object.
Json ParseObject(std::string_view text, const std::filesystem::path& file)
{
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        // Parse errors, and numbers too large for a double (raised as out_of_range).
        throw DamagedFileError(file, error.what());
    }
    if (!document.is_object()) throw DamagedFileError(file, "expected an object");
    return document;
}

// Returns a reference into object, so the document has to outlive the result. The type is checked
// first so that a list entry such as 3, where an object belongs, gets a message of its own; the
// name in it is the member that was looked for.
const Json& At(const Json& object, const char* name, const std::filesystem::path& file)
{
    if (!object.is_object())
        throw DamagedFileError(file, std::string("'") + name + "' is not inside an object");
    const auto found = object.find(name);
    if (found == object.end()) throw DamagedFileError(file, std::string("missing member '") + name + "'");
    return *found;
}

template <class T> T Member(const Json& object, const char* name, const std::filesystem::path& file)
{
    const Json& value = At(object, name, file);
    try {
        // get throws when a string or bool is asked of another type, but converts silently between
        // number types (2.7 becomes 2 as an int). Whole numbers therefore go through Whole
        // instead.
        return value.get<T>();
    } catch (const Json::exception&) {
        throw DamagedFileError(file, std::string("bad member '") + name + "': " + value.dump());
    }
}

// A whole number from min to max. Fractions, numbers of any other range and other types are damage.
template <class T>
T Whole(const Json& object, const char* name, const std::filesystem::path& file, T min, T max)
{
    const Json& value = At(object, name, file);
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and reading one above the int64 maximum as int64 would change it. The parser stores
    // non-negative whole numbers as unsigned, so the second branch serves the negative ones; 1.0
    // is a float and reaches the throw.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // The cmp functions compare by value across signedness, where a plain comparison could
        // convert a negative min into a huge unsigned number. With T int and limits 0 to
        // 2147483647, 3000000000 is refused here, before the cast could alter it.
        if (std::cmp_greater_equal(number, min) && std::cmp_less_equal(number, max))
            return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::cmp_greater_equal(number, min) && std::cmp_less_equal(number, max))
            return static_cast<T>(number);
    }
    throw DamagedFileError(file, std::string("member '") + name + "' holds " + value.dump() +
                                     ", not a whole number from " + std::to_string(min) + " to " +
                                     std::to_string(max));
}

template <class T> T Whole(const Json& object, const char* name, const std::filesystem::path& file)
{
    return Whole<T>(object, name, file, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

std::string Dump(const Json& document)
{
    // Throws the library's own exception, not DamagedFileError, when a string in the document is
    // not valid UTF-8.
    return document.dump(INDENT);
}

std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        // High half first: 0xA7 gives "a7".
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0x0F]);
    }
    return text;
}

std::vector<std::uint8_t> FromHex(const std::string& text, const std::filesystem::path& file)
{
    // Takes only the digits ToHex writes, so upper-case A to F counts as damage.
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw DamagedFileError(file, "member 'data' is not lower-case hex");
    };
    // Has to come before the halving below, which would silently drop a last lone digit.
    if (text.size() % 2 != 0) throw DamagedFileError(file, "member 'data' has an odd number of hex digits");
    std::vector<std::uint8_t> bytes(text.size() / 2);
    // For "a7" the digits are 10 and 7, and 10 << 4 | 7 is 167, or 0xA7.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    return bytes;
}

AchievementState ParseState(const std::string& text, const std::filesystem::path& file)
{
    // Compares with ToString, the same function FormatAchievements writes with, so the spellings
    // cannot drift apart. A new state has to be added to this list or files holding it are
    // refused.
    for (AchievementState state :
         {AchievementState::Hidden, AchievementState::Revealed, AchievementState::Unlocked})
        if (text == ToString(state)) return state;
    throw DamagedFileError(file, "unknown achievement state '" + text + "'");
}

// Length of the UTF-8 sequence a lead byte starts and the smallest value it may encode (0: not a lead).
struct LeadByte
{
    int length;
    // Catches overlong forms: C0 AF would decode to 0x2F, which is below the two-byte minimum
    // 0x80.
    std::uint32_t minimum;
};

LeadByte Lead(unsigned char byte)
{
    if (byte < 0x80) return {1, 0};
    if ((byte & 0xE0) == 0xC0) return {2, 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, 0x10000};
    // Reached by the continuation bytes 0x80 to 0xBF and by 0xF8 and above.
    return {0, 0};
}

constexpr std::uint32_t MAX_CODE_POINT = 0x10FFFF;
// Surrogates are halves of UTF-16 pairs and are not characters of their own, so UTF-8 may not
// encode them.
constexpr std::uint32_t FIRST_SURROGATE = 0xD800;
constexpr std::uint32_t LAST_SURROGATE = 0xDFFF;

} // namespace

DamagedFileError::DamagedFileError(const std::filesystem::path& file, const std::string& problem)
    : std::runtime_error("damaged file '" + file.string() + "': " + problem)
{
}

// Picks the copy that wins a conflict. Using >= lets a later copy win a tie: played times 5, 9, 9
// give index 2. With no copies it returns 0, which is not a valid index, so copies must not be
// empty; ParseSavedGame ensures that for games read from a file.
std::size_t StoredSavedGame::Winner() const
{
    std::size_t winner = 0;
    for (std::size_t i = 1; i < copies.size(); ++i)
        if (copies[i].playedTimeMs >= copies[winner].playedTimeMs) winner = i;
    return winner;
}

bool GamesServiceFiles::IsStorableText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const LeadByte lead = Lead(static_cast<unsigned char>(text[i]));
        // The length test keeps the loop below from reading past the end when the text stops in
        // the middle of a sequence.
        if (lead.length == 0 || i + static_cast<std::size_t>(lead.length) > text.size()) return false;
        // The shifted mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. A single byte needs all seven bits, which the shift would cut to six. For C3
        // A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9.
        std::uint32_t value = lead.length == 1 ? static_cast<unsigned char>(text[i])
                                               : static_cast<unsigned char>(text[i]) & (0x7F >> lead.length);
        for (int k = 1; k < lead.length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3F);
        }
        if (value < lead.minimum || value > MAX_CODE_POINT ||
            (value >= FIRST_SURROGATE && value <= LAST_SURROGATE))
            return false;
        i += static_cast<std::size_t>(lead.length);
    }
    return true;
}

DeviceSignInState GamesServiceFiles::ParseDeviceState(std::string_view text,
                                                      const std::filesystem::path& file)
{
    const Json document = ParseObject(text, file);
    // Both members are required; a file with only one of them is damaged and gets no default.
    return {Member<bool>(document, "signedIn", file), Member<bool>(document, "promptDeclined", file)};
}

std::string GamesServiceFiles::FormatDeviceState(const DeviceSignInState& state)
{
    // The library reads a braced list as an object when each element is a pair that starts with a
    // string, as here.
    return Dump({{"signedIn", state.signedIn}, {"promptDeclined", state.promptDeclined}});
}

std::map<std::string, std::string> GamesServiceFiles::ParseProfiles(std::string_view text,
                                                                    const std::filesystem::path& file)
{
    const Json document = ParseObject(text, file);
    std::map<std::string, std::string> profiles;
    for (const auto& [id, name] : document.items()) {
        // One name that is not a string fails the whole file, so no partial set of profiles is
        // returned.
        if (!name.is_string()) throw DamagedFileError(file, "bad profile '" + id + "': " + name.dump());
        profiles[id] = name.get<std::string>();
    }
    return profiles;
}

std::string GamesServiceFiles::FormatProfiles(const std::map<std::string, std::string>& profiles)
{
    return Dump(Json(profiles));
}

std::vector<Achievement> GamesServiceFiles::InitialAchievements(const GamesServiceCatalog& catalog)
{
    std::vector<Achievement> achievements;
    achievements.reserve(catalog.achievements.size());
    for (const AchievementDefinition& definition : catalog.achievements) {
        Achievement achievement;
        achievement.id = definition.id;
        achievement.state =
            definition.initiallyHidden ? AchievementState::Hidden : AchievementState::Revealed;
        achievement.isIncremental = definition.totalSteps > 0;
        achievement.totalSteps = definition.totalSteps;
        achievements.push_back(std::move(achievement));
    }
    return achievements;
}

std::vector<Achievement> GamesServiceFiles::ParseAchievements(const GamesServiceCatalog& catalog,
                                                              std::string_view text,
                                                              const std::filesystem::path& file)
{
    const Json document = ParseObject(text, file);
    // Starts from the catalog, so an achievement without an entry in the file keeps its initial
    // state, and entries for ids the catalog lacks are ignored.
    std::vector<Achievement> achievements = InitialAchievements(catalog);
    for (Achievement& achievement : achievements) {
        const auto entry = document.find(achievement.id);
        if (entry == document.end()) continue;
        achievement.state = ParseState(Member<std::string>(*entry, "state", file), file);
        // The upper limit is that of int, not totalSteps, so a file stays readable after the
        // catalog lowers an achievement's step count.
        achievement.currentSteps = Whole<int>(*entry, "steps", file, 0, std::numeric_limits<int>::max());
    }
    return achievements;
}

// Selects in rounds: each takes the smallest id greater than the previous one, so ids b, a, c come
// out as a, b, c without sorting a copy. The time grows with the square of the count. Ids are
// written without escaping, which relies on IsValidName allowing neither quotes nor backslashes.
// The layout has to follow any change to INDENT or to the members ParseAchievements reads.
void GamesServiceFiles::FormatAchievements(const std::vector<Achievement>& achievements, std::string& text)
{
    // What Dump writes for {"<id>": {"state": ..., "steps": ...}, ...}: the ids in byte order (the order of
    // a JSON object's keys), written without building the document, so that no memory is taken.
    text.clear();
    const std::string* previous = nullptr;
    for (std::size_t written = 0; written < achievements.size(); ++written) {
        const Achievement* next = nullptr;
        for (const Achievement& achievement : achievements)
            if ((!previous || achievement.id > *previous) && (!next || achievement.id < next->id))
                next = &achievement;
        // Ends early when ids repeat: the strict comparison passes over equal ids, so each is
        // written once and fewer rounds are needed than there are elements.
        if (!next) break;
        text.append(written == 0 ? "{\n" : ",\n");
        text.append(INDENT, ' ').append(1, '"').append(next->id).append("\": {\n");
        text.append(2 * INDENT, ' ').append("\"state\": \"").append(ToString(next->state)).append("\",\n");
        // An int of 32 bits needs at most 11 characters (-2147483648), so to_chars has room and
        // its error code is not looked at.
        char steps[16];
        const std::to_chars_result end =
            std::to_chars(std::begin(steps), std::end(steps), next->currentSteps);
        text.append(2 * INDENT, ' ').append("\"steps\": ").append(steps, end.ptr).append("\n");
        text.append(INDENT, ' ').append("}");
        previous = &next->id;
    }
    // With nothing written the opening brace is still missing, hence the complete "{}", which
    // ParseAchievements reads as no entries.
    text.append(previous ? "\n}" : "{}");
}

std::string GamesServiceFiles::FormatAchievements(const std::vector<Achievement>& achievements)
{
    std::string text;
    FormatAchievements(achievements, text);
    return text;
}

std::vector<StoredScore> GamesServiceFiles::ParseScores(std::string_view text,
                                                        const std::filesystem::path& file)
{
    const Json document = ParseObject(text, file);
    const Json& entries = At(document, "scores", file);
    if (!entries.is_array()) throw DamagedFileError(file, "member 'scores' is not a list");
    std::vector<StoredScore> scores;
    scores.reserve(entries.size());
    // Any 64-bit signed score is accepted, negative ones included, and the order of the file is
    // kept.
    for (const Json& entry : entries)
        scores.push_back(
            {Member<std::string>(entry, "player", file), Whole<std::int64_t>(entry, "score", file)});
    return scores;
}

std::string GamesServiceFiles::FormatScores(const std::vector<StoredScore>& scores)
{
    // Starts as an array, not a default value, so that an empty list is written as [] and not as
    // null, which ParseScores would refuse.
    Json entries = Json::array();
    for (const StoredScore& score : scores)
        entries.push_back({{"player", score.player}, {"score", score.score}});
    return Dump({{"scores", std::move(entries)}});
}

StoredSavedGame GamesServiceFiles::ParseSavedGame(std::string_view text, const std::filesystem::path& file)
{
    const Json document = ParseObject(text, file);
    StoredSavedGame game;
    game.version = Whole<std::uint64_t>(document, "version", file);
    const Json& copies = At(document, "copies", file);
    // Winner needs at least one copy, so an empty list is refused here.
    if (!copies.is_array() || copies.empty())
        throw DamagedFileError(file, "member 'copies' holds no saved game copy");
    // Several entries are versions in conflict. Their order matters because Winner settles equal
    // played times by position.
    for (const Json& entry : copies) {
        StoredSavedGameCopy copy;
        copy.description = Member<std::string>(entry, "description", file);
        copy.playedTimeMs =
            Whole<std::int64_t>(entry, "playedTimeMs", file, 0, std::numeric_limits<std::int64_t>::max());
        copy.data = FromHex(Member<std::string>(entry, "data", file), file);
        game.copies.push_back(std::move(copy));
    }
    return game;
}

// Writes the copies in their given order and does not check that there are any; a game without
// copies gives text that ParseSavedGame refuses.
std::string GamesServiceFiles::FormatSavedGame(const StoredSavedGame& game)
{
    Json copies = Json::array();
    for (const StoredSavedGameCopy& copy : game.copies)
        copies.push_back({{"description", copy.description},
                          {"playedTimeMs", copy.playedTimeMs},
                          {"data", ToHex(copy.data)}});
    return Dump({{"version", game.version}, {"copies", std::move(copies)}});
}

} // namespace engine
