#pragma once

#include <string>
#include <vector>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Script.h"

namespace engine {
class Animator;
}

namespace Vexmoor {

// Turns its own transform about its local axes, m_speed degrees per second on each axis switched on.
// It switches itself on while its renderer is seen and off while it is not.
class BasicAnimationRotation : public Script
{
public:
    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    float m_speed = 10.0f;
    bool m_x = false;
    bool m_y = true;
    bool m_z = false;
};

// Sets the second point of the line renderer on its own object to endPosition (which the object's
// animation drives) every frame.
class AnimationLineRenderer : public Script
{
public:
    engine::Vector3 endPosition;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::LineRenderer> m_line;
};

// Sets its animator's playback speed at activation.
class AnimatorSpeedSetter : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    engine::Ref<engine::Animator> m_animator;
    float m_speed = 1.0f;
};

// Put on animator states: when the state is entered, every direct child of the animator's object
// whose name contains one of m_objectNames (ignoring case) is switched on (m_isActive) or off.
// Grandchildren are not touched.
class AnimatorStateSetActiveObject final : public engine::StateMachineBehaviour
{
public:
    std::vector<std::string> m_objectNames;
    bool m_isActive = true;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor
