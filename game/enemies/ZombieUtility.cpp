/*
 * Builds the volumes that catch hits for one bone of a zombie. Both overloads make a new object,
 * give it a box, capsule or sphere, and let Bind connect it to its target, owner and bone. One
 * copies the dimensions of a collider already on the target and throws when there is none; the
 * other reads a settings record and falls back to a sphere.
 */
#include "game/enemies/ZombieUtility.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/NpcUtility.h"
#include "game/enemies/ZombieHitVolumes.h"

namespace Vexmoor {

namespace {
engine::GameObject& MakeVolumeObject(IHittable<ZombieDamage>* zombie, int layer)
{
    const std::string name(NpcUtility::HIT_COLLIDER_NAME);
    // The scene is read through the zombie, so it must be alive; a null or destroyed one gets an
    // object created without a scene argument.
    engine::GameObject* object = engine::IsAlive(zombie)
                                     ? engine::GameObject::Create(name, zombie->gameObject()->scene())
                                     : engine::GameObject::Create(name);
    object->SetLayer(layer);
    return *object;
}

// Run last by both overloads, so a returned volume already has its target, damage receiver and
// bone.
IZombieHitCollider* Bind(IZombieHitCollider* volume, engine::Transform* target,
                         IHittable<ZombieDamage>* zombie, RagdollBones bone)
{
    volume->SetTarget(target);
    volume->SetHittable(zombie);
    volume->SetBone(bone);
    return volume;
}
} // namespace

IZombieHitCollider* ZombieUtility::CreateHitCollider(engine::GameObject& target,
                                                     IHittable<ZombieDamage>* zombie, RagdollBones bone,
                                                     int layer)
{
    const auto* box = target.GetComponent<engine::BoxCollider>();
    const auto* capsule = target.GetComponent<engine::CapsuleCollider>();
    const auto* sphere = target.GetComponent<engine::SphereCollider>();
    // Tested before the object is made, so a throw leaves no stray object in the scene.
    if (box == nullptr && capsule == nullptr && sphere == nullptr)
        throw engine::MissingReferenceException("ZombieUtility: " + target.name() +
                                                " has no box, capsule or sphere collider");
    engine::GameObject& object = MakeVolumeObject(zombie, layer);
    IZombieHitCollider* volume = nullptr;
    // Only one shape is made: a target with both a box and a sphere gets the box.
    if (box != nullptr)
        volume = NpcUtility::CreateHitBox<ZombieHitBox>(object, box->center(), box->size());
    else if (capsule != nullptr)
        volume = NpcUtility::CreateHitCapsule<ZombieHitCapsule>(
            object, ColliderExtensions::GetDirection(*capsule), capsule->center(), capsule->height(),
            capsule->radius());
    else
        volume = NpcUtility::CreateHitSphere<ZombieHitSphere>(object, sphere->center(), sphere->radius());
    return Bind(volume, target.transform(), zombie, bone);
}

IZombieHitCollider* ZombieUtility::CreateHitCollider(const HitColliderSettings& setting,
                                                     IHittable<ZombieDamage>* zombie, RagdollBones bone,
                                                     int layer)
{
    engine::GameObject& object = MakeVolumeObject(zombie, layer);
    IZombieHitCollider* volume = nullptr;
    // The concrete type of the record selects the shape. A record that is none of the three still
    // gives a working volume: a sphere at the zero centre with the default radius of
    // SphereHitColliderSettings.
    if (const auto* box = dynamic_cast<const BoxHitColliderSettings*>(&setting))
        volume = NpcUtility::CreateHitBox<ZombieHitBox>(object, box->center, box->size);
    else if (const auto* capsule = dynamic_cast<const CapsuleHitColliderSettings*>(&setting))
        volume = NpcUtility::CreateHitCapsule<ZombieHitCapsule>(object, capsule->direction, capsule->center,
                                                                capsule->height, capsule->radius);
    else if (const auto* sphere = dynamic_cast<const SphereHitColliderSettings*>(&setting))
        volume = NpcUtility::CreateHitSphere<ZombieHitSphere>(object, sphere->center, sphere->radius);
    else
        volume = NpcUtility::CreateHitSphere<ZombieHitSphere>(object, engine::Vector3::zero(),
                                                              SphereHitColliderSettings().radius);
    return Bind(volume, setting.target.get(), zombie, bone);
}

} // namespace Vexmoor
