#pragma once

namespace engine {
class Runtime;
class TypeRegistry;
} // namespace engine

namespace Vexmoor {

// Registers the component types of game/core under their class names (idempotent).
void RegisterCoreTypes(engine::TypeRegistry& registry);

// Wires game/core into a runtime, once per runtime (later calls do nothing): the global event
// table is emptied once, after the first scene's creation hooks and before its start hooks, and the
// log facade reports to the runtime's crash reporter until the runtime goes.
void BootCore(engine::Runtime& runtime);

} // namespace Vexmoor
