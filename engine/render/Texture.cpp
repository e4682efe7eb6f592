/*
 * Enforces a positive texture size on both ways in: SetSize checks before storing, while loading
 * fills the fields directly and OnAfterLoad checks them afterwards.
 */
#include "engine/render/Texture.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"

namespace engine {

Texture::Texture(int width, int height)
{
    SetSize(width, height);
}

void Texture::SetSize(int width, int height)
{
    // Both sizes are checked before either is stored, so a throw leaves the old size whole.
    if (width <= 0 || height <= 0)
        throw ArgumentOutOfRangeException("Texture '" + name() + "': size " + std::to_string(width) + " x " +
                                          std::to_string(height) + " is not positive");
    m_width = width;
    m_height = height;
}

void Texture::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "width", m_width);
    Field(visitor, "height", m_height);
    Field(visitor, "filterMode", m_filterMode);
    Field(visitor, "wrapMode", m_wrapMode);
}

void Texture::OnAfterLoad()
{
    // Width is tested first, so when both are bad only the width is reported.
    if (m_width <= 0)
        throw ContentException(assetPath(), "width", "must be positive, got " + std::to_string(m_width));
    if (m_height <= 0)
        throw ContentException(assetPath(), "height", "must be positive, got " + std::to_string(m_height));
}

} // namespace engine
