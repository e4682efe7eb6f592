#pragma once

#include <string>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

enum class FilterMode
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};

enum class TextureWrapMode
{
    Repeat = 0,
    Clamp = 1,
    Mirror = 2,
};

template <> struct EnumNames<FilterMode>
{
    static constexpr EnumEntry entries[] = {{"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2}};
};

template <> struct EnumNames<TextureWrapMode>
{
    static constexpr EnumEntry entries[] = {{"Repeat", 0}, {"Clamp", 1}, {"Mirror", 2}};
};

// An image asset. Headless: only its size and sampling settings exist.
class Texture : public ScriptableAsset
{
public:
    Texture() = default;
    Texture(int width, int height);
    ~Texture() override = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Sizes must be positive: anything else throws ArgumentOutOfRangeException.
    void SetSize(int width, int height);
    FilterMode filterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    void VisitFields(FieldVisitor& visitor) override;
    // Checks the loaded size (ContentException naming the asset and the field).
    void OnAfterLoad() override;

private:
    int m_width = 1;
    int m_height = 1;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
};

} // namespace engine
