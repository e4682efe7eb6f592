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
#include "game/enemies/BaseZombieBlackboard.h"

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
class ZombieBlackboard final : public BaseZombieBlackboard
{
public:
    static constexpr std::size_t BONE_COUNT = 11;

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

    // The animator's hashes of the parameter names: the shared ones and the standard zombie's own.
    struct AnimatorParameters : BaseZombieBlackboard::AnimatorParameters
    {
        static constexpr std::int32_t BACK = engine::StringToHash("back");
        static constexpr std::int32_t GET_UP_SPEED = engine::StringToHash("get-up-speed");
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

    // Limb health per bone (RagdollBones index).
    std::array<float, BONE_COUNT> bodyHealth{};
    // Sorted by bone: index = RagdollBones value.
    std::vector<engine::Ref<ZombieCharacterJointController>> jointControllers;
    std::array<engine::Ref<IZombieHitCollider>, BONE_COUNT> hitColliders;
    // The severed-part copy per bone; empty where the template has none.
    std::array<engine::Ref<ZombieBodyPart>, BONE_COUNT> bodyParts;
    // One per bone of the body mesh.
    std::vector<BoneBuffer> ragdollTransitionBuffer;
    engine::Ref<ZombieSettings> settings;
    bool isCrawl = false;
    bool isTransitionToAnimator = false;
    bool isForcePeaceful = false;
    bool isForceAggressive = false;
    bool isPlasmaDead = false;
    bool isPlasmaCompleteDead = false;

    // Back to a fresh activation: the base refresh; every limb health 0; every bone marked alive again
    // (severed bones grow back) and every hit volume enabled; the settings none; every flag of its own
    // false.
    void Refresh() override;

    // The standard zombie's own animator commands (the shared ones are the base's).
    // crawl animation: "move" and "crawl" on; the four gait bools and "hit_backward" cleared.
    void AnimatorGoToCrawl();
    // "attack-random" 1..3; fires "attack".
    void AnimatorGoToCrawlAttack();

protected:
    bool IsCrawling() const override { return isCrawl; }
    // Settings minHitDuration (0 without settings).
    float MinHitDuration() const override;
};

} // namespace Vexmoor
