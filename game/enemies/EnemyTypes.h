#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the component and asset types of game/enemies under their class names (idempotent).
void RegisterEnemyTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
