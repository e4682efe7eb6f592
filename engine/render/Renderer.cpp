/*
 * Manages a renderer's material slots, its place on the render system's list and its world bounds,
 * then builds the mesh and skinned variants on top. A slot names either a shared asset or a copy
 * held in m_instances. The setters write the new slots first and release old copies afterwards,
 * because the release looks at what the slots still name. Creation reserves room in the list,
 * activation joins it, and leaving waits while the renderer is still visible, except on
 * destruction. Bounds go through the virtual ComputeBounds, where subclasses choose a local box
 * and the transform that carries it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const
{
    return m_materials.empty() ? nullptr : m_materials.front().get();
}

void Renderer::SetSharedMaterial(Material* material)
{
    // front() needs a slot to exist, so an empty list gets one first. Slots after the first are
    // left untouched.
    if (m_materials.empty()) m_materials.emplace_back();
    Material* previous = m_materials.front().get();
    m_materials.front() = material;
    // This has to follow the overwrite: ReleaseInstance keeps any copy a slot still names, so
    // calling it earlier would leave the old copy alive.
    if (previous != material) ReleaseInstance(previous);
}

std::vector<Material*> Renderer::sharedMaterials() const
{
    std::vector<Material*> out;
    GetSharedMaterials(out);
    return out;
}

void Renderer::GetSharedMaterials(std::vector<Material*>& out) const
{
    out.clear();
    for (const Ref<Material>& material : m_materials)
        out.push_back(material.get());
}

void Renderer::SetSharedMaterials(std::span<Material* const> materials)
{
    // The old pointers are noted before assign replaces the slots, then each is released unless a
    // new slot names it. A copy that sat in two slots comes up twice; the second time it is no
    // longer in m_instances and nothing happens.
    std::vector<Material*> previous;
    GetSharedMaterials(previous);
    m_materials.assign(materials.begin(), materials.end());
    for (Material* material : previous)
        ReleaseInstance(material);
}

Material* Renderer::material()
{
    return m_materials.empty() ? nullptr : InstanceOf(0);
}

std::vector<Material*> Renderer::materials()
{
    std::vector<Material*> out;
    // Empty slots give null entries, so positions in the result match slot numbers. Two slots
    // naming the same asset end up with two separate copies.
    for (std::size_t i = 0; i < m_materials.size(); ++i)
        out.push_back(InstanceOf(i));
    return out;
}

// The slot must be below m_materials.size(), as there is no check here. A material already in
// m_instances is returned as it is, so repeated calls neither copy again nor add the suffix twice.
Material* Renderer::InstanceOf(std::size_t slot)
{
    Material* current = m_materials[slot].get();
    if (current == nullptr) return nullptr;
    for (const std::unique_ptr<Material>& instance : m_instances)
        if (instance.get() == current) return current;
    auto copy = std::make_unique<Material>(*current);
    copy->SetName(current->name() + " (Instance)");
    // The raw pointer is taken before the move, which leaves copy null.
    Material* made = copy.get();
    m_instances.push_back(std::move(copy));
    m_materials[slot] = made;
    return made;
}

// Destroys a copy once no slot names it. Shared assets are never found in m_instances, so they are
// left alone. Pointers to the copy handed out earlier by material() dangle afterwards.
void Renderer::ReleaseInstance(Material* material)
{
    if (material == nullptr) return;
    for (const Ref<Material>& used : m_materials)
        if (used.get() == material) return;
    auto owned = std::find_if(
        m_instances.begin(), m_instances.end(),
        [material](const std::unique_ptr<Material>& instance) { return instance.get() == material; });
    if (owned != m_instances.end()) m_instances.erase(owned);
}

Bounds Renderer::ComputeBounds() const
{
    return PointBounds();
}

Bounds Renderer::PointBounds() const
{
    const Transform* t = transform();
    return Bounds(t != nullptr ? t->position() : Vector3::zero(), Vector3::zero());
}

Bounds Renderer::TransformBounds(const Bounds& local, const Transform& transform)
{
    const Matrix4x4& m = transform.localToWorldMatrix();
    Vector3 min = local.min();
    Vector3 max = local.max();
    Bounds world(m.MultiplyPoint3x4(min), Vector3::zero());
    // The low three bits of corner pick max or min for x, y and z: corner 5 (binary 101) is max.x,
    // min.y, max.z. Corner 0 already seeded the box, hence the start at 1. All eight are needed
    // because a rotation can make any of them the outermost.
    for (int corner = 1; corner < 8; ++corner) {
        Vector3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        world.Encapsulate(m.MultiplyPoint3x4(p));
    }
    return world;
}

void Renderer::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "materials", m_materials);
    Field(visitor, "shadowCastingMode", m_shadowCastingMode);
    Field(visitor, "receiveShadows", m_receiveShadows);
    Field(visitor, "allowOcclusionWhenDynamic", m_allowOcclusionWhenDynamic);
    Field(visitor, "sortingOrder", m_sortingOrder);
    // Loading can replace the slots without passing through the setters, so their release step has
    // to be made up for here.
    if (visitor.IsLoading()) {
        // Copies that no slot names any more go.
        std::erase_if(m_instances, [this](const std::unique_ptr<Material>& instance) {
            return std::none_of(
                m_materials.begin(), m_materials.end(),
                [&instance](const Ref<Material>& used) { return used.get() == instance.get(); });
        });
    }
}

void Renderer::OnCreate()
{
    Component::OnCreate();
    RenderSystem::Current().KeepRoomForRenderer();
    // Remembers the reservation so that OnDestroyed gives it back once, and only if it was made.
    m_roomKept = true;
}

void Renderer::OnActivate()
{
    Component::OnActivate();
    if (m_registered) return; // no longer drawn and still visible: the layout has not told it yet
    RenderSystem::Current().AddRenderer(*this);
    m_registered = true;
}

void Renderer::OnDeactivate()
{
    // A visible renderer stays listed until the layout tells it it became invisible.
    if (!m_visible) Unlist();
    Component::OnDeactivate();
}

void Renderer::OnDestroyed()
{
    // Here the renderer leaves the list even while visible, since the list must not keep one that
    // is being destroyed. Its room is given back only after that.
    Unlist();
    if (m_roomKept) {
        if (RenderSystem* system = RenderSystem::TryCurrent()) system->ReleaseRoomForRenderer();
        m_roomKept = false;
    }
    Component::OnDestroyed();
}

void Renderer::Unlist()
{
    if (!m_registered) return;
    // With no current render system there is nothing to leave, but the flag is still cleared, so a
    // second call does nothing.
    if (RenderSystem* system = RenderSystem::TryCurrent()) system->RemoveRenderer(*this);
    m_registered = false;
}

void MeshFilter::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "mesh", m_sharedMesh);
}

Bounds MeshRenderer::ComputeBounds() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    // A missing filter and a filter without a mesh both end here, so the transform is used only
    // when there is a box to carry.
    if (mesh == nullptr) return PointBounds();
    return TransformBounds(mesh->bounds(), *transform());
}

Bounds SkinnedMeshRenderer::localBounds() const
{
    // A box that was set wins over the mesh's, even if the mesh changes later. With neither, the
    // result is a default Bounds.
    if (m_hasLocalBounds) return m_localBounds;
    const Mesh* mesh = m_sharedMesh.get();
    return mesh != nullptr ? mesh->bounds() : Bounds();
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& bounds)
{
    m_localBounds = bounds;
    m_hasLocalBounds = true;
}

// The root bone places the box when there is one, so the bounds follow the skeleton even when it
// moves away from the object.
Bounds SkinnedMeshRenderer::ComputeBounds() const
{
    const Transform* origin = m_rootBone.get();
    if (origin == nullptr) origin = transform();
    return TransformBounds(localBounds(), *origin);
}

void SkinnedMeshRenderer::VisitFields(FieldVisitor& visitor)
{
    Renderer::VisitFields(visitor);
    Field(visitor, "mesh", m_sharedMesh);
    Field(visitor, "bones", m_bones);
    Field(visitor, "rootBone", m_rootBone);
    Field(visitor, "updateWhenOffscreen", m_updateWhenOffscreen);
    Field(visitor, "skinnedMotionVectors", m_skinnedMotionVectors);
    Field(visitor, "quality", m_quality);
    // The flag is visited apart from the box: a loaded localBounds record has no effect on
    // localBounds() while this is false.
    Field(visitor, "hasLocalBounds", m_hasLocalBounds);
    if (visitor.BeginRecord("localBounds")) {
        Field(visitor, "center", m_localBounds.center);
        Field(visitor, "extents", m_localBounds.extents);
        visitor.EndRecord();
    }
}

} // namespace engine
