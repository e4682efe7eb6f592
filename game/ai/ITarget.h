#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "game/core/IScript.h"

namespace Vexmoor {

// What a target is, as bit flags: characters query the target registry with a mask of them.
enum class TargetType : std::int32_t
{
    None = 0,
    Player = 1,
    Zombie = 2,
    Soldier = 4,
    People = 8,
    Object = 16,
    Turret = 32,
    Cat = 64,
    NoAttackableObect = 128,
};

// Something characters may attack or follow. Equality with another target is the scripts'
// equality (IScript::Equals).
class ITarget : public virtual IScript
{
public:
    virtual bool IsDead() const = 0;
    // How far from its centre an attacker must stop.
    virtual float GetRadius() const = 0;
    virtual Vexmoor::TargetType GetTargetType() const = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::TargetType>
{
    static constexpr EnumEntry entries[] = {{"None", 0},    {"Player", 1}, {"Zombie", 2},
                                            {"Soldier", 4}, {"People", 8}, {"Object", 16},
                                            {"Turret", 32}, {"Cat", 64},   {"NoAttackableObect", 128}};
    static constexpr bool flags = true;
};
