#include "game/world/ApplyDamageParticleSystem.h"

namespace Vexmoor {

ApplyDamageParticleSystem::ApplyDamageParticleSystem() = default;
ApplyDamageParticleSystem::~ApplyDamageParticleSystem() = default;

} // namespace Vexmoor
