#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;
class Transform;

// Makes an object visible: materials, shadow settings and world bounds. Headless: the render system
// decides visibility against the main camera each frame (isVisible) and tells the behaviours of the
// renderer's object (OnBecameVisible / OnBecameInvisible), whether those behaviours are enabled or not.
// A disabled renderer, or one on an inactive object, is not visible.
//
// Materials: the shared materials are assets used as they are. material() / materials() give this
// renderer its own copies ("<name> (Instance)"), made on first use and owned by the renderer; replacing
// a slot's copy destroys it.
class Renderer : public Component
{
public:
    Renderer();
    ~Renderer() override;

    // Whether the main camera saw it at the last visibility pass.
    bool isVisible() const { return m_visible; }
    // World-space bounds.
    Bounds bounds() const { return ComputeBounds(); }

    ShadowCastingMode shadowCastingMode() const { return m_shadowCastingMode; }
    void SetShadowCastingMode(ShadowCastingMode mode) { m_shadowCastingMode = mode; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }
    bool allowOcclusionWhenDynamic() const { return m_allowOcclusionWhenDynamic; }
    void SetAllowOcclusionWhenDynamic(bool allow) { m_allowOcclusionWhenDynamic = allow; }
    // The order it draws in among the renderers of its sorting layer (UI canvases included): higher
    // draws later, on top. Authored as "sortingOrder" (default 0).
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Slot 0 (null when there is none). Setting grows the list to one slot.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    int materialCount() const { return static_cast<int>(m_materials.size()); }
    std::vector<Material*> sharedMaterials() const;
    void GetSharedMaterials(std::vector<Material*>& out) const;
    void SetSharedMaterials(std::span<Material* const> materials);

    // This renderer's own copy of slot 0, made on first use; null when the slot is empty.
    Material* material();
    // Uses the material as it is in slot 0 (as SetSharedMaterial).
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every slot.
    std::vector<Material*> materials();
    void SetMaterials(std::span<Material* const> materials) { SetSharedMaterials(materials); }

    bool HasPropertyBlock() const { return !m_propertyBlock.isEmpty(); }
    void SetPropertyBlock(const MaterialPropertyBlock& properties) { m_propertyBlock = properties; }
    void GetPropertyBlock(MaterialPropertyBlock& properties) const { properties = m_propertyBlock; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    virtual Bounds ComputeBounds() const;
    // A point box at the object's position (renderers without geometry).
    Bounds PointBounds() const;
    // The box of local bounds carried through a transform (the eight corners).
    static Bounds TransformBounds(const Bounds& local, const Transform& transform);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class RenderSystem;

    // Off the render system's list of renderers (the layout's), if on it.
    void Unlist();
    // What a drawn renderer does over a frame's time as it is laid out (a trail records its points).
    virtual void Advance(float /*deltaTime*/) {}

    Material* InstanceOf(std::size_t slot);
    void ReleaseInstance(Material* material);

    std::vector<Ref<Material>> m_materials;
    std::vector<std::unique_ptr<Material>> m_instances; // copies this renderer made and owns
    MaterialPropertyBlock m_propertyBlock;
    ShadowCastingMode m_shadowCastingMode = ShadowCastingMode::On;
    bool m_receiveShadows = true;
    bool m_allowOcclusionWhenDynamic = true;
    int m_sortingOrder = 0;
    bool m_visible = false;
    bool m_registered = false; // on the render system's list
    bool m_roomKept = false;   // keeps a place in that list
};

// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    Mesh* sharedMesh() const { return m_sharedMesh.get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    Ref<Mesh> m_sharedMesh;
};

// Draws the mesh of its object's MeshFilter; its bounds are the mesh's, carried to world space.
class MeshRenderer : public Renderer
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

protected:
    Bounds ComputeBounds() const override;
};

enum class SkinQuality
{
    Auto = 0,
    Bone1 = 1,
    Bone2 = 2,
    Bone4 = 4,
};

template <> struct EnumNames<SkinQuality>
{
    static constexpr EnumEntry entries[] = {{"Auto", 0}, {"Bone1", 1}, {"Bone2", 2}, {"Bone4", 4}};
};

// A mesh deformed by bones. Its bounds are its local bounds (the mesh's unless set) relative to the root
// bone (or to its own transform without one).
class SkinnedMeshRenderer : public Renderer
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    Mesh* sharedMesh() const { return m_sharedMesh.get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }
    const std::vector<Ref<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { m_bones = std::move(bones); }
    Transform* rootBone() const { return m_rootBone.get(); }
    void SetRootBone(Transform* bone) { m_rootBone = bone; }

    bool updateWhenOffscreen() const { return m_updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_updateWhenOffscreen = update; }
    bool skinnedMotionVectors() const { return m_skinnedMotionVectors; }
    void SetSkinnedMotionVectors(bool enabled) { m_skinnedMotionVectors = enabled; }
    SkinQuality quality() const { return m_quality; }
    void SetQuality(SkinQuality quality) { m_quality = quality; }

    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& bounds);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    Bounds ComputeBounds() const override;

private:
    Ref<Mesh> m_sharedMesh;
    std::vector<Ref<Transform>> m_bones;
    Ref<Transform> m_rootBone;
    bool m_updateWhenOffscreen = false;
    bool m_skinnedMotionVectors = true;
    SkinQuality m_quality = SkinQuality::Auto;
    bool m_hasLocalBounds = false;
    Bounds m_localBounds;
};

} // namespace engine
