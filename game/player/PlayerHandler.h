#pragma once

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/HudMenu.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// The player controller. Only what the enemy code reads and calls of it is declared here (the live
// instance and, through it, the player's transform; whether the player is dead; the guide arrow; the HUD
// the player's game start opened); the player itself is built with the player subsystem, which gives
// these members their behaviour. Until then the player is alive and the arrow shows nothing.
class PlayerHandler : public Singleton<PlayerHandler>
{
public:
    // True while the player's health is 0 or less.
    virtual bool IsDead() const { return false; }
    // With a target, shows the HUD's guide arrow pointing from the player's head at it; null hides it.
    virtual void SetArrowTarget(engine::Transform* /*target*/) {}
    // The HUD of the running level; null outside a level.
    UI::Hud::HudMenu* Hud() const { return m_hud.get(); }

protected:
    engine::Ref<UI::Hud::HudMenu> m_hud;
};

} // namespace Vexmoor
