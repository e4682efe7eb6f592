#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor::Services {

// Registers the platform services' components and settings assets under their class names (idempotent).
void RegisterServicesTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor::Services
