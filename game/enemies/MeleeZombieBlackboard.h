#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

class EnemySpawner;
class LevelSettings;

// The AI state that the walking melee zombies with a single body hit volume share (the monk and the
// inspector zombies, MeleeZombie): the spawn's records, health and bite damage, the state flags, the last
// state tag of the animator and the animator commands both animators answer alike. S is the kind's
// settings asset. Made by the zombie when it is created and refreshed at every activation.
template <class S> class MeleeZombieBlackboard : public Blackboard
{
public:
    using Settings = S;

    engine::Ref<S> settings;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<LevelSettings> levelSettings;
    float health = 0.0f;
    // The bite's damage.
    float damage = 0.0f;
    // The zombie's death has run (the kill report, or Kill).
    bool isDead = false;
    bool isAttack = false;
    bool isRotateToTarget = false;
    // Tag hash of the layer-0 state entered last.
    std::int32_t animatorCurrentTag = 0;
    std::int32_t spawnPointID = -1;

    // The base refresh; then isRotateToTarget and isDead false, health and damage 0, the spawn's records
    // none, spawnPointID -1. isAttack and the state tag stay as they are.
    void Refresh() override
    {
        Blackboard::Refresh();
        isRotateToTarget = false;
        settings = nullptr;
        spawner = nullptr;
        levelSettings = nullptr;
        health = 0.0f;
        damage = 0.0f;
        isDead = false;
        spawnPointID = -1;
    }

    // "walk" true.
    void AnimatorGoToWalk() { SetWalk(true); }
    // "walk" false: standing.
    void AnimatorGoToIdle() { SetWalk(false); }
    // "walk" false, the triggers "attack" and "hit" reset, "die-id" a random 0 or 1, fires "died".
    void AnimatorGoToDead()
    {
        engine::Animator* driven = animator.get();
        if (driven == nullptr) return;
        driven->SetBool(WALK, false);
        driven->ResetTrigger(ATTACK);
        driven->ResetTrigger(HIT);
        driven->SetInteger(DIE_ID, engine::Random::Range(0, DIE_VARIANTS));
        driven->SetTrigger(DIED);
    }

protected:
    MeleeZombieBlackboard() = default;

    // "walk" false, "attack-id" = variant, fires "attack".
    void GoToAttackVariant(int variant) { Fire(ATTACK_ID, variant, ATTACK); }
    // "walk" false, "hit-id" = variant, fires "hit".
    void GoToHitVariant(int variant) { Fire(HIT_ID, variant, HIT); }

private:
    static constexpr int DIE_VARIANTS = 2;
    static constexpr std::int32_t WALK = engine::StringToHash("walk");
    static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
    static constexpr std::int32_t DIED = engine::StringToHash("died");
    static constexpr std::int32_t HIT = engine::StringToHash("hit");
    static constexpr std::int32_t HIT_ID = engine::StringToHash("hit-id");
    static constexpr std::int32_t DIE_ID = engine::StringToHash("die-id");
    static constexpr std::int32_t ATTACK_ID = engine::StringToHash("attack-id");

    void SetWalk(bool walk)
    {
        if (engine::Animator* driven = animator.get()) driven->SetBool(WALK, walk);
    }
    void Fire(std::int32_t variantParameter, int variant, std::int32_t trigger)
    {
        engine::Animator* driven = animator.get();
        if (driven == nullptr) return;
        driven->SetBool(WALK, false);
        driven->SetInteger(variantParameter, variant);
        driven->SetTrigger(trigger);
    }
};

} // namespace Vexmoor
