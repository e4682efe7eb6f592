#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/Routine.h"
#include "game/core/Script.h"
#include "game/enemies/ZombieDamage.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class Zombie;
class ZombieBodyPart;
} // namespace Vexmoor

namespace Vexmoor::Enemies {

// The plasma gun's death of a standard zombie: the pose freezes and the body (with its severed parts
// still lying about) burns away behind a glowing edge, then the completion event fires and the zombie
// may be removed; some seconds after the start the zombie's spare parts are thrown by the killing blow.
// Every standard zombie template carries one beside its Zombie.
//
// It works on private copies of the body's and the parts' materials, made once at Initialize. A death
// cut short by deactivation (the zombie returned to its pool) puts the zombie's own materials and the
// animator's speed back in the deactivation hook, so the copy's next life starts clean. Main thread only.
class ZombiePlasmaDeadAnimation final : public Script
{
public:
    static inline const std::int32_t ID_COLOR = engine::Shader::PropertyToID("_DissolverColor");
    static inline const std::int32_t ID_AMOUNT = engine::Shader::PropertyToID("_DissolverAmount");
    static inline const std::int32_t ID_SCALE = engine::Shader::PropertyToID("_DissolverWidth");
    // The edge width written at the start.
    static constexpr float EDGE_WIDTH = 0.11f;
    static constexpr float DEFAULT_SPEED = 0.5f;
    static constexpr float DEFAULT_BODY_PARTS_DELAY = 5.0f;

    ZombiePlasmaDeadAnimation();
    ~ZombiePlasmaDeadAnimation() override;

    // Makes the private copies: of the body material, and of the own material of every part in its slot
    // (empty slots stay empty). Later changes of the sources (a new skin at each spawn) do not reach them.
    void Initialize(engine::Material* bodyMaterial, std::span<const engine::Ref<ZombieBodyPart>> bodyParts);
    // Starts, in this order, the dissolve and the delayed throw of the zombie's parts (the killing blow is
    // recorded as it is now: its force on the zombie, its kind, place, direction and aggressor). Returns at
    // once. Dissolve: the animator stops (speed 0); the body and every part show their copy with the edge
    // colour, nothing dissolved and an edge width of 0.11; each frame the dissolved share grows by the scaled
    // frame time × m_desintegrateSpeed; once it reaches 1 the renderer gets `material` back, the parts
    // their own materials, the animator speed 1, and m_onCompleteAnimation is raised. Throw: after
    // m_spawnBodyPartsDelay seconds of game time, the zombie's SpawnAndThrowBodyParts(blow, true).
    void StartAnimation(const ZombieDamage& damageInfo, engine::Animator* animator,
                        engine::Renderer* mainRenderer, engine::Material* material,
                        std::span<const engine::Ref<ZombieBodyPart>> bodyParts);

    // Raised when the dissolve is finished.
    engine::PersistentEvent<>& OnCompletedAnimation() { return m_onCompleteAnimation; }

    // Sets the float on the body copy and on every part copy.
    void SetFloat(std::int32_t property, float value);
    // Writes the colour, float and width on the body copy and puts it on mainRenderer; the same for every
    // part copy, put on its part.
    void InitializeMaterials(engine::Renderer* mainRenderer,
                             std::span<const engine::Ref<ZombieBodyPart>> bodyParts, std::int32_t colorId,
                             const engine::Color& color, std::int32_t floatId, float value,
                             std::int32_t scaleId, float scale);
    // Puts `material` back on mainRenderer and each part's own material back on its renderer.
    static void RestoreMaterials(engine::Renderer* mainRenderer, engine::Material* material,
                                 std::span<const engine::Ref<ZombieBodyPart>> bodyParts);

    bool IsRunning() const { return m_runningDissolves > 0; }
    engine::Material* BodyCopy() const { return m_material.get(); }
    engine::Material* BodyPartCopy(std::size_t slot) const;
    const engine::Color& color() const { return m_color; }

    // The Zombie on the same object.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    // Restores a dissolve cut short (its routines end with the object).
    void OnDeactivate() override;

private:
    class CapturedDamage;
    static constexpr std::size_t SLOTS = 11;
    using Parts = std::array<engine::Ref<ZombieBodyPart>, SLOTS>;

    static Parts PartsOf(std::span<const engine::Ref<ZombieBodyPart>> bodyParts);
    engine::Routine Dissolve(engine::Ref<engine::Animator> animator,
                             engine::Ref<engine::Renderer> mainRenderer,
                             engine::Ref<engine::Material> material, Parts bodyParts);
    engine::Routine ThrowBodyParts(RagdollBones bone, CapturedDamage damage);
    void Restore();

    engine::Ref<Zombie> m_zombie;
    engine::Color m_color = engine::Color::cyan();
    float m_desintegrateSpeed = DEFAULT_SPEED;
    float m_spawnBodyPartsDelay = DEFAULT_BODY_PARTS_DELAY;
    engine::PersistentEvent<> m_onCompleteAnimation;
    std::unique_ptr<engine::Material> m_material;
    std::vector<std::unique_ptr<engine::Material>> m_bodyPartsMaterials;

    // What a running dissolve must put back if it is cut short.
    int m_runningDissolves = 0;
    engine::Ref<engine::Animator> m_restoreAnimator;
    engine::Ref<engine::Renderer> m_restoreRenderer;
    engine::Ref<engine::Material> m_restoreMaterial;
    Parts m_restoreParts;
};

} // namespace Vexmoor::Enemies
