#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the shared UI widgets (texts, bars, buttons, feedback and pointer relays), their assets
// and state behaviours under their class names (idempotent).
void RegisterWidgetTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
