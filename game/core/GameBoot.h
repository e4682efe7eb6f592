#pragma once

namespace engine {
class Runtime;
class TypeRegistry;
} // namespace engine

namespace Vexmoor {

// Registers every engine and game type that content can name.
void RegisterGameTypes(engine::TypeRegistry& registry);

// Prepares a runtime whose content system has loaded the project: the core's run-once work, the
// project's physics settings and particle collisions.
void BootGame(engine::Runtime& runtime);

} // namespace Vexmoor
