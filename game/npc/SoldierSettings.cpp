/*
 * Defines the settings' defaulted constructor and destructor out of line.
 */
#include "game/npc/SoldierSettings.h"

namespace Vexmoor {

SoldierSettings::SoldierSettings() = default;
SoldierSettings::~SoldierSettings() = default;

} // namespace Vexmoor
