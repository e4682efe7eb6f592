/*
 * Both weapons choose their attackPoint before the base Initialize runs, then mark themselves as
 * not double, whatever the base did.
 */
#include "game/weapons/Katana.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* KATANA_ATTACK_POINT = ":weapon";
} // namespace

void Katana::Initialize()
{
    attackPoint = FindModelPart(KATANA_ATTACK_POINT);
    SemiAutoMeeleWeapon::Initialize();
    SetDoubleWeapon(false);
}

void CatWeapon::Initialize()
{
    attackPoint = transform();
    SemiAutoMeeleWeapon::Initialize();
    SetDoubleWeapon(false);
}

} // namespace Vexmoor::Weapons
