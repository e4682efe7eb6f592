#pragma once

#include <stdexcept>

#include "game/data/EnumText.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor::Data {

// Changing the count of an ammunition kind that is locked.
class LockBulletException final : public std::runtime_error
{
public:
    explicit LockBulletException(Weapons::BulletType bullet)
        : std::runtime_error("Bullet: " + EnumText(bullet) + " is lock.")
    {
    }
};

} // namespace Vexmoor::Data
