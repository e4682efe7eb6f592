#pragma once

#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"

namespace engine {

// A font for text labels: its point size, line height and default material.
class Font : public ScriptableAsset
{
public:
    float pointSize() const { return m_pointSize; }
    void SetPointSize(float size) { m_pointSize = size; }
    float lineHeight() const { return m_lineHeight; }
    void SetLineHeight(float height) { m_lineHeight = height; }
    Object* material() const { return m_material.get(); }
    void SetMaterial(Object* material) { m_material = material; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    float m_pointSize = 36.0f;
    float m_lineHeight = 36.0f;
    Ref<Object> m_material;
};

} // namespace engine
