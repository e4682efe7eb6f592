#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "game/ai/Blackboard.h"

namespace Vexmoor {

class EnemySpawner;
class IZombieHitCollider;
class LevelSettings;
namespace Player {
class PlayerHandler;
}
class TravelPoint;
class ZombieBodyPart;
class ZombieCharacterJointController;
class ZombieSettings;

// The AI state of one standard zombie, shared by the zombie and its state machine: stats, limb health,
// the bone tables (joint controllers, hit volumes, severed-part copies, the get-up pose buffer), the
// records of the last spawn, the mood and damage flags, and the animator commands. Made by the zombie
// when it is created and refreshed at every activation (Refresh).
class ZombieBlackboard final : public Blackboard
{
public:
    static constexpr std::size_t BONE_COUNT = 11;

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

    // One bone's world pose, stored when the zombie gets up so that the animated pose can blend from it,
    // and its authored local pose. The animator's states put no curves on the bones, so the pose they
    // hold each frame is the authored one: the zombie puts it back where an animation would (at every
    // spawn and under the get-up blend), else a pooled copy would keep its last ragdoll's pose, with its
    // hit volumes lying on the ground.
    struct BoneBuffer
    {
        engine::Ref<engine::Transform> transform;
        engine::Quaternion rotation = engine::Quaternion::identity();
        engine::Vector3 position;
        engine::Quaternion authoredLocalRotation = engine::Quaternion::identity();
        engine::Vector3 authoredLocalPosition;

        // Copies the bone's local pose as the authored one.
        void RecordAuthoredPose();
        // Puts the authored local pose back on the bone.
        void RestoreAuthoredPose();
        // Copies the bone's world position and rotation.
        void Store();
        // Bone position = Lerp(stored, current, clamp01(t)).
        void Lerp(float t);
        // Bone rotation = Slerp(stored, current, t).
        void Slerp(float t);
    };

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
        static constexpr std::int32_t BACK = engine::StringToHash("back");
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
        static constexpr std::int32_t GET_UP_SPEED = engine::StringToHash("get-up-speed");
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

    // The animator's hashes of the full state paths the zombie plays.
    struct AnimatorStates
    {
        static constexpr std::int32_t GET_UP_FRONT = engine::StringToHash("Base.Get Up.Get Up Front");
        static constexpr std::int32_t GET_UP_BACK = engine::StringToHash("Base.Get Up.Get Up Back");
        static constexpr std::int32_t GET_UP_ROLL = engine::StringToHash("Base.Get Up.Get Up Roll");
        static constexpr std::int32_t MOVE_CRAWL = engine::StringToHash("Base.Move.Crawl");
    };

    ZombieBlackboard();
    ~ZombieBlackboard() override;

    float maxHealth = 0.0f;
    float health = 0.0f;
    float damage = 0.0f;
    // Tag hash of the layer-0 state entered last.
    std::int32_t animatorCurrentTag = 0;
    // Limb health per bone (RagdollBones index).
    std::array<float, BONE_COUNT> bodyHealth{};
    // Sorted by bone: index = RagdollBones value.
    std::vector<engine::Ref<ZombieCharacterJointController>> jointControllers;
    std::array<engine::Ref<IZombieHitCollider>, BONE_COUNT> hitColliders;
    // The severed-part copy per bone; empty where the template has none.
    std::array<engine::Ref<ZombieBodyPart>, BONE_COUNT> bodyParts;
    // One per bone of the body mesh.
    std::vector<BoneBuffer> ragdollTransitionBuffer;
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<Player::PlayerHandler> player;
    engine::Ref<LevelSettings> levelSettings;
    engine::Ref<ZombieSettings> settings;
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
    bool isCrawl = false;
    // Set by the kill report only.
    bool isDead = false;
    bool isHeadshot = false;
    bool isTransitionToAnimator = false;
    bool isForcePeaceful = false;
    bool isForceAggressive = false;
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
    bool isPlasmaDead = false;
    bool isPlasmaCompleteDead = false;
    MoveAnimation followAnimation = MoveAnimation::Run;

    // Back to a fresh activation: the base refresh; health, damage, tag, hit damage and every limb health
    // 0; every bone marked alive again (severed bones grow back) and every hit volume enabled; the spawn
    // records none; every flag false except isAttack; scale 1; followAnimation Run. The alternating hit
    // variant keeps its value.
    void Refresh() override;

    // The animator commands; each sets only the parameters named. "Clear" sets a bool false.
    // run animation: "move" on, the four gait bools from followAnimation, "hit_backward" cleared.
    void AnimatorGoToRun();
    // walk animation: "move" and "walk" on; "fast-walk", "run", "fast-run", "hit_backward" cleared.
    void AnimatorGoToWalk();
    // idle animation: "move", the four gait bools and "hit_backward" cleared; "idle-random" 0.
    void AnimatorGoToIdle();
    // crawl animation: "move" and "crawl" on; the four gait bools and "hit_backward" cleared.
    void AnimatorGoToCrawl();
    // landing: "move" on; "crawl", the gait bools and "hit_backward" cleared; trigger "landing".
    void AnimatorGoToLanding();
    // Resets the triggers "attack", "hit", "headshot", "falling", "landing", "jump-obstacle".
    void AnimatorResetTriggers();
    // Clears "move", the gait bools and "hit_backward"; "attack-random" 1..7 (1..3 crawling); fires
    // "attack".
    void AnimatorGoToAttack();
    // "attack-random" as above; fires "attack".
    void AnimatorGoToCrawlAttack();
    // The flinch of a hit on that side, unless it must not replace what shows: nothing while crawling,
    // while layer 0 blends into a state tagged "HIT" or "HIT BACKWARD", while the current "HIT" state is
    // below settings minHitDuration of normalised time, or while the current state is "HIT BACKWARD".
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

private:
    void SetGaits(bool walk, bool fastWalk, bool run, bool fastRun);
    int AttackVariant() const;

    // Alternating hit variant, 0 or 1.
    int m_hitAnimationIndex = 0;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombieBlackboard::MoveAnimation>
{
    static constexpr EnumEntry entries[] = {{"Walk", 0}, {"FastWalk", 1}, {"Run", 2}, {"FastRun", 3}};
};
