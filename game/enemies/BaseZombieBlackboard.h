#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "game/ai/Blackboard.h"
#include "game/enemies/Wave.h"

namespace Vexmoor {

class BaseZombieSettings;
class EnemySpawner;
class LevelSettings;
namespace Player {
class PlayerHandler;
}
class SoundInfo;
struct SpawnInfo;
class TravelPoint;

// What the blackboards of the zombies that walk on the shared gait animator have in common: the stats, the
// records of the last spawn, the mood and damage flags, the senses, the gaits and hit sides, the hashes of
// the animator names they share, the tag of the state entered last, the chase gait, the alternating hit
// variant, and the animator commands over them. Each command sets only
// the parameters it names; "clears" sets a bool false.
class BaseZombieBlackboard : public Blackboard
{
public:
    enum class MoveAnimation
    {
        Walk = 0,
        FastWalk = 1,
        Run = 2,
        FastRun = 3,
    };

    enum class HitType
    {
        Left = 1,
        Center = 2,
        Right = 3,
        Backward = 4,
    };

    // The gait variant counters a kind hands out, in the slots below.
    static constexpr int COUNT_MOVE_ANIMATIONS = 4;
    static constexpr int MOVE_WALK_INDEX = 0;
    static constexpr int MOVE_RUN_INDEX = 1;
    static constexpr int MOVE_FAST_RUN_INDEX = 2;
    static constexpr int MOVE_FAST_WALK_INDEX = 3;
    using GaitVariants = std::array<int, COUNT_MOVE_ANIMATIONS>;

    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t HEADSHOT = engine::StringToHash("headshot");
        static constexpr std::int32_t MOVE = engine::StringToHash("move");
        static constexpr std::int32_t HIT_BACKWARD = engine::StringToHash("hit_backward");
        static constexpr std::int32_t CRAWL = engine::StringToHash("crawl");
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t RUN = engine::StringToHash("run");
        static constexpr std::int32_t FAST_RUN = engine::StringToHash("fast-run");
        static constexpr std::int32_t WALK_TYPE = engine::StringToHash("walk-type");
        static constexpr std::int32_t RUN_TYPE = engine::StringToHash("run-type");
        static constexpr std::int32_t FAST_RUN_TYPE = engine::StringToHash("fast-run-type");
        static constexpr std::int32_t HIT_TYPE = engine::StringToHash("hit-type");
        static constexpr std::int32_t IDLE_RAMDOM = engine::StringToHash("idle-random");
        static constexpr std::int32_t ATTACK_RANDOM = engine::StringToHash("attack-random");
        static constexpr std::int32_t HIT_RANDOM = engine::StringToHash("hit-random");
        static constexpr std::int32_t CRAWL_SPEED = engine::StringToHash("crawl-speed");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t FAST_RUN_SPEED = engine::StringToHash("fast-run-speed");
        static constexpr std::int32_t RUN_SPEED = engine::StringToHash("run-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t FAST_WALK = engine::StringToHash("fast-walk");
        static constexpr std::int32_t FAST_WALK_TYPE = engine::StringToHash("fast-walk-type");
        static constexpr std::int32_t FAST_WALK_SPEED = engine::StringToHash("fast-walk-speed");
        static constexpr std::int32_t MOVE_OFFSET = engine::StringToHash("move-offset");
        static constexpr std::int32_t FALLING = engine::StringToHash("falling");
        static constexpr std::int32_t LANDING = engine::StringToHash("landing");
        static constexpr std::int32_t JUMP_OBSTACLE = engine::StringToHash("jump-obstacle");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t WALK = engine::StringToHash("MOVE_WALK");
        static constexpr std::int32_t RUN = engine::StringToHash("MOVE_RUN");
        static constexpr std::int32_t FAST_RUN = engine::StringToHash("MOVE_FAST_RUN");
        static constexpr std::int32_t HIT = engine::StringToHash("HIT");
        static constexpr std::int32_t CRAWL = engine::StringToHash("MOVE_CRAWL");
        static constexpr std::int32_t ATTACK_IDLE = engine::StringToHash("ATTACK_IDLE");
        static constexpr std::int32_t GET_UP = engine::StringToHash("GET_UP");
        static constexpr std::int32_t FAST_WALK = engine::StringToHash("MOVE_FAST_WALK");
        static constexpr std::int32_t HIT_BACKWARD = engine::StringToHash("HIT BACKWARD");
    };

    ~BaseZombieBlackboard() override;

    float maxHealth = 0.0f;
    float health = 0.0f;
    float damage = 0.0f;
    // Tag hash of the layer-0 state entered last.
    std::int32_t animatorCurrentTag = 0;
    // The records of the last spawn.
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<Player::PlayerHandler> player;
    engine::Ref<LevelSettings> levelSettings;
    // Every travel point active in the loaded scenes when the level loaded.
    std::vector<engine::Ref<TravelPoint>> travelPoints;
    // Nothing in the game sets it (nor isForceDestination).
    engine::Ref<engine::Transform> forceDestination;
    // The skin chosen at spawn.
    engine::Ref<engine::Texture> mainTexture;
    // Spawn scale × settings scale.
    float scale = 1.0f;
    // Damage summed in the current hit window.
    float hitDamage = 0.0f;
    // Written, read by nothing.
    bool isSpawn = false;
    bool isPeaceful = false;
    bool isCompletedPath = false;
    // Set by the kill report only.
    bool isDead = false;
    bool isHeadshot = false;
    bool isForceRagdoll = false;
    bool isForceDestination = false;
    bool isHeardSomething = false;
    bool isDisableDrops = false;
    bool isAttack = false;
    bool isRotateToTarget = false;
    bool isHitEnable = false;
    bool isTravel = false;
    bool isTraveler = false;
    bool isExplosion = false;
    MoveAnimation followAnimation = MoveAnimation::Run;

    // The squared distance from the position to the target's; +infinity without a target.
    float TargetDistanceSquared() const;
    // The squared reach of an attack: attackDistance + the target's radius, squared.
    float ReachSquared(float attackDistance) const;
    // Sees or hears: a target, not `forcePeaceful`, the player (whoever the target is) not dead, and the
    // target within viewDistance or a noise heard.
    bool IsSeenOrHeard(bool forcePeaceful, float viewDistance) const;
    // While an override turn towards the target is on (isOverrideRotation and isRotateToTarget), the wanted
    // rotation looks at the target along the ground plane.
    void TurnToTarget();
    // Hearing: unless `forcePeaceful` (or without settings), isHeardSomething = the noise lies closer than
    // the settings' soundListenRadio × its scale + its radius; each noise overwrites the flag.
    void Hear(const SoundInfo& soundInfo, bool forcePeaceful, const BaseZombieSettings* settings);
    // Hit reactions may start: no settings or their hitSettings not enabled, or the damage summed in the
    // open hit window (isHitEnable) above hitSettings.maxDamage.
    bool IsHitEnable(const BaseZombieSettings* settings) const;

    // The spawn's records and stats from the record and the kind's settings: spawner, player, level and
    // travel points; scale = the record's × the settings'; health (and maxHealth) and damage as the record
    // scales the settings'; drops allowed.
    void TakeSpawnRecord(const SpawnInfo& spawnInfo, const BaseZombieSettings& settings);
    // What every state entry clears: isAttack, isOverrideRotation, isRotateToTarget, isTravel, isTraveler
    // and isCompletedPath false; isRotationEnabled true.
    void ResetStateFlags();

    // The chase gait of an attitude for a draw r in [0, 100]: Normal walks below 40, walks fast below 80,
    // runs below 90, else runs fast; Easy walks below 60, else walks fast; Hard walks below 10, walks fast
    // below 40, runs below 80, else runs fast; Extreme runs below 60, else runs fast. False (gait kept) for
    // an attitude without a table.
    static bool FollowAnimationOf(ZombieAttitude attitude, float r, MoveAnimation& gait);
    // Steps every counter to (counter + 1) mod 2 and sets the four "...-type" ints to counter + 1, so that
    // consecutive spawns alternate between variants 1 and 2 of every gait.
    void NextGaitVariants(GaitVariants& counters) const;
    // The six speed floats ("crawl-speed", "attack-speed", "run-speed", "fast-run-speed", "walk-speed",
    // "fast-walk-speed").
    void SetAnimationSpeeds(float speed) const;

    // Back to a fresh activation: the base refresh; the numbers above 0 but scale 1; the spawn records
    // none; every flag false but isAttack; followAnimation Run. The alternating hit variant keeps its value.
    void Refresh() override;

    // run animation: "move" on, the four gait bools from followAnimation, "hit_backward" cleared.
    void AnimatorGoToRun();
    // walk animation: "move" and "walk" on; "fast-walk", "run", "fast-run", "hit_backward" cleared.
    void AnimatorGoToWalk();
    // idle animation: "move", the four gait bools and "hit_backward" cleared; "idle-random" 0.
    void AnimatorGoToIdle();
    // landing: "move" on; "crawl", the gait bools and "hit_backward" cleared; fires "landing".
    void AnimatorGoToLanding();
    // Resets the triggers "attack", "hit", "headshot", "falling", "landing", "jump-obstacle".
    void AnimatorResetTriggers();
    // Clears "move", the gait bools and "hit_backward"; "attack-random" 1..7 (1..3 crawling); fires
    // "attack".
    void AnimatorGoToAttack();
    // The flinch of a hit on that side, unless it must not replace what shows: nothing while crawling,
    // while layer 0 blends into a state tagged "HIT" or "HIT BACKWARD", while the current "HIT" state is
    // below MinHitDuration() of normalised time, or while the current state is "HIT BACKWARD".
    // Otherwise "hit-type" = type, "hit-random" = the alternating variant + 1 (1, 2, 1, ...), fires "hit".
    void AnimatorGoToHit(HitType type);
    // "move" and "hit_backward" on; "crawl" and the gait bools cleared.
    void AnimatorGoToHitBackward();
    // Fires "headshot"; clears "move", the gait bools and "hit_backward".
    void AnimatorGoToHeadshot();
    // "move" on; "crawl", the gait bools and "hit_backward" cleared; fires "falling".
    void AnimatorGoToFalling();
    // As falling, firing "jump-obstacle".
    void AnimatorGoToJumpObstacle();
    // "idle-random" 1 or 2.
    void AnimatorGoToRandomIdle();

    int hitAnimationIndex() const { return m_hitAnimationIndex; }

protected:
    BaseZombieBlackboard();

    // The kind's answers for the commands: whether it crawls (the standard zombie only), and how much of a
    // hit animation must have shown before another may replace it (its settings' minHitDuration).
    virtual bool IsCrawling() const { return false; }
    virtual float MinHitDuration() const = 0;

    void SetGaits(bool walk, bool fastWalk, bool run, bool fastRun);
    // "move" on; "crawl", the gait bools and "hit_backward" cleared.
    void ClearGaitsMoving();
    // "attack-random" 1..7 (1..3 crawling); fires "attack".
    void FireAttack();

    // Alternating hit variant, 0 or 1.
    int m_hitAnimationIndex = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::BaseZombieBlackboard::MoveAnimation>
{
    static constexpr EnumEntry entries[] = {{"Walk", 0}, {"FastWalk", 1}, {"Run", 2}, {"FastRun", 3}};
};
