#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the parts of the result screens (score rows, ranking panels, achievement rows) and the
// handlers their scenes bind to buttons, under their class names (idempotent).
void RegisterResultTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
