#pragma once

#include "game/ui/menus/BaseMenu.h"

namespace Vexmoor {

// The leaderboards screen (scene "Ranking"). Only what the menu stack needs is declared here: a screen opened
// without data and closed by the back key; the screen itself comes with the result screens' issue.
class RankingMenu : public Menu<>
{
public:
    void Open() override {}
};

} // namespace Vexmoor
