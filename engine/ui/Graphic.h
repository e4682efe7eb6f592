#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;

// Something drawn on a canvas: a rectangle with a colour, a material and a mesh.
//
// Nothing is drawn: the mesh is built and kept for whoever reads it. Changes mark the graphic dirty
// (layout, vertices, material); the UI's rebuild pass, after the late frame, rebuilds each dirty
// graphic once: UpdateGeometry (which fills the mesh through OnPopulateMesh), then UpdateMaterial.
// Only active, enabled graphics are queued; enabling a graphic marks it all dirty.
//
// A custom mesh graphic derives from Graphic and overrides OnPopulateMesh. The hook receives the
// graphic's own mesh as the last rebuild left it: clear it first.
class Graphic : public Behaviour, public IRectTransformListener
{
public:
    using RequiredComponents = Requires<RectTransform>;

    Graphic();
    ~Graphic() override;

    const Color& color() const { return m_color; }
    virtual void SetColor(const Color& color);
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }
    // The material asset (the render module's material); null draws with the canvas's default.
    Object* material() const { return m_material.get(); }
    void SetMaterial(Object* material);
    // The texture the mesh samples (null: the canvas's white texture).
    virtual Object* mainTexture() const { return nullptr; }

    // A colour multiplied in on top of `color` by selectable transitions and toggles (default white).
    const Color& tint() const { return m_tint; }
    void SetTint(const Color& tint) { m_tint = tint; }

    // The canvas the graphic belongs to: the nearest one above it (or on its object).
    Canvas* canvas() const;
    // Draw order within its canvas's layer, from the UI's last pass; -1 when it is not drawn.
    int depth() const { return m_depth; }

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    bool isLayoutDirty() const { return m_layoutDirty; }
    bool isVerticesDirty() const { return m_verticesDirty; }
    bool isMaterialDirty() const { return m_materialDirty; }

    // Rebuilds what is dirty now (the rebuild pass calls it).
    void Rebuild();

    // The mesh of the last rebuild.
    const VertexHelper& mesh() const { return m_mesh; }
    // Quads of the mesh (four vertices each, in order).
    int quadCount() const { return m_mesh.currentVertCount() / 4; }
    const UIVertex& vertex(int index) const { return m_mesh.GetVertex(index); }

    // Whether a pointer at the screen point may hit this graphic: no canvas group above it turns
    // pointer blocking off. (The rectangle test is the event system's.)
    virtual bool Raycast(const Vector2& screenPoint, const Component* eventCamera) const;

    void OnRectTransformDimensionsChange() override;
    void VisitFields(FieldVisitor& visitor) override;

protected:
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    virtual void UpdateGeometry();
    virtual void UpdateMaterial() {}

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // The graphic's colour as a vertex colour.
    Color32 vertexColor() const { return m_color; }

private:
    friend class UISystem;
    void QueueRebuild();
    void Unregister();

    Color m_color = Color::white();
    Color m_tint = Color::white();
    bool m_raycastTarget = true;
    Ref<Object> m_material;

    VertexHelper m_mesh;
    bool m_layoutDirty = false;
    bool m_verticesDirty = false;
    bool m_materialDirty = false;
    bool m_registered = false;
    bool m_queued = false;
    int m_depth = -1;
};

} // namespace engine
