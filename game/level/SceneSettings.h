#pragma once

#include "engine/content/ScriptableAsset.h"
#include "engine/scene/Scene.h"

namespace engine {
class GameObject;
}

namespace Vexmoor {

// A loadable scene of a level. Only what the enemy code reads is declared here: the loaded scene
// instance (set by whoever loads the scene) and the move of an object into it.
class SceneSettings : public engine::ScriptableAsset
{
public:
    // The loaded scene; invalid while the scene is not loaded.
    engine::Scene Instance() const { return m_instance; }
    // Records the loaded scene (the scene loader does it when the load completes).
    void SetInstance(engine::Scene scene) { m_instance = scene; }

    // Moves the object into the loaded scene; nothing when the scene is not loaded.
    void MoveGameObject(engine::GameObject* object) const;

private:
    engine::Scene m_instance;
};

} // namespace Vexmoor
