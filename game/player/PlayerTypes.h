#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the components of game/player under their class names (idempotent).
void RegisterPlayerTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
