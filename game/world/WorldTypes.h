#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the types of game/world under their class names (idempotent).
void RegisterWorldTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
