/*
 * Keeps property values in a flat array searched from the front by id, where only the first
 * m_count entries are live and the rest are spare storage. The typed setters go through Slot,
 * which finds or appends an entry and stamps its type. The getters go through Find and check that
 * type before reading the matching member, so a value left over from an earlier type is not
 * returned. Clearing resets only the count, which is why Slot must wipe an entry it takes back
 * into use.
 */
#include "engine/render/ShaderProperties.h"

namespace engine {

// Stops at m_count, so entries left behind by Clear are not found. The result points into m_values
// and can dangle once a new id makes the array grow.
const ShaderPropertyValue* ShaderProperties::Find(std::int32_t id) const
{
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_values[i].id == id) return &m_values[i];
    return nullptr;
}

ShaderPropertyValue& ShaderProperties::Slot(std::int32_t id, ShaderPropertyType type)
{
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_values[i].id == id) {
            m_values[i].type = type;
            return m_values[i];
        }
    }
    // Grows only when no spare entry is left. With three entries stored and m_count at 2, the
    // third is reused and m_count becomes 3.
    if (m_count == m_values.size()) m_values.emplace_back();
    ShaderPropertyValue& slot = m_values[m_count++];
    slot.id = id;
    // A spare entry may still carry another property's name, texture and arrays. The numeric
    // members are not reset, because the caller writes the one that goes with the type.
    slot.name.clear();
    slot.type = type;
    slot.texture = nullptr;
    slot.floats.clear();
    slot.vectors.clear();
    return slot;
}

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other)
{
    if (this == &other) return *this;
    // The array grows if needed but never shrinks. Copying two values into five entries overwrites
    // the first two and leaves three spare, and assigning over existing entries lets their buffers
    // be reused.
    if (m_values.size() < other.m_count) m_values.resize(other.m_count);
    for (std::size_t i = 0; i < other.m_count; ++i)
        m_values[i] = other.m_values[i];
    m_count = other.m_count;
    return *this;
}

void ShaderProperties::SetFloat(std::int32_t id, float value)
{
    Slot(id, ShaderPropertyType::Float).floatValue = value;
}

void ShaderProperties::SetInt(std::int32_t id, std::int32_t value)
{
    Slot(id, ShaderPropertyType::Int).intValue = value;
}

void ShaderProperties::SetColor(std::int32_t id, const Color& value)
{
    Slot(id, ShaderPropertyType::Color).vectorValue = Vector4(value.r, value.g, value.b, value.a);
}

void ShaderProperties::SetVector(std::int32_t id, const Vector4& value)
{
    Slot(id, ShaderPropertyType::Vector).vectorValue = value;
}

void ShaderProperties::SetMatrix(std::int32_t id, const Matrix4x4& value)
{
    Slot(id, ShaderPropertyType::Matrix).matrixValue = value;
}

void ShaderProperties::SetTexture(std::int32_t id, Texture* value)
{
    Slot(id, ShaderPropertyType::Texture).texture = value;
}

void ShaderProperties::SetFloatArray(std::int32_t id, std::span<const float> values)
{
    ShaderPropertyValue& slot = Slot(id, ShaderPropertyType::FloatArray);
    // Replaces the old contents, so a shorter array leaves no tail. The span must not view this
    // same slot, as one from GetFloatArray with the same id would: assign cannot read from the
    // vector it overwrites.
    slot.floats.assign(values.begin(), values.end());
}

void ShaderProperties::SetVectorArray(std::int32_t id, std::span<const Vector4> values)
{
    ShaderPropertyValue& slot = Slot(id, ShaderPropertyType::VectorArray);
    slot.vectors.assign(values.begin(), values.end());
}

float ShaderProperties::GetFloat(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr) return 0.0f;
    if (value->type == ShaderPropertyType::Float) return value->floatValue;
    if (value->type == ShaderPropertyType::Int) return static_cast<float>(value->intValue);
    return 0.0f;
}

std::int32_t ShaderProperties::GetInt(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr) return 0;
    if (value->type == ShaderPropertyType::Int) return value->intValue;
    // The cast drops the fraction toward zero: 2.9 reads as 2 and -2.9 as -2. The float has to fit
    // in 32 bits.
    if (value->type == ShaderPropertyType::Float) return static_cast<std::int32_t>(value->floatValue);
    return 0;
}

Color ShaderProperties::GetColor(std::int32_t id) const
{
    // A missing id or a value of another type comes back as all zeros, so alpha is 0 as well.
    Vector4 v = GetVector(id);
    return Color(v.x, v.y, v.z, v.w);
}

Vector4 ShaderProperties::GetVector(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr ||
        (value->type != ShaderPropertyType::Color && value->type != ShaderPropertyType::Vector))
        return Vector4::zero();
    return value->vectorValue;
}

Matrix4x4 ShaderProperties::GetMatrix(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr || value->type != ShaderPropertyType::Matrix) return Matrix4x4::identity();
    return value->matrixValue;
}

Texture* ShaderProperties::GetTexture(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr || value->type != ShaderPropertyType::Texture) return nullptr;
    return value->texture.get();
}

std::span<const float> ShaderProperties::GetFloatArray(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr || value->type != ShaderPropertyType::FloatArray) return {};
    // A view of the stored vector, not a copy: setting this id again can invalidate it.
    return value->floats;
}

std::span<const Vector4> ShaderProperties::GetVectorArray(std::int32_t id) const
{
    const ShaderPropertyValue* value = Find(id);
    if (value == nullptr || value->type != ShaderPropertyType::VectorArray) return {};
    return value->vectors;
}

void ShaderProperties::Set(const ShaderPropertyValue& value)
{
    // The whole entry is overwritten, name included, so a value with an empty name erases one
    // recorded earlier.
    Slot(value.id, value.type) = value;
}

void ShaderProperties::SetName(std::int32_t id, std::string_view name)
{
    // An id without an entry is ignored, so the value has to be set before its name. A name that
    // already matches is not written again.
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_values[i].id == id && m_values[i].name != name) m_values[i].name.assign(name);
}

} // namespace engine
