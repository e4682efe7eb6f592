/*
 * Checks and records instanced draw calls, and passes light probe and ambient probe calls on to
 * the render system. The results live in RenderSystem::Current(): a draw fills a new batch there,
 * while the probe functions read or replace the ambient probe it holds. DrawMeshInstanced and the
 * bulk probe lookup test their arguments before writing anything, so a call rejected by those
 * checks leaves no partial result.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace engine {

void Graphics::DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material,
                                 std::span<const Matrix4x4> matrices, int count,
                                 const MaterialPropertyBlock* properties, ShadowCastingMode castShadows,
                                 bool receiveShadows, int layer, Camera* camera,
                                 LightProbeUsage lightProbeUsage)
{
    if (!IsAlive(mesh)) throw ArgumentNullException("DrawMeshInstanced: the mesh is missing");
    if (!IsAlive(material)) throw ArgumentNullException("DrawMeshInstanced: the material is missing");
    if (subMeshIndex < 0 || subMeshIndex >= mesh->subMeshCount())
        throw ArgumentOutOfRangeException("DrawMeshInstanced: mesh '" + mesh->name() + "' has no sub-mesh " +
                                          std::to_string(subMeshIndex));
    // Both the span's size and the fixed cap bound count: 10 matrices give limit 10, so 11 throws,
    // while 2000 matrices give 1023. A count of 0 passes and records a batch with no instances.
    int limit = std::min(static_cast<int>(matrices.size()), MAX_INSTANCES);
    if (count < 0 || count > limit)
        throw ArgumentOutOfRangeException("DrawMeshInstanced: count " + std::to_string(count) +
                                          " outside [0, " + std::to_string(limit) + "] (" +
                                          std::to_string(matrices.size()) + " matrices, at most " +
                                          std::to_string(MAX_INSTANCES) + ")");
    if (!SystemInfo::supportsInstancing())
        throw InvalidOperationException("DrawMeshInstanced: instancing is not supported on this device");
    if (!material->enableInstancing())
        throw InvalidOperationException("DrawMeshInstanced: material '" + material->name() +
                                        "' does not enable instancing");

    // Must stay below the checks, because a throw after this point would leave a half-filled batch
    // in the render system.
    DrawBatch& batch = RenderSystem::Current().NewBatch();
    batch.mesh = mesh;
    batch.subMeshIndex = subMeshIndex;
    batch.material = material;
    batch.count = count;
    // Copies only the first count matrices, so the caller may reuse its array afterwards; the
    // limit check keeps the end iterator within the span.
    batch.matrices.assign(matrices.begin(), matrices.begin() + count);
    // The else branch empties the block, so a false hasProperties goes with no leftover values,
    // whatever the batch held before.
    batch.hasProperties = properties != nullptr;
    if (properties != nullptr)
        batch.properties = *properties;
    else
        batch.properties.Clear();
    batch.castShadows = castShadows;
    batch.receiveShadows = receiveShadows;
    batch.layer = layer;
    batch.camera = camera;
    batch.lightProbeUsage = lightProbeUsage;
    batch.frame = Time::frameCount();
}

void LightProbes::CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                               std::span<SphericalHarmonicsL2> lightProbes,
                                                               std::span<Vector4> occlusionProbes)
{
    if (lightProbes.size() < positions.size())
        throw ArgumentException(
            "CalculateInterpolatedLightAndOcclusionProbes: " + std::to_string(positions.size()) +
            " positions but room for " + std::to_string(lightProbes.size()) + " light probes");
    // An empty span means the caller wants no occlusion, so it has to pass before the sizes are
    // compared.
    if (!occlusionProbes.empty() && occlusionProbes.size() < positions.size())
        throw ArgumentException(
            "CalculateInterpolatedLightAndOcclusionProbes: " + std::to_string(positions.size()) +
            " positions but room for " + std::to_string(occlusionProbes.size()) + " occlusion probes");
    const RenderSystem& system = RenderSystem::Current();
    // Fills one entry per position and leaves any surplus alone: 3 positions with room for 5
    // probes write entries 0 to 2.
    std::fill_n(lightProbes.begin(), positions.size(), system.ambientProbe());
    if (!occlusionProbes.empty())
        std::fill_n(occlusionProbes.begin(), positions.size(), system.ambientProbeOcclusion());
}

void LightProbes::GetInterpolatedProbe(const Vector3& /*position*/, SphericalHarmonicsL2& probe)
{
    probe = RenderSystem::Current().ambientProbe();
}

void LightProbes::Tetrahedralize()
{
    RenderSystem::Current().RebuildLightProbes();
}

const SphericalHarmonicsL2& RenderSettings::ambientProbe()
{
    return RenderSystem::Current().ambientProbe();
}

void RenderSettings::SetAmbientProbe(const SphericalHarmonicsL2& probe)
{
    RenderSystem::Current().SetAmbientProbe(probe);
}

} // namespace engine
