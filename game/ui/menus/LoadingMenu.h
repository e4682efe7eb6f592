#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// The loading screen that the level director pushes, replacing every open screen, to load a level
// scene (its request is a LoadingMenuData). Only the type, which the push names, is declared here;
// the screen itself comes with the menus.
class LoadingMenu : public Script
{
};

} // namespace Vexmoor
