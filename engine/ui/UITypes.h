#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI's components, assets and callable methods under their class names (idempotent).
void RegisterUITypes(TypeRegistry& registry);

} // namespace engine
