#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the component types of game/ai under their class names (idempotent).
void RegisterAITypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
