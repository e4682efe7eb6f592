#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Routine.h"

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

// A component with an enabled flag, per-frame hooks and routines: the base of every script.
class Behaviour : public Component
{
public:
    Behaviour();
    ~Behaviour() override;

    void SetEnabled(bool enabled) override;

    // Runs the routine up to its first wait and returns a handle for StopRoutine. An inactive
    // behaviour cannot start routines: the error is logged and a null handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool isStarted() const { return m_started; }

    // Hooks, called by the engine. Public so that engine modules (physics, animation, render)
    // can deliver their callbacks; game code overrides them.
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    // Asked by the frame loop a few behaviours before it calls this one's OnFrame, OnLateFrame or
    // OnPhysicsStep (`hook` names which), so that what the hook will read elsewhere on the heap starts
    // loading while the behaviours before it run: a crowd's hooks, each following pointers to records
    // of its own, would otherwise wait for each in turn. It only prefetches (engine/core/Prefetch.h)
    // addresses it holds, reading nothing through them: they may be gone by then. Asked of a
    // behaviour that is alive, even one that is disabled since.
    virtual void PrefetchHookData(HookFlags /*hook*/) const {}

    virtual void OnZoneEnter(Collider& /*other*/) {}
    virtual void OnZoneStay(Collider& /*other*/) {}
    virtual void OnZoneExit(Collider& /*other*/) {}
    virtual void OnContactEnter(const Collision& /*collision*/) {}
    virtual void OnContactStay(const Collision& /*collision*/) {}
    virtual void OnContactExit(const Collision& /*collision*/) {}
    virtual void OnControllerHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnParticleCollision(GameObject& /*other*/) {}
    virtual void OnParticleSystemStopped() {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    // The application events (World::RaiseApplicationPause and its siblings, raised by the Runtime
    // when the platform reports them): the application went to the background (true) or came back
    // (false); it lost (false) or regained (true) the focus; it is about to quit. They reach every
    // behaviour that is active and enabled at that moment and overrides them.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    bool m_started = false;
    bool m_startQueued = false;
};

} // namespace engine
