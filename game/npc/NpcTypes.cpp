/*
 * Makes the NPC components, the soldier's settings and the handlers of animation events known to
 * the engine's type registry under string names.
 */
#include "game/npc/NpcTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/FAudioClip.h"
#include "game/npc/Cat.h"
#include "game/npc/Miller.h"
#include "game/npc/People.h"
#include "game/npc/Soldier.h"
#include "game/npc/SoldierSettings.h"

namespace Vexmoor {

// Soldier and Miller share two handler names, so the type argument tells the entries apart.
// Soldier::OnShot has a second caller besides the clips: the soldier's own shot timer, which fires
// the M4.
void RegisterNpcTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<Cat>("Cat");
    registry.RegisterComponent<Miller>("Miller");
    registry.RegisterComponent<People>("People");
    registry.RegisterComponent<Soldier>("Soldier");
    registry.RegisterAsset<SoldierSettings>("SoldierSettings");
    // The animation events of their clips.
    registry.RegisterMethod<Soldier>("OnShot", &Soldier::OnShot);
    registry.RegisterMethod<Soldier>("OnAttack", &Soldier::OnAttack);
    registry.RegisterMethod<Miller>("OnShot", &Miller::OnShot);
    registry.RegisterMethod<Miller>("OnAttack", &Miller::OnAttack);
    registry.RegisterMethod<Cat>("PlaySound", &Cat::PlaySound);
    registry.RegisterMethod<Cat>("PlayEventSound", &Cat::PlayEventSound);
    registry.RegisterMethod<Cat>("StopEventSound", &Cat::StopEventSound);
}

} // namespace Vexmoor
