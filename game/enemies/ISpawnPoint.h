#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "game/level/IActionObject.h"

namespace Vexmoor {

class ITarget;

// What a spawn point is: a door (chosen less often, and also inside the inner circle) or an
// ordinary point.
enum class SpawnPointType : std::int32_t
{
    Door = 0,
    Default = 1,
};

// A place where wave enemies appear.
class ISpawnPoint : public virtual IActionObject
{
public:
    virtual SpawnPointType Type() const = 0;
    virtual void SetType(SpawnPointType type) = 0;
    // The target that enemies spawned here attack first, or null.
    virtual ITarget* GetForceTarget() const = 0;
    // Orders by type: doors before ordinary points (negative, zero or positive).
    virtual int CompareTo(const ISpawnPoint& other) const = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::SpawnPointType>
{
    static constexpr EnumEntry entries[] = {{"Door", 0}, {"Default", 1}};
};
