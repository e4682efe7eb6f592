#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// Dims a set of images after a while: the HUD shows the move stick at full alpha when a scene starts
// and dims it to m_alpha once m_delay seconds of game time have passed.
class HUDDisspateImages final : public Script
{
public:
    // Every image takes the alpha at once.
    void SetAlpha(float alpha);
    // Stops a running dimming and starts a new one: after m_delay seconds of scaled time every image
    // takes m_alpha.
    void Disspate();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Routine Dissipation();

    float m_delay = 10.0f;
    float m_alpha = 0.5f;
    std::vector<engine::Ref<engine::Image>> m_images;
    engine::RoutineHandle m_routine;
};

} // namespace Vexmoor::UI::Hud
