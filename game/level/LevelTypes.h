#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the asset types of game/level under their class names (idempotent).
void RegisterLevelTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
