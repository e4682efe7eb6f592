#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Data {

// When the coin reward of one achievement was collected: calendar ticks of local time, 0 = not yet.
class AchievementData
{
public:
    std::string id;
    std::int64_t deliveredTime = 0;

    AchievementData() = default;
    explicit AchievementData(std::string achievementID) : id(std::move(achievementID)) {}

    const std::string& ID() const { return id; }
    // Exact (ordinal, case-sensitive) comparison of the ids.
    bool Equals(std::string_view other) const { return id == other; }
    // Marks the reward collected now (the local calendar clock).
    void Delivered();
    bool IsDelivered() const { return deliveredTime > 0; }
    bool IsUnDelivered() const { return deliveredTime <= 0; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
