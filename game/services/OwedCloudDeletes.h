#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexmoor::Services {

// The cloud deletes still owed (asked for while they could not be carried out), in the order they were
// asked for, kept in the preference store under KEY: one entry a line, the slot name and, after a tab,
// the played time in milliseconds of the copy the delete is for. An entry without a played time (or
// with one that does not read, which is logged) deletes whatever copy it finds. Main thread.
class OwedCloudDeletes
{
public:
    static constexpr const char* KEY = "vx-pending-cloud-deletes";

    struct Entry
    {
        std::string name;
        std::optional<std::chrono::milliseconds> playedTime;
    };

    static std::vector<Entry> Read();
    static std::vector<std::string> Names();
    // Owes the entry, in place of one owed for the same slot; saved at once.
    static void Add(Entry entry);
    // The slot's delete went through (or found no copy of its own); saved at once.
    static void Remove(std::string_view name);

private:
    static void Write(const std::vector<Entry>& entries);
};

} // namespace Vexmoor::Services
