#pragma once

#include "engine/core/Ref.h"
#include "game/level/LevelSettings.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor::UI::Hud {

// The open data of the in-game HUD: the level it shows.
class HudMenuData : public IMenuData
{
public:
    HudMenuData() = default;
    explicit HudMenuData(LevelSettings* level) : currentLevel(level) {}

    engine::Ref<LevelSettings> currentLevel;
};

} // namespace Vexmoor::UI::Hud
