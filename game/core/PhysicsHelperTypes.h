#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the physics helper, target-following and debug-drawing component types under their
// class names (idempotent).
void RegisterPhysicsHelperTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
