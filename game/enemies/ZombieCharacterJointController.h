#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/CharacterJointController.h"

namespace engine {
class FieldVisitor;
struct Collision;
} // namespace engine

namespace Vexmoor {

class Zombie;

// One ragdoll bone of a standard zombie (on the bone's object, authored disabled like every ragdoll
// bone): parked while the zombie is animated, simulated while enabled (the zombie enables its bones to
// fall as a ragdoll), reporting the hips' first ground contact of each ragdoll to the zombie, and hiding a
// severed bone by shrinking it so the mesh skinned to it collapses.
//
// A severed bone (IsDead) stays parked when enabled. Main thread only.
class ZombieCharacterJointController final : public CharacterJointController
{
public:
    // The local scale of a severed bone.
    static constexpr engine::Vector3 BONE_SCALE{1e-4f, 1e-4f, 1e-4f};

    ZombieCharacterJointController();
    ~ZombieCharacterJointController() override;

    RagdollBones Bone() const { return m_bone; }
    void SetBone(RagdollBones bone) { m_bone = bone; }
    Zombie* GetZombie() const { return m_zombie.get(); }

    bool IsDead() const { return m_isDead; }
    // Setting the current value does nothing. True: the bone's local scale becomes BONE_SCALE, and for
    // the head its parent's too (the neck vanishes with the head). False: the parent's recorded local
    // scale is restored, then the bone's.
    void SetIsDead(bool dead);

    // Ordering by bone: 1 when `other` is null, 0 for the same bone, else the sign of the difference.
    int CompareTo(const ZombieCharacterJointController* other) const;

    // Takes the bone from the transform's name (ZombieBoneUtility::ToRagdollBone).
    void OnEditorReset();

    // The hips, while they may still report: a contact with an object on layer DEFAULT calls the zombie's
    // OnHipsCollisionEnter, once per enable.
    void OnContactEnter(const engine::Collision& collision) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // The base creation (parks the bone), then the zombie above, the parent and both local scales.
    void OnCreate() override;
    // The base step unless the bone is severed; the hips may report a contact again.
    void OnActivate() override;
    // The base step (parks the bone); no more contact reports.
    void OnDeactivate() override;

private:
    RagdollBones m_bone = RagdollBones::Head;
    engine::Vector3 m_scale = engine::Vector3::one();
    engine::Vector3 m_parentScale = engine::Vector3::one();
    engine::Ref<engine::Transform> m_parentTransform;
    engine::Ref<Zombie> m_zombie;
    bool m_isEnableBlood = false;
    bool m_isDead = false;
};

} // namespace Vexmoor
