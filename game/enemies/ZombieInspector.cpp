/*
 * Adds an optional flinch, alternating walks and a sound event to the shared melee zombie. The
 * overrides of activation and spawning run the base step first, while PlayHitReaction uses the
 * base only when no flinch is set.
 */
#include "game/enemies/ZombieInspector.h"

#include "engine/core/FieldVisitor.h"
#include "game/enemies/MeleeZombieImpl.h"
#include "game/enemies/ZombieHitAnimation.h"
#include "game/enemies/ZombieInspectorSettings.h"
#include "game/enemies/ZombieSounds.h"

namespace Vexmoor {

// Matches the extern template declaration in the header: the base's code for this blackboard is
// generated here once.
template class MeleeZombie<ZombieInspectorBlackboard>;

ZombieInspector::ZombieInspector() = default;
ZombieInspector::~ZombieInspector() = default;

void ZombieInspector::VisitFields(engine::FieldVisitor& visitor)
{
    MeleeZombie::VisitFields(visitor);
    engine::Field(visitor, "m_hitAnimation", m_hitAnimation);
}

void ZombieInspector::OnActivate()
{
    MeleeZombie::OnActivate();
    // An enabled flinch counts as playing, so it is switched off until a hit calls Play.
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) flinch->SetEnabled(false);
}

void ZombieInspector::Spawn(const SpawnInfo& spawnInfo)
{
    MeleeZombie::Spawn(spawnInfo);
    if (engine::Animator* animator = m_animator.get())
        animator->SetInteger(ZombieInspectorBlackboard::AnimatorParameters::WALK_ID, s_walkCounter);
    // The counter moves on even when this zombie has no animator.
    s_walkCounter = (s_walkCounter + 1) % WALK_VARIANTS;
}

void ZombieInspector::PlaySound(FAudioClip* clip)
{
    ZombieSounds::Play(clip, transform());
}

void ZombieInspector::PlayHitReaction()
{
    if (ZombieHitAnimation* flinch = m_hitAnimation.get()) {
        flinch->Play();
        return;
    }
    MeleeZombie::PlayHitReaction();
}

} // namespace Vexmoor
