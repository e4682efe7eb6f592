#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace Vexmoor {

// The materials of a character with several renderers, so that one shader value (the dissolve
// amount, the spawn colour) is set on all of them at once.
class MaterialSet
{
public:
    static constexpr std::size_t INITIAL_CAPACITY = 16;

    MaterialSet();

    // List operations; duplicates are allowed. RemoveAt throws std::out_of_range outside the list.
    void Add(engine::Material* material);
    void Remove(engine::Material* material);
    void RemoveAt(int index);
    int Count() const { return static_cast<int>(m_materials.size()); }
    engine::Material* At(int index) const { return m_materials.at(static_cast<std::size_t>(index)).get(); }

    // Sets the float property on every material in list order (materials that are gone are skipped).
    void SetFloat(std::int32_t id, float value);
    void SetFloat(std::string_view name, float value);

    void VisitFields(engine::FieldVisitor& visitor);

private:
    std::vector<engine::Ref<engine::Material>> m_materials;
};

} // namespace Vexmoor
