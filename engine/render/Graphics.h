#pragma once

#include <span>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;

// Immediate drawing. Headless: each call is recorded as a DrawBatch of the render system
// (RenderSystem::drawBatches()), kept until the next frame starts.
class Graphics
{
public:
    static constexpr int MAX_INSTANCES = 1023;

    // Draws count instances of a sub-mesh, one per matrix. Errors (nothing is recorded): a missing mesh
    // or material, a bad sub-mesh, count outside [0, min(matrices, 1023)] (ArgumentException); no
    // instancing on the device or a material without instancing enabled (InvalidOperationException).
    // camera null draws for every camera. The property block, when given, is copied.
    static void DrawMeshInstanced(Mesh* mesh, int subMeshIndex, Material* material,
                                  std::span<const Matrix4x4> matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On,
                                  bool receiveShadows = true, int layer = 0, Camera* camera = nullptr,
                                  LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes);
};

// The light probes of the loaded scenes. Headless: the stored ambient probe (RenderSystem) is what every
// position interpolates to.
class LightProbes
{
public:
    // One probe and one occlusion value per position; both outputs must hold at least as many entries
    // as positions (else ArgumentException, nothing written). An empty occlusion span skips occlusion.
    static void CalculateInterpolatedLightAndOcclusionProbes(std::span<const Vector3> positions,
                                                             std::span<SphericalHarmonicsL2> lightProbes,
                                                             std::span<Vector4> occlusionProbes);
    static void GetInterpolatedProbe(const Vector3& position, SphericalHarmonicsL2& probe);
    // Rebuilds the probe network after scenes changed (counted by RenderSystem::lightProbeRebuildCount).
    static void Tetrahedralize();
};

// Scene-wide render settings.
class RenderSettings
{
public:
    static const SphericalHarmonicsL2& ambientProbe();
    static void SetAmbientProbe(const SphericalHarmonicsL2& probe);
};

} // namespace engine
