#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

// Shader property names and their ids. An id is the engine's stable string hash of the name, so
// ids computed in code, in content and in other modules agree.
class Shader
{
public:
    static std::int32_t PropertyToID(std::string_view name) { return StringToHash(name); }
};

enum class ShaderPropertyType
{
    Float,
    Int,
    Color,
    Vector,
    Matrix,
    Texture,
    FloatArray,
    VectorArray,
};

// One named value of a material or a property block.
struct ShaderPropertyValue
{
    std::int32_t id = 0;
    std::string name; // empty when the value was only ever set by id
    ShaderPropertyType type = ShaderPropertyType::Float;
    float floatValue = 0.0f;
    std::int32_t intValue = 0;
    Vector4 vectorValue; // colours are kept as (r, g, b, a)
    Matrix4x4 matrixValue;
    Ref<Texture> texture;
    std::vector<float> floats;
    std::vector<Vector4> vectors;
};

// A small list of property values keyed by id, shared by materials and property blocks. Setting an
// existing id overwrites its value (and its type) in place, so steady-state updates do not allocate.
// Reading an id that is not there gives the type's zero (null for textures, empty for arrays, the
// identity for matrices).
// Floats and ints read each other, as do colours and vectors.
class ShaderProperties
{
public:
    bool Has(std::int32_t id) const { return Find(id) != nullptr; }
    const ShaderPropertyValue* Find(std::int32_t id) const;

    void SetFloat(std::int32_t id, float value);
    void SetInt(std::int32_t id, std::int32_t value);
    void SetColor(std::int32_t id, const Color& value);
    void SetVector(std::int32_t id, const Vector4& value);
    void SetMatrix(std::int32_t id, const Matrix4x4& value);
    void SetTexture(std::int32_t id, Texture* value);
    void SetFloatArray(std::int32_t id, std::span<const float> values);
    void SetVectorArray(std::int32_t id, std::span<const Vector4> values);

    float GetFloat(std::int32_t id) const;
    std::int32_t GetInt(std::int32_t id) const;
    Color GetColor(std::int32_t id) const;
    Vector4 GetVector(std::int32_t id) const;
    Matrix4x4 GetMatrix(std::int32_t id) const;
    Texture* GetTexture(std::int32_t id) const;
    std::span<const float> GetFloatArray(std::int32_t id) const;
    std::span<const Vector4> GetVectorArray(std::int32_t id) const;

    // Copies a whole value (id, name, type and contents) into its slot.
    void Set(const ShaderPropertyValue& value);
    // Records the name behind an id (for saving and for messages).
    void SetName(std::int32_t id, std::string_view name);

    std::span<const ShaderPropertyValue> values() const { return {m_values.data(), m_count}; }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Forgets every value; the storage is kept for reuse.
    void Clear() { m_count = 0; }

    ShaderProperties() = default;
    ShaderProperties(const ShaderProperties& other) { *this = other; }
    ShaderProperties& operator=(const ShaderProperties& other);

private:
    ShaderPropertyValue& Slot(std::int32_t id, ShaderPropertyType type);

    std::vector<ShaderPropertyValue> m_values; // the first m_count are in use
    std::size_t m_count = 0;
};

} // namespace engine
