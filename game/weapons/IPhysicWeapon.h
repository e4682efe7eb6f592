#pragma once

namespace Vexmoor::Weapons {

// Member-less markers of some gun kinds; nothing queries them.
class IPhysicWeapon
{
public:
    virtual ~IPhysicWeapon() = default;
};

class IPelletsWeapon
{
public:
    virtual ~IPelletsWeapon() = default;
};

} // namespace Vexmoor::Weapons
