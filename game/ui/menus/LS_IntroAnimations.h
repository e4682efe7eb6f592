#pragma once

#include "engine/core/Ref.h"
#include "game/core/IScript.h"
#include "game/core/Script.h"
#include "game/ui/widgets/IAnimation.h"

namespace engine {
class Animator;
}

namespace Vexmoor::UI::LevelSelector {

// What the level selector's intro tells its children as it starts and as it ends.
class IStartAnimation : public virtual IScript
{
public:
    virtual void Initialize() = 0;
};

class IEndAnimation : public virtual IScript
{
public:
    virtual void Initialize() = 0;
};

// The intro's animation: its animator, off at creation, restarted from its default state by Show
// (which answers m_animationDuration) and switched off by Hide (which answers 0). The jumps to an end
// pose do nothing.
class LS_IntroAnimation : public Script, public IAnimation
{
public:
    void GoToShow() override {}
    void GoToHide() override {}
    float Show() override;
    float Hide() override;

    engine::Animator* animator() const { return m_animator.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Animator> m_animator;
    float m_animationDuration = 2.0f;
};

} // namespace Vexmoor::UI::LevelSelector
