#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/SphericalHarmonicsL2.h"

namespace engine {

// A shader name and the values of its properties. Materials loaded from content are shared by every
// renderer that names them; Renderer::material() makes a renderer its own copy.
class Material : public ScriptableAsset
{
public:
    Material() = default;
    explicit Material(std::string shaderName);
    // A copy of the source's shader, settings and property values, under the source's name.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;
    ~Material() override = default;

    const std::string& shaderName() const { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }
    bool enableInstancing() const { return m_enableInstancing; }
    void SetEnableInstancing(bool enable) { m_enableInstancing = enable; }

    bool HasProperty(std::int32_t id) const { return m_properties.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    void SetFloat(std::int32_t id, float value) { m_properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value);
    void SetInt(std::int32_t id, std::int32_t value) { m_properties.SetInt(id, value); }
    void SetInt(std::string_view name, std::int32_t value);
    void SetColor(std::int32_t id, const Color& value) { m_properties.SetColor(id, value); }
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::int32_t id, const Vector4& value) { m_properties.SetVector(id, value); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetTexture(std::int32_t id, Texture* value) { m_properties.SetTexture(id, value); }
    void SetTexture(std::string_view name, Texture* value);

    float GetFloat(std::int32_t id) const { return m_properties.GetFloat(id); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    std::int32_t GetInt(std::int32_t id) const { return m_properties.GetInt(id); }
    std::int32_t GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    Color GetColor(std::int32_t id) const { return m_properties.GetColor(id); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Vector4 GetVector(std::int32_t id) const { return m_properties.GetVector(id); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Texture* GetTexture(std::int32_t id) const { return m_properties.GetTexture(id); }
    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

    // The "_MainTex" texture and the "_Color" colour.
    Texture* mainTexture() const { return GetTexture(MAIN_TEXTURE_ID); }
    void SetMainTexture(Texture* texture);
    Color color() const { return GetColor(COLOR_ID); }
    void SetColor(const Color& value);

    // Takes over every property value of the other material (shader and settings stay).
    void CopyPropertiesFromMaterial(const Material& other);

    const ShaderProperties& properties() const { return m_properties; }

    // Content: "shader", "enableInstancing", and the values by kind, each an array of
    // { "name": ..., "value": ... }: "floats", "ints", "colors", "vectors", "textures" (asset references).
    void VisitFields(FieldVisitor& visitor) override;

    static constexpr std::int32_t MAIN_TEXTURE_ID = StringToHash("_MainTex");
    static constexpr std::int32_t COLOR_ID = StringToHash("_Color");

private:
    std::string m_shaderName = "Standard";
    bool m_enableInstancing = false;
    ShaderProperties m_properties;
};

// Per-draw property overrides: given to a renderer or to an instanced draw without touching the
// material. Also carries the light-probe data of instanced draws.
class MaterialPropertyBlock
{
public:
    void SetFloat(std::int32_t id, float value) { m_properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetInt(std::int32_t id, std::int32_t value) { m_properties.SetInt(id, value); }
    void SetColor(std::int32_t id, const Color& value) { m_properties.SetColor(id, value); }
    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(std::int32_t id, const Vector4& value) { m_properties.SetVector(id, value); }
    void SetMatrix(std::int32_t id, const Matrix4x4& value) { m_properties.SetMatrix(id, value); }
    void SetTexture(std::int32_t id, Texture* value) { m_properties.SetTexture(id, value); }
    void SetFloatArray(std::int32_t id, std::span<const float> values)
    {
        m_properties.SetFloatArray(id, values);
    }
    void SetVectorArray(std::int32_t id, std::span<const Vector4> values)
    {
        m_properties.SetVectorArray(id, values);
    }
    void SetVectorArray(std::string_view name, std::span<const Vector4> values)
    {
        SetVectorArray(Shader::PropertyToID(name), values);
    }

    float GetFloat(std::int32_t id) const { return m_properties.GetFloat(id); }
    std::int32_t GetInt(std::int32_t id) const { return m_properties.GetInt(id); }
    Color GetColor(std::int32_t id) const { return m_properties.GetColor(id); }
    Vector4 GetVector(std::int32_t id) const { return m_properties.GetVector(id); }
    Matrix4x4 GetMatrix(std::int32_t id) const { return m_properties.GetMatrix(id); }
    Texture* GetTexture(std::int32_t id) const { return m_properties.GetTexture(id); }
    std::span<const float> GetFloatArray(std::int32_t id) const { return m_properties.GetFloatArray(id); }
    std::span<const Vector4> GetVectorArray(std::int32_t id) const { return m_properties.GetVectorArray(id); }
    bool HasProperty(std::int32_t id) const { return m_properties.Has(id); }

    // Per-instance light probes and probe occlusion of an instanced draw.
    void CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2> probes);
    void CopyProbeOcclusionArrayFrom(std::span<const Vector4> occlusion);
    std::span<const SphericalHarmonicsL2> shCoefficients() const { return m_shCoefficients; }
    std::span<const Vector4> probeOcclusion() const { return m_probeOcclusion; }

    bool isEmpty() const
    {
        return m_properties.empty() && m_shCoefficients.empty() && m_probeOcclusion.empty();
    }
    // Forgets every value; the storage is kept for reuse.
    void Clear();

    const ShaderProperties& properties() const { return m_properties; }

private:
    ShaderProperties m_properties;
    std::vector<SphericalHarmonicsL2> m_shCoefficients;
    std::vector<Vector4> m_probeOcclusion;
};

} // namespace engine
