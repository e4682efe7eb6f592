/*
 * Helper steps for thrown bodies, from the hand to the impact. TakeInHand fixes a body to the hand
 * and LeaveHand gives it its flight layer and scene; on a collision, AttackableOf finds who was
 * hit, and PlayClip and PlayEffect give the sound and the particles. The body's state lives in the
 * engine objects passed in.
 */
#include "game/weapons/detail/ThrownBody.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons::detail {

void TakeInHand(engine::GameObject& body, engine::Transform* hand, engine::Rigidbody* rigidbody)
{
    engine::Transform& pose = *body.transform();
    pose.SetParent(hand, false);
    pose.SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    pose.SetLocalScale(engine::Vector3::one());
    body.SetLayer(LayersAndTags::Layers::WEAPON);
    // A kinematic body is not moved by forces or gravity, so it follows the hand. LeaveHand does
    // not undo this or the parenting; the caller has to.
    if (rigidbody != nullptr) rigidbody->SetIsKinematic(true);
}

void LeaveHand(engine::GameObject& body, int layer)
{
    engine::Scene active = engine::SceneManager::GetActiveScene();
    // Only a body without a parent is moved, since a scene move takes root objects; one still
    // under a parent stays in its scene.
    if (active.isLoaded() && body.transform()->parent() == nullptr)
        engine::SceneManager::MoveGameObjectToScene(&body, active);
    body.SetLayer(layer);
    for (engine::Renderer* renderer : body.GetComponentsInChildren<engine::Renderer>(true))
        renderer->gameObject()->SetLayer(layer);
}

IAttackable* AttackableOf(const engine::Collision& collision)
{
    // The collider's own object is asked first, so a hit part with its own attackable takes
    // precedence over the object reported for the whole collision.
    if (collision.collider != nullptr)
        if (auto* attackable = collision.collider->GetComponent<IAttackable>()) return attackable;
    return collision.gameObject != nullptr ? collision.gameObject->GetComponent<IAttackable>() : nullptr;
}

void PlayClip(const FAudioClip* clip, const engine::Transform* at)
{
    if (clip == nullptr) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(clip->folder, clip->type, clip->sound, at);
}

void PlayEffect(ParticleSettings* effect, const engine::Vector3& position)
{
    if (effect == nullptr) return;
    const ParticleManager* manager = ParticleManager::Instance();
    if (manager == nullptr) return;
    // A request for an effect that is not loaded only starts the loading and shows nothing; a
    // later request spawns it once it is loaded.
    if (!manager->IsLoaded(*effect)) {
        ParticleManager::Load(effect);
        return;
    }
    ParticleManager::Spawn(effect, position, engine::Quaternion::identity());
}

} // namespace Vexmoor::Weapons::detail
