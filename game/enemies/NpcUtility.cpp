/*
 * Builds hit volumes from either a shape record or an existing collider. Both paths create a
 * separate object on the wanted layer, add the matching collider, rigidbody and volume through the
 * header's templates, and finish in Bind, which ties the volume to the transform it follows and
 * the owner it reports to.
 */
#include "game/enemies/NpcUtility.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "game/enemies/HitVolumes.h"

namespace Vexmoor {

namespace {
engine::GameObject& MakeVolumeObject(IHittable<IDamage>* owner, int layer)
{
    engine::GameObject* object = nullptr;
    // An owner that is null or no longer alive has no scene to ask for, so the object is then
    // created without naming one.
    if (engine::IsAlive(owner))
        object = engine::GameObject::Create(std::string(NpcUtility::HIT_COLLIDER_NAME),
                                            owner->gameObject()->scene());
    else
        object = engine::GameObject::Create(std::string(NpcUtility::HIT_COLLIDER_NAME));
    object->SetLayer(layer);
    return *object;
}

// Runs last, once the shape is set, and returns the volume so that both builders can end with it.
IDynamicHitCollider<IDamage>* Bind(IDynamicHitCollider<IDamage>* volume, engine::Transform* target,
                                   IHittable<IDamage>* owner)
{
    volume->SetTarget(target);
    volume->SetHittable(owner);
    return volume;
}
} // namespace

IDynamicHitCollider<IDamage>* NpcUtility::CreateHitCollider(const HitColliderSettings& setting,
                                                            IHittable<IDamage>* owner, int layer)
{
    engine::GameObject& object = MakeVolumeObject(owner, layer);
    IDynamicHitCollider<IDamage>* volume = nullptr;
    // The record's dynamic type picks the shape. A record of none of the three types still gets a
    // volume: a sphere of radius 0.5 at the origin of its target.
    if (const auto* box = dynamic_cast<const BoxHitColliderSettings*>(&setting))
        volume = CreateHitBox<DynamicHitBox>(object, box->center, box->size);
    else if (const auto* capsule = dynamic_cast<const CapsuleHitColliderSettings*>(&setting))
        volume = CreateHitCapsule<DynamicHitCapsule>(object, capsule->direction, capsule->center,
                                                     capsule->height, capsule->radius);
    else if (const auto* sphere = dynamic_cast<const SphereHitColliderSettings*>(&setting))
        volume = CreateHitSphere<DynamicHitSphere>(object, sphere->center, sphere->radius);
    else
        volume = CreateHitSphere<DynamicHitSphere>(object, engine::Vector3::zero(), 0.5f);
    return Bind(volume, setting.target.get(), owner);
}

IDynamicHitCollider<IDamage>* NpcUtility::CreateHitCollider(engine::GameObject& source,
                                                            IHittable<IDamage>* owner, int layer)
{
    const auto* box = source.GetComponent<engine::BoxCollider>();
    const auto* capsule = source.GetComponent<engine::CapsuleCollider>();
    const auto* sphere = source.GetComponent<engine::SphereCollider>();
    // Checked before the object is made, so a failed call leaves no empty hit collider behind in
    // the scene.
    if (box == nullptr && capsule == nullptr && sphere == nullptr)
        throw engine::MissingReferenceException("NpcUtility: " + source.name() +
                                                " has no box, capsule or sphere collider");
    engine::GameObject& object = MakeVolumeObject(owner, layer);
    IDynamicHitCollider<IDamage>* volume = nullptr;
    // When the source carries several colliders only one is copied: the box wins over the capsule,
    // and the capsule over the sphere.
    if (box != nullptr)
        volume = CreateHitBox<DynamicHitBox>(object, box->center(), box->size());
    else if (capsule != nullptr)
        volume = CreateHitCapsule<DynamicHitCapsule>(object, ColliderExtensions::GetDirection(*capsule),
                                                     capsule->center(), capsule->height(), capsule->radius());
    else
        volume = CreateHitSphere<DynamicHitSphere>(object, sphere->center(), sphere->radius());
    return Bind(volume, source.transform(), owner);
}

} // namespace Vexmoor
