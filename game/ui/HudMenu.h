#pragma once

#include "game/core/Script.h"
#include "game/ui/HitMessageType.h"

namespace Vexmoor::UI::Hud {

// The in-game HUD facade, as the enemies reach it: the hit messages. Only this member is declared here;
// the HUD itself comes with the menus. The message shows nothing until the HUD exists.
class HudMenu : public Script
{
public:
    ~HudMenu() override;

    // Shows the hit message of that kind.
    virtual void SetHitMessage(HitMessageType type);

protected:
    HudMenu();
};

} // namespace Vexmoor::UI::Hud
