/*
 * Keeps a small list of unfinished deletes as one text in the preferences. Nothing is cached: each
 * change reads the whole list, edits it and writes it back, so the stored text is the only state.
 * Reading and writing must agree on the two separators, and a slot name must contain neither of
 * them.
 */
#include "game/services/OwedCloudDeletes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "engine/storage/PreferencesSystem.h"
#include "game/core/Log.h"

namespace Vexmoor::Services {

namespace {

constexpr char ENTRY_SEPARATOR = '\n';
// Between an entry's slot and the played time of the copy it is for.
constexpr char PLAYED_SEPARATOR = '\t';

// Accepts a whole, non-negative number and nothing else: "90000" gives 90 s, while "90x", "-5", an
// empty text and a number too large for 64 bits give nothing.
std::optional<std::chrono::milliseconds> ReadPlayedTime(std::string_view text)
{
    std::int64_t milliseconds = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    if (error != std::errc() || rest != text.data() + text.size() || milliseconds < 0) return std::nullopt;
    return std::chrono::milliseconds(milliseconds);
}

} // namespace

// For example, "a", a tab, "90000", a line break and "b" read as two entries: a with 90000 ms and
// b without a played time.
std::vector<OwedCloudDeletes::Entry> OwedCloudDeletes::Read()
{
    std::vector<Entry> entries;
    const std::string stored = engine::Preferences::GetString(KEY);
    const std::string_view text(stored);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(ENTRY_SEPARATOR, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // For the last line this goes past the end of the text, which ends the loop.
        start = end + 1;
        if (line.empty()) continue;
        const std::size_t tab = line.find(PLAYED_SEPARATOR);
        // Without a tab the position is npos, and the whole line becomes the name.
        Entry entry{std::string(line.substr(0, tab)), std::nullopt};
        if (tab != std::string_view::npos) {
            entry.playedTime = ReadPlayedTime(line.substr(tab + 1));
            if (!entry.playedTime)
                Log::Warning(
                    fmt::format("Preference {}: '{}' is not the played time of the copy of {} to delete; "
                                "whatever copy is there is deleted",
                                KEY, line.substr(tab + 1), entry.name));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> OwedCloudDeletes::Names()
{
    std::vector<std::string> names;
    for (Entry& entry : Read())
        names.push_back(std::move(entry.name));
    return names;
}

void OwedCloudDeletes::Add(Entry entry)
{
    std::vector<Entry> entries = Read();
    // Must come before the move below, because the comparison still reads the name of the new
    // entry. Replacing also moves the slot to the end: with a and b owed, adding a again leaves b,
    // a.
    std::erase_if(entries, [&entry](const Entry& owed) { return owed.name == entry.name; });
    entries.push_back(std::move(entry));
    Write(entries);
}

void OwedCloudDeletes::Remove(std::string_view name)
{
    std::vector<Entry> entries = Read();
    std::erase_if(entries, [name](const Entry& owed) { return owed.name == name; });
    Write(entries);
}

void OwedCloudDeletes::Write(const std::vector<Entry>& entries)
{
    if (entries.empty()) {
        // An empty list is stored as no key at all, which Read turns back into an empty list.
        engine::Preferences::DeleteKey(KEY);
    } else {
        std::string stored;
        for (const Entry& entry : entries) {
            if (!stored.empty()) stored += ENTRY_SEPARATOR;
            stored += entry.name;
            if (entry.playedTime) stored += PLAYED_SEPARATOR + std::to_string(entry.playedTime->count());
        }
        engine::Preferences::SetString(KEY, stored);
    }
    engine::Preferences::Save();
}

} // namespace Vexmoor::Services
