#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor::Data {

// Registers the saved game's components and settings assets under their class names (idempotent).
void RegisterDataTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor::Data
