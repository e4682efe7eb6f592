#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the in-game HUD's components (the HUD, its widgets, fades and conversation bubbles), the
// conversation assets and the handlers that the HUD's scene binds, under their class names
// (idempotent).
void RegisterHudTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
