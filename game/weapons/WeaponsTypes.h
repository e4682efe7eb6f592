#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor::Weapons {

// Registers the weapons' settings assets under their class names (idempotent).
void RegisterWeaponsTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor::Weapons
