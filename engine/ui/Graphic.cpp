/*
 * Tracks what changed on a graphic and merges repeated changes into one queued rebuild. The dirty
 * setters raise a flag and call QueueRebuild, which passes a registered graphic that is not yet
 * queued to the current UISystem. Rebuild then clears the flags and runs UpdateGeometry, which
 * fills m_mesh through OnPopulateMesh, and UpdateMaterial, each only if its flag was set.
 * Activation registers the graphic and marks it all dirty; deactivation and destruction unregister
 * it.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(const Color& color)
{
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b && color.a == m_color.a) return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(Object* material)
{
    if (m_material.get() == material) return;
    m_material = material;
    SetMaterialDirty();
}

Canvas* Graphic::canvas() const
{
    // The walk starts at the graphic's own object, so a canvas there is found before one higher
    // up.
    for (Transform* t = transform(); t != nullptr; t = t->parent())
        if (auto* found = t->gameObject()->GetComponent<Canvas>()) return found;
    return nullptr;
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    m_layoutDirty = true;
    QueueRebuild();
}

void Graphic::SetVerticesDirty()
{
    m_verticesDirty = true;
    QueueRebuild();
}

void Graphic::SetMaterialDirty()
{
    m_materialDirty = true;
    QueueRebuild();
}

void Graphic::QueueRebuild()
{
    // A flag raised while unregistered stays set without queueing; OnActivate marks everything
    // dirty after registering.
    if (!m_registered || m_queued) return;
    if (UISystem* ui = UISystem::Current()) {
        m_queued = true;
        ui->QueueRebuild(*this);
    }
}

void Graphic::Rebuild()
{
    // The flags are copied and cleared before the hooks run, so a change made inside a hook stays
    // marked instead of being wiped.
    const bool vertices = m_verticesDirty;
    const bool material = m_materialDirty;
    m_layoutDirty = false;
    m_verticesDirty = false;
    m_materialDirty = false;
    if (vertices) UpdateGeometry();
    if (material) UpdateMaterial();
}

void Graphic::UpdateGeometry()
{
    OnPopulateMesh(m_mesh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect r = rt->rect();
    const Color32 color = vertexColor();
    vh.AddVert(Vector3(r.xMin(), r.yMin(), 0.0f), color, Vector2(0.0f, 0.0f));
    vh.AddVert(Vector3(r.xMin(), r.yMax(), 0.0f), color, Vector2(0.0f, 1.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMax(), 0.0f), color, Vector2(1.0f, 1.0f));
    vh.AddVert(Vector3(r.xMax(), r.yMin(), 0.0f), color, Vector2(1.0f, 0.0f));
    // Both triangles share the diagonal between corners 0 and 2 and wind the same way.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

bool Graphic::Raycast(const Vector2& /*screenPoint*/, const Component* /*eventCamera*/) const
{
    return CanvasGroup::Combine(*gameObject()).blocksRaycasts;
}

void Graphic::OnRectTransformDimensionsChange()
{
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "color", m_color);
    Field(visitor, "raycastTarget", m_raycastTarget);
    Field(visitor, "material", m_material);
}

void Graphic::OnActivate()
{
    Behaviour::OnActivate();
    if (UISystem* ui = UISystem::Current()) {
        ui->RegisterGraphic(*this);
        m_registered = true;
    }
    // This must follow registration, since QueueRebuild ignores an unregistered graphic.
    SetAllDirty();
}

void Graphic::OnDeactivate()
{
    Unregister();
    Behaviour::OnDeactivate();
}

void Graphic::OnDestroyed()
{
    Unregister();
    Behaviour::OnDestroyed();
}

void Graphic::Unregister()
{
    // Deactivation and destruction both come here; the flag makes a second call skip the UISystem.
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterGraphic(*this);
    m_registered = false;
    m_queued = false;
    m_depth = -1;
}

} // namespace engine
