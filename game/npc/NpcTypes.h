#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the soldier, the companion, the civilians and the cat, the soldier's settings and the
// animation events of their clips.
void RegisterNpcTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
