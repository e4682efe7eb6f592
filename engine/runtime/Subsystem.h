#pragma once

namespace engine {

class Runtime;

// A part of the engine owned by the Runtime (physics, animation, audio, content, ...). The frame
// loop calls these at its fixed points; within one point, subsystems run by ascending priority().
class Subsystem
{
public:
    virtual ~Subsystem() = default;
    virtual int priority() const { return 0; }

    // Step 1, after the clocks moved.
    virtual void OnFrameStart() {}
    // Step 3, once per physics step, after the physics-step hooks (simulate and report contacts).
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    // Step 4: input and other work delivered to the main thread.
    virtual void OnInput() {}
    // Step 7: integrating finished scene loads.
    virtual void OnSceneLoading() {}
    // Step 8: animators and particles.
    virtual void OnAnimate(float /*deltaTime*/) {}
    // Step 10: UI layout and mesh rebuild, renderer visibility.
    virtual void OnLayout() {}
    // Step 11, after the end-of-frame routines.
    virtual void OnEndOfFrame() {}
    // Before the world's objects are destroyed at shutdown.
    virtual void OnShutdown() {}
};

} // namespace engine
