#pragma once

#include "game/ui/menus/BaseMenu.h"
#include "game/ui/menus/IMenuData.h"

namespace Vexmoor {

// What the score screen shows of a level's end; its fields come with the score screen.
class ScoreMenuData : public IMenuData
{
};

// The end-of-level screen (scene "Score"). Only what the menu stack needs is declared here: a screen
// opened with its data, closed by the back key; the screen itself comes with the result screens' issue.
class ScoreMenu : public Menu<ScoreMenuData>
{
public:
    void Open(const ScoreMenuData& /*data*/) override {}
};

} // namespace Vexmoor
