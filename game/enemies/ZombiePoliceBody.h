#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/FAudioClip.h"
#include "game/core/IDamage.h"
#include "game/core/IHittable.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/IHitCollider.h"
#include "game/enemies/MaterialSet.h"
#include "game/enemies/ZombieShield.h"
#include "game/enemies/ZombieSounds.h"

namespace engine {
class FieldVisitor;
class GameObject;
} // namespace engine

namespace Vexmoor {

// What the two armoured police zombies (the strong and the riot kinds) are made of alike, held by each as
// a member: the helmet and the riot shield (ZombieShield), the body and weapon renderers, the head and
// body hit volumes built from their authored shapes, the materials that fade in and dissolve together,
// the held voice, and the blows both take the same way. The kinds keep their own
// state machines; this holds no state of theirs. Main thread only.
//
// The hit volumes live on objects of their own at the root of the zombie's scene (on ENEMY_COLLIDERS,
// following their authored targets); the head volume stays off while the helmet stands, since shots at
// the head strike the helmet's own collider then.
class ZombiePoliceBody
{
public:
    static constexpr float DEAD_HEALTH = 1e-6f;
    static constexpr const char* ENEMIES_FOLDER = "Enemies";
    static constexpr const char* ZOMBIE_POLICE = "Zombie Police";
    static constexpr const char* DEATH_SHIELD = "Death Shield";

    ZombiePoliceBody();
    ~ZombiePoliceBody();
    ZombiePoliceBody(const ZombiePoliceBody&) = delete;
    ZombiePoliceBody& operator=(const ZombiePoliceBody&) = delete;

    // The authored fields, under the names the content gives them on the zombie's component:
    // m_helmet, m_shield, m_meshRenderer, m_weaponRenderer, m_headColliderSettings, m_bodyColliderSettings.
    void VisitFields(engine::FieldVisitor& visitor);

    // Creation: checks the armour (engine::InvalidOperationException naming `owner` and the field when the
    // helmet or the shield is missing) and builds the two hit volumes, owned by `owner`, parked (inactive).
    void Build(IHittable<IDamage>& owner);
    // Start: the material instances of the body, the weapon, the helmet, the shield and the shield's
    // broken copy, in that order (the broken helmet neither fades in nor dissolves with the body).
    void CollectMaterials();
    // The helmet's object was broken off: the head volume comes on.
    void ShowHeadVolume();
    // Both volumes off.
    void HideVolumes();
    // Moves both volumes and the armour's broken copies into the scene.
    void MoveToScene(engine::Scene scene);
    // Destroys both volumes (they live outside the zombie's hierarchy).
    void Destroy();

    // A spawn: the dissolve back to 0 on every material, both pieces armed with these healths and shown,
    // and only the body volume on.
    void Arm(float shieldHealth, float helmetHealth);
    // The dissolve values of a fresh life (not written to the materials).
    void ClearDissolve();
    // From time 0; UpdateDissolve then advances it.
    void StartDissolve();
    // While dissolving and not complete: time += speed × dt, written as "_DissolverAmount" to every
    // material; complete once the time passes 1.
    void UpdateDissolve(float speed, float dt);
    bool IsDissolving() const { return m_isDissolver; }
    bool IsDissolveCompleted() const { return m_isDissolverCompleted; }
    float DissolverTime() const { return m_dissolverTime; }
    // The dissolve has completed, or the body renderer is hidden.
    bool RedyToRemove() const;
    void SetMaterialFloat(std::int32_t id, float value) { m_materials.SetFloat(id, value); }

    // The amount of a blow on the body: its damage to `target`, of which an explosion keeps only
    // (1 − absorbed) while the shield stands.
    static float BodyDamage(const IDamage& damage, const IMortal& target, bool shieldStands, float absorbed);
    // Template set-up: the ENEMY layer on the whole tree, then the armour pieces of `parts` on
    // ENEMY_COLLIDERS, the layer shots and explosions strike.
    static void SetTemplateLayers(engine::GameObject& root, const ZombiePoliceBody& parts);

    // A one-shot of "Enemies" / "Zombie Police" / `sound` at the transform.
    static void PlayPoliceSound(const char* sound, const engine::Transform* at);

    // The voice: the held event stops, the clip's event "event:/Sounds/<folder>/<type>/<sound>" starts at
    // the position and is released (it plays to its end). Nothing for a null clip.
    void PlayEventSound(const FAudioClip* clip, const engine::Vector3& position);
    // Stops the held voice at once, when one is held.
    void StopEventSound();

    ZombieShield* Helmet() const { return m_helmet.get(); }
    ZombieShield* Shield() const { return m_shield.get(); }
    engine::SkinnedMeshRenderer* BodyRenderer() const { return m_meshRenderer.get(); }
    engine::Renderer* WeaponRenderer() const { return m_weaponRenderer.get(); }
    IDynamicHitCollider<IDamage>* HeadVolume() const { return m_headVolume.get(); }
    IDynamicHitCollider<IDamage>* BodyVolume() const { return m_bodyVolume.get(); }
    const MaterialSet& Materials() const { return m_materials; }
    const engine::EventInstance& Voice() const { return m_sound.voice(); }

private:
    engine::Ref<ZombieShield> m_helmet;
    engine::Ref<ZombieShield> m_shield;
    engine::Ref<engine::SkinnedMeshRenderer> m_meshRenderer;
    engine::Ref<engine::Renderer> m_weaponRenderer;
    SphereHitColliderSettings m_headColliderSettings;
    CapsuleHitColliderSettings m_bodyColliderSettings;

    engine::Ref<IDynamicHitCollider<IDamage>> m_headVolume;
    engine::Ref<IDynamicHitCollider<IDamage>> m_bodyVolume;
    MaterialSet m_materials;
    float m_dissolverTime = 0.0f;
    bool m_isDissolver = false;
    bool m_isDissolverCompleted = false;
    ZombieSounds m_sound;
};

} // namespace Vexmoor
