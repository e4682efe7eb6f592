#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Keeps the particle system of its object from running while no camera sees it: stops it when the
// object's renderer becomes invisible to every camera and plays it again when it becomes visible.
class AutoDisableParticleSystem : public Script
{
public:
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

protected:
    // Caches the particle system of the object.
    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> m_particleSystem;
};

} // namespace Vexmoor
