/*
 * Drives one ragdoll bone through creation, enabling, contact and severing. OnCreate records the
 * parent and the scales that SetIsDead later writes back. Two flags steer the rest: m_isDead picks
 * the activation path, and m_isEnableBlood, set on activation and cleared on deactivation or after
 * a report, limits the hips to one report.
 */
#include "game/enemies/ZombieCharacterJointController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/Zombie.h"
#include "game/enemies/ZombieBoneUtility.h"

namespace Vexmoor {

ZombieCharacterJointController::ZombieCharacterJointController() = default;
ZombieCharacterJointController::~ZombieCharacterJointController() = default;

void ZombieCharacterJointController::VisitFields(engine::FieldVisitor& visitor)
{
    CharacterJointController::VisitFields(visitor);
    engine::Field(visitor, "m_bone", m_bone);
}

void ZombieCharacterJointController::OnEditorReset()
{
    CharacterJointController::OnEditorReset();
    // A name that matches no bone leaves Head here.
    m_bone = ZombieBoneUtility::ToRagdollBone(*transform());
}

void ZombieCharacterJointController::OnCreate()
{
    CharacterJointController::OnCreate();
    m_zombie = GetComponentInParent<Zombie>(true);
    engine::Transform& bone = *transform();
    m_parentTransform = bone.parent();
    m_scale = bone.localScale();
    // Without a parent the recorded parent scale stays at one, and SetIsDead skips the parent.
    if (const engine::Transform* parent = m_parentTransform.get()) m_parentScale = parent->localScale();
}

void ZombieCharacterJointController::OnActivate()
{
    // Calling Script directly skips the joint controller's own activation step, which is what
    // keeps a severed bone parked.
    if (m_isDead)
        Script::OnActivate();
    else
        CharacterJointController::OnActivate();
    m_isEnableBlood = true;
}

void ZombieCharacterJointController::OnDeactivate()
{
    CharacterJointController::OnDeactivate();
    m_isEnableBlood = false;
}

void ZombieCharacterJointController::OnContactEnter(const engine::Collision& collision)
{
    if (m_bone != RagdollBones::Hips || !m_isEnableBlood) return;
    if (collision.gameObject == nullptr || collision.gameObject->layer() != LayersAndTags::Layers::DEFAULT)
        return;
    if (Zombie* zombie = m_zombie.get()) zombie->OnHipsCollisionEnter(collision);
    // Only a contact that passed both checks uses up the report; touching an object on another
    // layer leaves the hips able to report later.
    m_isEnableBlood = false;
}

void ZombieCharacterJointController::SetIsDead(bool dead)
{
    if (dead == m_isDead) return;
    engine::Transform& bone = *transform();
    engine::Transform* parent = m_parentTransform.get();
    if (dead) {
        bone.SetLocalScale(BONE_SCALE);
        // Only the head reaches up to its parent; any other bone shrinks just itself.
        if (m_bone == RagdollBones::Head && parent != nullptr) parent->SetLocalScale(BONE_SCALE);
    } else {
        if (parent != nullptr) parent->SetLocalScale(m_parentScale);
        bone.SetLocalScale(m_scale);
    }
    m_isDead = dead;
}

int ZombieCharacterJointController::CompareTo(const ZombieCharacterJointController* other) const
{
    if (other == nullptr) return 1;
    const int mine = static_cast<int>(m_bone);
    const int theirs = static_cast<int>(other->m_bone);
    if (mine == theirs) return 0;
    // The order follows the numeric values of the RagdollBones enumerators.
    return mine > theirs ? 1 : -1;
}

} // namespace Vexmoor
