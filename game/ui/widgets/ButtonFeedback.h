#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace Vexmoor::UI {

// What a button shows while pressed.
class IButtonFeedback
{
public:
    virtual ~IButtonFeedback() = default;
    virtual void Press() = 0;
    virtual void Release() = 0;
};

// Tells every feedback component of its object and its children (inactive ones too, gathered at
// creation) of a press (pointer down) and a release (pointer up or exit); feedback components destroyed
// since are skipped.
class ButtonFeedback : public engine::Behaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler
{
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;

private:
    template <class F> void ForEach(F&& call);

    std::vector<engine::Ref<engine::Behaviour>> m_feedback;
};

// Sets objects active (or not) on press and on release.
class SetObjectStatusFeedback : public engine::Behaviour, public IButtonFeedback
{
public:
    void Press() override { Apply(m_pressStatus); }
    void Release() override { Apply(m_releaseStatus); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void Apply(bool active);

    bool m_pressStatus = false;
    bool m_releaseStatus = true;
    std::vector<engine::Ref<engine::GameObject>> m_gameObjects;
};

// Shows another sprite on an image while pressed (its override sprite).
class SwapImageSpriteFeedback : public engine::Behaviour, public IButtonFeedback
{
public:
    void Press() override;
    void Release() override;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Image> m_target;
    engine::Ref<engine::Sprite> m_pressSprite;
};

// Gives the toggle of its object the on or off sprite and pressed sprite of its value: at activation
// and whenever the value changes, while the toggle's target graphic is an image.
class ToggleSpriteSwap final : public engine::Behaviour
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    void Apply(bool isOn);

    engine::Ref<engine::Sprite> m_onSprite;
    engine::Ref<engine::Sprite> m_onPressSprite;
    engine::Ref<engine::Sprite> m_offSprite;
    engine::Ref<engine::Sprite> m_offPressSprite;
    engine::Ref<engine::Toggle> m_toggle;
};

} // namespace Vexmoor::UI
