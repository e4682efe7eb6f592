#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Selectable.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Plays a button sound when its UI object is clicked while the selectable on the same object is
// interactable (its own flag).
class AudioUI : public Script, public engine::IPointerClickHandler
{
public:
    enum class AudioType
    {
        Default = 0,
        Volume = 1,
        Buy = 2,
    };

    // "Button Generic", "Button Volume" or "Button Buy" of the folder "UI"; another type plays nothing.
    virtual void OnPointerClick(engine::PointerEventData& eventData) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    AudioType m_type = AudioType::Default;
    engine::Ref<engine::Selectable> m_selectable;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::AudioUI::AudioType>
{
    static constexpr EnumEntry entries[] = {{"Default", 0}, {"Volume", 1}, {"Buy", 2}};
};
