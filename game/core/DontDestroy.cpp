/*
 * Runs the base creation step, sets the scale locally but the position and rotation in world
 * space, then hands the object to DontDestroyOnLoad.
 */
#include "game/core/DontDestroy.h"

#include "engine/scene/Instantiate.h"

namespace Vexmoor {

void DontDestroy::OnCreate()
{
    Script::OnCreate();
    engine::Transform* t = transform();
    t->SetLocalScale(engine::Vector3::one());
    t->SetPosition(engine::Vector3::zero());
    t->SetRotation(engine::Quaternion::identity());
    engine::DontDestroyOnLoad(gameObject());
}

} // namespace Vexmoor
