#pragma once

namespace engine {

class TypeRegistry;

// Registers the render module's components (Camera, Light, MeshFilter, MeshRenderer, SkinnedMeshRenderer,
// LineRenderer, TrailRenderer, ParticleSystem, ParticleSystemRenderer) and assets (Material, Mesh,
// Texture) under their class names. Safe to call more than once.
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace engine
