/*
 * Formats amounts and durations, lists the files below a folder, divides tasks among job workers
 * and acts on game objects that may already be gone. The float duration overload validates and
 * rounds its input, then hands over to the TimeSpan one, which picks the layout. The object
 * helpers test for null or destroyed objects first and quietly do nothing for them. File listing
 * recurses through one result vector that is passed down and appended to.
 */
#include "game/core/Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include <fmt/format.h>

#include "engine/jobs/JobScheduler.h"
#include "game/core/IScript.h"

namespace Vexmoor {

namespace {

constexpr std::int64_t SECONDS_PER_MINUTE = 60;
constexpr std::int64_t MINUTES_PER_HOUR = 60;
constexpr std::int64_t SECONDS_PER_HOUR = SECONDS_PER_MINUTE * MINUTES_PER_HOUR;

// "{0:00}" of one component: at least two digits, the sign in front.
std::string TwoDigits(std::int64_t value)
{
    // The width in {:02} counts the sign, so -5 would come out as "-5"; formatting the magnitude
    // behind a literal minus gives "-05".
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

// Lists one level only, either the subfolders or the regular files. Directory iteration has no
// specified order, so the sort is what makes the result repeatable. A folder that cannot be opened
// throws filesystem_error.
std::vector<std::filesystem::path> SortedEntries(const std::filesystem::path& folder, bool directories)
{
    std::vector<std::filesystem::path> entries;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        if (directories ? entry.is_directory() : entry.is_regular_file()) entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Appends depth first, with a folder's own files ahead of its subfolders: z.txt comes before
// a/b.txt.
void CollectFiles(const std::filesystem::path& folder, std::vector<std::string>& files)
{
    for (const std::filesystem::path& file : SortedEntries(folder, false))
        files.push_back(file.string());
    for (const std::filesystem::path& child : SortedEntries(folder, true))
        CollectFiles(child, files);
}

} // namespace

bool Utility::CompareScript(const engine::Ref<IScript>& a, const engine::Ref<IScript>& b)
{
    // Null cases are settled before either Ref is dereferenced for its instance id.
    const bool aNull = IsNull(a);
    const bool bNull = IsNull(b);
    if (aNull || bNull) return aNull && bNull;
    return a->GetInstanceID() == b->GetInstanceID();
}

std::string Utility::MoneyToString(int value)
{
    // Widened before negation, because the magnitude of INT_MIN does not fit an int.
    const std::int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (wide < 0) text.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot precedes a digit when the digits left, itself included, are a multiple of three:
        // in 1234567 that is at i = 1 (six left) and i = 4 (three left). The i > 0 test keeps 123
        // from becoming ".123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('.');
        text.push_back(digits[i]);
    }
    return text;
}

std::string Utility::TimeToString(float seconds)
{
    // Rounded to the millisecond, as the conversion of seconds to a duration does.
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    // Dividing by 10,000 leaves headroom to convert milliseconds to a unit up to 10,000 times
    // finer without overflowing 64 bits.
    constexpr double LIMIT = static_cast<double>(INT64_MAX / 10'000);
    // NaN needs its own test, since it compares false with both limits and would reach the integer
    // cast. Infinities are caught by the range test.
    if (std::isnan(seconds)) throw engine::ArgumentException("TimeToString: the duration is not a number");
    if (milliseconds >= LIMIT || milliseconds <= -LIMIT)
        throw engine::ArgumentException("TimeToString: the duration of " + std::to_string(seconds) +
                                        " s is out of range");
    // The cast truncates toward zero, so half a unit is added away from zero first: 59.9996 s
    // becomes 60000 ms and shows as "01:00".
    const auto rounded = static_cast<std::int64_t>(milliseconds + (milliseconds >= 0.0 ? 0.5 : -0.5));
    return TimeToString(std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(rounded)));
}

std::string Utility::TimeToString(TimeSpan time)
{
    using std::chrono::duration_cast;
    // Fractions of a second are cut toward zero, so 59.999 s shows as "00:59", while 3661 s gives
    // 61 minutes and "01:01".
    const auto totalSeconds = duration_cast<std::chrono::seconds>(time).count();
    const auto totalMinutes = totalSeconds / SECONDS_PER_MINUTE;
    if (totalSeconds >= SECONDS_PER_HOUR) {
        // The duration's whole hours (not the hour of the day), and the minutes within the hour.
        return TwoDigits(totalMinutes / MINUTES_PER_HOUR) + ":" + TwoDigits(totalMinutes % MINUTES_PER_HOUR);
    }
    // Below an hour (a negative duration included): the minutes within the hour and the seconds within
    // the minute, each with the duration's sign.
    return TwoDigits(totalMinutes % MINUTES_PER_HOUR) + ":" + TwoDigits(totalSeconds % SECONDS_PER_MINUTE);
}

void Utility::MoveObjectToScene(engine::GameObject* object, engine::Scene scene)
{
    if (!IsNull(object) && scene.IsValid()) engine::SceneManager::MoveGameObjectToScene(object, scene);
}

void Utility::ComponentDisableObject(engine::Component* component)
{
    if (engine::GameObject* object = ObjectOf(component)) object->SetActive(false);
}

void Utility::ObjectDisable(engine::GameObject* object)
{
    if (!IsNull(object)) object->SetActive(false);
}

// Destroys the whole game object that owns the component, not the component alone.
void Utility::DestroyObject(engine::Component* component)
{
    if (engine::GameObject* object = ObjectOf(component)) engine::Destroy(object);
}

// The division rounds down for positive counts: 100 tasks on 7 workers give 14, and 3 tasks on 7
// give 0. The zero test must come before it.
int Utility::GetMinPerJob(int tasks, int workerCount)
{
    if (workerCount == 0) return 0;
    if (workerCount == -1) return -tasks;
    return tasks / workerCount;
}

int Utility::GetMinPerJob(int tasks)
{
    const engine::JobScheduler& scheduler = engine::JobScheduler::Instance();
    // A thread count of 1 also leaves zero workers, which gives 0 rather than a division by zero.
    const int workers = scheduler.singleThreaded() ? 0 : scheduler.threadCount() - 1;
    return GetMinPerJob(tasks, workers);
}

std::vector<std::string> Utility::GetFilesRecursive(const std::string& path)
{
    std::vector<std::string> files;
    CollectFiles(path, files);
    return files;
}

void Utility::CheckIndex(std::size_t count, int index, const char* what)
{
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // value. An empty list rejects every index.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw engine::ArgumentOutOfRangeException(std::string(what) + " index " + std::to_string(index) +
                                                  " is outside a list of " + std::to_string(count));
}

} // namespace Vexmoor
