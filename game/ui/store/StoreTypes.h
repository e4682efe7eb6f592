#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the store's tabs, pages, slots and feedback components and the handlers its scene binds
// to buttons, under their class names (idempotent).
void RegisterStoreTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
