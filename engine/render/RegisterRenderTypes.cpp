/*
 * Fills the given TypeRegistry with pairs of a C++ type and a string name, in one pass that keeps
 * no state of its own.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry)
{
    // The template argument picks the class and the string is a separate literal, so renaming a
    // class in C++ does not change the name it is registered under.
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<Light>("Light");
    registry.RegisterComponent<MeshFilter>("MeshFilter");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.RegisterComponent<LineRenderer>("LineRenderer");
    registry.RegisterComponent<TrailRenderer>("TrailRenderer");
    registry.RegisterComponent<ParticleSystem>("ParticleSystem");
    registry.RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
    // Assets go through RegisterAsset, apart from the components above.
    registry.RegisterAsset<Material>("Material");
    registry.RegisterAsset<Mesh>("Mesh");
    registry.RegisterAsset<Texture>("Texture");
}

} // namespace engine
