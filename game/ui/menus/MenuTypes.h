#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the menus, the screens' components and widgets, their assets, the state behaviours and the
// handlers that scenes bind to buttons, under their class names (idempotent). The HUD's menu type is
// registered as "HudMenu" unless a build has registered a HUD of its own under that name first.
void RegisterMenuTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
