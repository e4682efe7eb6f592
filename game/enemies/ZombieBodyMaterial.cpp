/*
 * Gives a body its own material and writes the skin and the dissolve to it. TakeFrom has to come
 * first: until it has made a copy, ApplySkin returns null and SetFloat does nothing. The dissolve
 * timer runs apart from the material, from BeginDissolve through repeated UpdateDissolve calls to
 * ResetDissolve.
 */
#include "game/enemies/ZombieBodyMaterial.h"

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

namespace {
const std::int32_t DISSOLVER_ID = engine::Shader::PropertyToID("_DissolverAmount");
} // namespace

ZombieBodyMaterial::ZombieBodyMaterial() = default;
ZombieBodyMaterial::~ZombieBodyMaterial() = default;

void ZombieBodyMaterial::TakeFrom(engine::SkinnedMeshRenderer* body)
{
    if (body == nullptr) return;
    const engine::Material* shared = body->sharedMaterial();
    if (shared == nullptr) return;
    m_own = std::make_unique<engine::Material>(*shared);
    m_own->SetName(shared->name() + " (Instance)");
    m_material = m_own.get();
    body->SetSharedMaterial(m_own.get());
}

engine::Texture* ZombieBodyMaterial::ApplySkin(const std::vector<engine::Ref<engine::Material>>& skins)
{
    engine::Material* material = m_material.get();
    if (skins.empty() || material == nullptr) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(skins.size()));
    const engine::Material* skin = skins[static_cast<std::size_t>(index)].get();
    engine::Texture* texture = skin != nullptr ? skin->mainTexture() : nullptr;
    // An empty skin slot clears the texture instead of keeping the old one, so a null result does
    // not always mean that nothing changed.
    material->SetMainTexture(texture);
    material->SetFloat(DISSOLVER_ID, 0.0f);
    return texture;
}

void ZombieBodyMaterial::SetFloat(std::int32_t id, float value)
{
    if (engine::Material* material = m_material.get()) material->SetFloat(id, value);
}

void ZombieBodyMaterial::BeginDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = true;
    m_isDissolverCompleted = false;
}

void ZombieBodyMaterial::UpdateDissolve(float speed, float dt)
{
    // Once complete, the last amount stays on the material, and isDissolving remains true until
    // ResetDissolve.
    if (!m_isDissolver || m_isDissolverCompleted) return;
    m_dissolverTime += speed * dt;
    SetFloat(DISSOLVER_ID, m_dissolverTime);
    // Exactly 1 is not yet complete: at 0.25 per step the fourth step writes 1.0 and the fifth
    // writes 1.25 and completes.
    m_isDissolverCompleted = m_dissolverTime > 1.0f;
}

// Clears only the timer and flags; the amount on the material stays until ApplySkin writes 0.
void ZombieBodyMaterial::ResetDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = false;
    m_isDissolverCompleted = false;
}

} // namespace Vexmoor
