#include "game/ui/HudMenu.h"

namespace Vexmoor::UI::Hud {

HudMenu::HudMenu() = default;
HudMenu::~HudMenu() = default;

void HudMenu::SetHitMessage(HitMessageType /*type*/) {}

} // namespace Vexmoor::UI::Hud
