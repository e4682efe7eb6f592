#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// A frame-rate label kept in the HUD's scene for development: its object switches itself off when
// it is created and it does nothing else.
class HudDebuger final : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Text> m_fpsText;
};

} // namespace Vexmoor::UI::Hud
