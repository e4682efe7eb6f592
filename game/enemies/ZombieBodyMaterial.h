#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Vexmoor {

// A zombie's own copy of its body's material, so that one zombie's skin and dissolve leave the others'
// alone, and the dissolve that fades a dead body out ("_DissolverAmount" rising from 0 past 1).
class ZombieBodyMaterial
{
public:
    ZombieBodyMaterial();
    ~ZombieBodyMaterial();

    // Copies the renderer's material and puts the copy on the renderer; nothing without a renderer or a
    // material.
    void TakeFrom(engine::SkinnedMeshRenderer* body);
    // The copy, or null.
    engine::Material* get() const { return m_material.get(); }
    // Draws one of the skins uniformly (the engine's global random source), puts its main texture on the copy
    // and the dissolve back to 0; the texture, or null without skins or a copy.
    engine::Texture* ApplySkin(const std::vector<engine::Ref<engine::Material>>& skins);
    void SetFloat(std::int32_t id, float value);

    // The dissolve: started at 0, advanced by speed × dt each late frame and written to the copy, complete
    // once past 1.
    void BeginDissolve();
    void UpdateDissolve(float speed, float dt);
    void ResetDissolve();
    bool isDissolving() const { return m_isDissolver; }
    bool isDissolveCompleted() const { return m_isDissolverCompleted; }
    float dissolverTime() const { return m_dissolverTime; }

private:
    std::unique_ptr<engine::Material> m_own;
    engine::Ref<engine::Material> m_material;
    float m_dissolverTime = 0.0f;
    bool m_isDissolver = false;
    bool m_isDissolverCompleted = false;
};

} // namespace Vexmoor
