#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Hash.h"
#include "engine/core/Random.h"
#include "game/enemies/SpecialZombieBlackboard.h"

namespace Vexmoor {

// The AI state that the walking melee zombies with a single body hit volume share (the monk and the
// inspector zombies, MeleeZombie): SpecialZombieBlackboard's (`damage` being the bite's), the state flags,
// the last state tag of the animator and the animator commands both animators answer alike. S is the
// kind's settings asset. Made by the zombie when it is created and refreshed at every activation.
template <class S> class MeleeZombieBlackboard : public SpecialZombieBlackboard<S>
{
public:
    // The animator's hashes of the parameter names both animators hold: "walk" (bool), "walk-speed" and
    // "attack-speed" (floats), "attack", "died" and "hit" (triggers), "hit-id", "die-id" and "attack-id"
    // (ints). Each kind's AnimatorParameters extends it.
    struct MeleeAnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t HIT_ID = engine::StringToHash("hit-id");
        static constexpr std::int32_t DIE_ID = engine::StringToHash("die-id");
        static constexpr std::int32_t ATTACK_ID = engine::StringToHash("attack-id");
    };

    // The animator's hashes of the state tags: "IDLE", "ATTACK", "WALK", "DIED", "HIT".
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t WALK = engine::StringToHash("WALK");
        static constexpr std::int32_t DIED = engine::StringToHash("DIED");
        static constexpr std::int32_t HIT = engine::StringToHash("HIT");
    };

    bool isAttack = false;
    bool isRotateToTarget = false;
    // Tag hash of the layer-0 state entered last.
    std::int32_t animatorCurrentTag = 0;

    // The base refresh; then isRotateToTarget and isDead false, health and damage 0, the spawn's records
    // none, spawnPointID -1. isAttack and the state tag stay as they are.
    void Refresh() override
    {
        Blackboard::Refresh();
        this->ClearLife();
        isRotateToTarget = false;
        this->settings = nullptr;
        this->spawner = nullptr;
        this->levelSettings = nullptr;
    }

    // "walk" true.
    void AnimatorGoToWalk() { SetWalk(true); }
    // "walk" false: standing.
    void AnimatorGoToIdle() { SetWalk(false); }
    // "walk" false, the triggers "attack" and "hit" reset, "die-id" a random 0 or 1, fires "died".
    void AnimatorGoToDead()
    {
        engine::Animator* driven = this->animator.get();
        if (driven == nullptr) return;
        driven->SetBool(Names::WALK, false);
        driven->ResetTrigger(Names::ATTACK);
        driven->ResetTrigger(Names::HIT);
        driven->SetInteger(Names::DIE_ID, engine::Random::Range(0, DIE_VARIANTS));
        driven->SetTrigger(Names::DIED);
    }

protected:
    MeleeZombieBlackboard() = default;

    // "walk" false, "attack-id" = variant, fires "attack".
    void GoToAttackVariant(int variant) { Fire(Names::ATTACK_ID, variant, Names::ATTACK); }
    // "walk" false, "hit-id" = variant, fires "hit".
    void GoToHitVariant(int variant) { Fire(Names::HIT_ID, variant, Names::HIT); }

private:
    using Names = MeleeAnimatorParameters;
    static constexpr int DIE_VARIANTS = 2;

    void SetWalk(bool walk)
    {
        if (engine::Animator* driven = this->animator.get()) driven->SetBool(Names::WALK, walk);
    }
    void Fire(std::int32_t variantParameter, int variant, std::int32_t trigger)
    {
        engine::Animator* driven = this->animator.get();
        if (driven == nullptr) return;
        driven->SetBool(Names::WALK, false);
        driven->SetInteger(variantParameter, variant);
        driven->SetTrigger(trigger);
    }
};

} // namespace Vexmoor
