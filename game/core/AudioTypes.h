#pragma once

namespace engine {
class TypeRegistry;
}

namespace Vexmoor {

// Registers the audio and localisation types of game/core under their class names, and the methods
// that scene events call on them (idempotent).
void RegisterAudioTypes(engine::TypeRegistry& registry);

} // namespace Vexmoor
