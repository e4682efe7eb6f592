#pragma once

#include <string>

#include "game/core/SafeInt32.h"

namespace Vexmoor::Data {

// The kills of one weapon on one enemy kind (the kind's id).
class WeaponKillData
{
public:
    std::string target;
    SafeInt32 count;

    WeaponKillData() = default;
    explicit WeaponKillData(std::string targetName) : target(std::move(targetName)) {}

    void Kill() { ++count; }
    int Count() const { return count.Value(); }
    const std::string& Target() const { return target; }

    void VisitFields(engine::FieldVisitor& visitor);
};

} // namespace Vexmoor::Data
