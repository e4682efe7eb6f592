#include "game/level/SceneSettings.h"

#include "engine/scene/GameObject.h"

namespace Vexmoor {

void SceneSettings::MoveGameObject(engine::GameObject* object) const
{
    if (object == nullptr || !m_instance.isLoaded()) return;
    engine::SceneManager::MoveGameObjectToScene(object, m_instance);
}

} // namespace Vexmoor
