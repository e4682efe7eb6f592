#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class AttackablePhysicProp;
class PipeManager;

namespace Weapons {
class SingleFragmentationGrenade;
}

// A practice pipe of the grenade range. While its group (`order`) is open, its capsule zone watches
// for a grenade: a grenade whose position lies inside the bounds of the pipe's solid mesh keeps
// restarting a 0.1 s timer, and 0.1 s after the last physics step that found it inside, the grenade
// goes off and the pipe blows apart: its zone and mesh switch off, its fragments (the
// AttackablePhysicProps among its children) get their colliders and the DINAMYC_OBJECT layer and fall
// as physics pieces, its explosion particle plays, it leaves its manager's open group and scores its
// points as practice special points with "+<points>" flying along its forward. An open pipe shows an
// indicator (the manager's arrowTemplate, 2 m above it).
class Pipe : public Script
{
public:
    static constexpr float EXPLODE_DELAY = 0.1f;
    static constexpr float INDICATOR_HEIGHT = 2.0f;

    Pipe();
    ~Pipe() override;

    void SetPipeManager(PipeManager* manager);
    // Opens (the zone on, an indicator made) or closes (the zone off, the indicator hidden) the pipe.
    void EnablePipe(bool enable);
    // Blows the pipe apart (above).
    void Explode();

    bool IsOpen() const;
    const std::vector<engine::Ref<AttackablePhysicProp>>& Fragments() const { return m_tubeFragments; }

    void OnFrame() override;
    void OnZoneStay(engine::Collider& other) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    int order = 0;
    int points = 0;

protected:
    // Finds its zone (a capsule), its mesh, particle and fragments among itself and its children, closes
    // itself and builds the explode timer.
    void OnCreate() override;
    // Forgets any grenade; the fragments lie still: colliders off, on layer 0.
    void OnStart() override;

private:
    // The timer's end: the grenade seen last goes off, then the pipe.
    void ExplodeAction();

    std::vector<engine::Ref<AttackablePhysicProp>> m_tubeFragments;
    engine::Ref<engine::CapsuleCollider> m_capsuleCollider;
    engine::Ref<engine::MeshCollider> m_meshCollider;
    engine::Ref<engine::ParticleSystem> m_explodeParticle;
    engine::Ref<engine::GameObject> m_arrowIndicator;
    engine::Ref<PipeManager> m_pipeManager;
    Timer m_explodeTimer;
    engine::Ref<Weapons::SingleFragmentationGrenade> m_grenade;
};

} // namespace Vexmoor
