/*
 * Defines the defaulted constructor and destructor; the tuning comes from MeleeZombieSettings.
 */
#include "game/enemies/ZombieInspectorSettings.h"

namespace Vexmoor {

ZombieInspectorSettings::ZombieInspectorSettings() = default;
ZombieInspectorSettings::~ZombieInspectorSettings() = default;

} // namespace Vexmoor
