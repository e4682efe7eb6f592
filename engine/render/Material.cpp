/*
 * Stores shader property values by integer id and converts them to and from named lists for saving
 * and loading. The setters turn a name into its id, write the value and then attach the name,
 * which is what later lets VisitFields list the entry. Loading goes the other way: the lists start
 * from the current values, the visitor updates them, names are checked and a new property set
 * replaces the old one at the end.
 */
#include "engine/render/Material.h"

#include <string>
#include <vector>

#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {

// One name and value pair as it appears in the content. The braces on value make a plain number
// start at 0 instead of indeterminate.
template <class T> struct NamedValue
{
    std::string name;
    T value{};
    void VisitFields(FieldVisitor& visitor)
    {
        Field(visitor, "name", name);
        Field(visitor, "value", value);
    }
};

// Gathers the values of one kind, in property order, for saving (and as the starting point of a load,
// so that a kind absent from the content keeps what the material had).
template <class T, class Get>
std::vector<NamedValue<T>> Collect(const ShaderProperties& properties, ShaderPropertyType type, Get get)
{
    std::vector<NamedValue<T>> out;
    for (const ShaderPropertyValue& value : properties.values())
        if (value.type == type && !value.name.empty()) out.push_back({value.name, get(value)});
    return out;
}

// The index goes into the error's field name: a nameless second float is reported as
// floats[1].name.
template <class T>
void CheckNames(const std::vector<NamedValue<T>>& values, const std::string& path, const char* field)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].name.empty())
            throw ContentException(path, std::string(field) + "[" + std::to_string(i) + "].name",
                                   "a material property needs a name");
}

} // namespace

Material::Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {}

// The base part is built afresh and only its name is copied, so the copy does not take over the
// source's other asset state.
Material::Material(const Material& source)
    : ScriptableAsset(), m_shaderName(source.m_shaderName), m_enableInstancing(source.m_enableInstancing),
      m_properties(source.m_properties)
{
    SetName(source.name());
}

void Material::SetFloat(std::string_view name, float value)
{
    // Without the SetName call below, the value would be stored under its id but left out when the
    // material is saved.
    std::int32_t id = Shader::PropertyToID(name);
    m_properties.SetFloat(id, value);
    m_properties.SetName(id, name);
}

void Material::SetInt(std::string_view name, std::int32_t value)
{
    std::int32_t id = Shader::PropertyToID(name);
    m_properties.SetInt(id, value);
    m_properties.SetName(id, name);
}

void Material::SetColor(std::string_view name, const Color& value)
{
    std::int32_t id = Shader::PropertyToID(name);
    m_properties.SetColor(id, value);
    m_properties.SetName(id, name);
}

void Material::SetVector(std::string_view name, const Vector4& value)
{
    std::int32_t id = Shader::PropertyToID(name);
    m_properties.SetVector(id, value);
    m_properties.SetName(id, name);
}

void Material::SetTexture(std::string_view name, Texture* value)
{
    std::int32_t id = Shader::PropertyToID(name);
    m_properties.SetTexture(id, value);
    m_properties.SetName(id, name);
}

void Material::SetMainTexture(Texture* texture)
{
    SetTexture(std::string_view("_MainTex"), texture);
}

void Material::SetColor(const Color& value)
{
    SetColor(std::string_view("_Color"), value);
}

void Material::CopyPropertiesFromMaterial(const Material& other)
{
    // Replaces the whole set, so properties found only on this material are lost; the shader name
    // and the instancing flag stay.
    if (&other != this) m_properties = other.m_properties;
}

void Material::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "shader", m_shaderName);
    Field(visitor, "enableInstancing", m_enableInstancing);

    auto floats = Collect<float>(m_properties, ShaderPropertyType::Float,
                                 [](const ShaderPropertyValue& v) { return v.floatValue; });
    auto ints = Collect<std::int32_t>(m_properties, ShaderPropertyType::Int,
                                      [](const ShaderPropertyValue& v) { return v.intValue; });
    // Colours share vectorValue with vectors, and only the type tag tells them apart.
    auto colors = Collect<Color>(m_properties, ShaderPropertyType::Color, [](const ShaderPropertyValue& v) {
        return Color(v.vectorValue.x, v.vectorValue.y, v.vectorValue.z, v.vectorValue.w);
    });
    auto vectors = Collect<Vector4>(m_properties, ShaderPropertyType::Vector,
                                    [](const ShaderPropertyValue& v) { return v.vectorValue; });
    auto textures = Collect<Ref<Texture>>(m_properties, ShaderPropertyType::Texture,
                                          [](const ShaderPropertyValue& v) { return v.texture; });
    Field(visitor, "floats", floats);
    Field(visitor, "ints", ints);
    Field(visitor, "colors", colors);
    Field(visitor, "vectors", vectors);
    Field(visitor, "textures", textures);
    // When saving, the lists were throwaway copies and the work ends here.
    if (!visitor.IsLoading()) return;

    // The checks run before m_properties is touched, so a missing name leaves the old values in
    // place, though the shader name and instancing flag have already been visited.
    CheckNames(floats, assetPath(), "floats");
    CheckNames(ints, assetPath(), "ints");
    CheckNames(colors, assetPath(), "colors");
    CheckNames(vectors, assetPath(), "vectors");
    CheckNames(textures, assetPath(), "textures");
    // Values set by id only (no name) cannot be authored: keep them.
    ShaderProperties loaded;
    for (const ShaderPropertyValue& value : m_properties.values())
        if (value.name.empty()) loaded.Set(value);
    // Ids are looked up from the names on each load, so the content needs names alone. A name
    // repeated within a list yields the same id, and the later entry is written last.
    auto add = [&loaded](const std::string& name, auto set) {
        std::int32_t id = Shader::PropertyToID(name);
        set(id);
        loaded.SetName(id, name);
    };
    for (const auto& v : floats)
        add(v.name, [&](std::int32_t id) { loaded.SetFloat(id, v.value); });
    for (const auto& v : ints)
        add(v.name, [&](std::int32_t id) { loaded.SetInt(id, v.value); });
    for (const auto& v : colors)
        add(v.name, [&](std::int32_t id) { loaded.SetColor(id, v.value); });
    for (const auto& v : vectors)
        add(v.name, [&](std::int32_t id) { loaded.SetVector(id, v.value); });
    for (const auto& v : textures)
        add(v.name, [&](std::int32_t id) { loaded.SetTexture(id, v.value.get()); });
    // Replaced whole, so a named property that the loaded lists no longer contain disappears.
    m_properties = loaded;
}

void MaterialPropertyBlock::CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> probes)
{
    m_shCoefficients.assign(probes.begin(), probes.end());
}

void MaterialPropertyBlock::CopyProbeOcclusionArrayFrom(std::span<const Vector4> occlusion)
{
    m_probeOcclusion.assign(occlusion.begin(), occlusion.end());
}

// Empties all three stores, since DrawMeshInstanced uses this to reset a batch drawn without a
// block.
void MaterialPropertyBlock::Clear()
{
    m_properties.Clear();
    m_shCoefficients.clear();
    m_probeOcclusion.clear();
}

} // namespace engine
