/*
 * Keeps material references in the order they were added and writes one float through those that
 * still resolve. Entries whose material is gone keep their place and still count until they are
 * removed.
 */
#include "game/enemies/MaterialSet.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/ShaderProperties.h"

namespace Vexmoor {

MaterialSet::MaterialSet()
{
    m_materials.reserve(INITIAL_CAPACITY);
}

void MaterialSet::Add(engine::Material* material)
{
    m_materials.emplace_back(material);
}

void MaterialSet::Remove(engine::Material* material)
{
    // Stops at the first match, so a material added twice needs two removals; an unknown one
    // changes nothing.
    auto found = std::find_if(
        m_materials.begin(), m_materials.end(),
        [material](const engine::Ref<engine::Material>& entry) { return entry.unsafeGet() == material; });
    if (found != m_materials.end()) m_materials.erase(found);
}

void MaterialSet::RemoveAt(int index)
{
    // Erasing outside the list would be undefined behaviour; with 3 entries, 0 to 2 pass and 3
    // throws.
    if (index < 0 || index >= Count()) throw std::out_of_range("MaterialSet::RemoveAt: index out of range");
    m_materials.erase(m_materials.begin() + index);
}

void MaterialSet::SetFloat(std::int32_t id, float value)
{
    for (const engine::Ref<engine::Material>& entry : m_materials)
        if (engine::Material* material = entry.get()) material->SetFloat(id, value);
}

void MaterialSet::SetFloat(std::string_view name, float value)
{
    SetFloat(engine::Shader::PropertyToID(name), value);
}

void MaterialSet::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "m_materials", m_materials);
}

} // namespace Vexmoor
