#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "WeaponsTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletSettings.h"
#include "game/world/ExplosionDamage.h"
#include "game/world/ExplosionManager.h"

namespace weapontest {

inline constexpr const char* KNIFE = "settings/weapons/15-Knife.asset.json";
inline constexpr const char* KATANA = "settings/weapons/16-Katana.asset.json";
inline constexpr const char* CHAINSAW = "settings/weapons/17-Chainsaw.asset.json";
inline constexpr const char* GRENADE = "settings/weapons/18-Grenade.asset.json";
inline constexpr const char* GRENADE_PRACTICE = "settings/weapons/19-GrenadePractice.asset.json";
inline constexpr const char* C4 = "settings/weapons/12-C4.asset.json";
inline constexpr const char* CAT_WEAPON = "settings/weapons/30-CatWeapon.asset.json";

// Something to hurt that keeps every blow it takes: its kind, amount, push (with the explosion's centre for
// an explosion) and aggressor, and the kills (glass breaks that way).
class BlowRecorder final : public Vexmoor::Script, public Vexmoor::IAttackable
{
public:
    struct Blow
    {
        Vexmoor::DamageType type = Vexmoor::DamageType::Hit;
        float damage = 0.0f;
        Vexmoor::Force force;
        bool ragdoll = false;
        Vexmoor::Script* aggressor = nullptr;
    };
    void ApplyDamage(const Vexmoor::IDamage& damage) override
    {
        const auto* zombie = dynamic_cast<const Vexmoor::IZombieDamage*>(&damage);
        blows.push_back({damage.GetDamageType(), damage.GetDamage(*this), damage.GetForce(*this),
                         zombie != nullptr && zombie->IsRagdoll(Vexmoor::RagdollBones::Spine),
                         damage.GetAggressor()});
    }
    // The receiver's own reading of an explosion: the share of it at its distance from the centre.
    float Weighed(const Blow& blow, float radius) const
    {
        const float distance = (transform()->position() - blow.force.position).magnitude();
        return blow.damage * (1.0f - distance / radius);
    }
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    bool IsDead() const override { return kills > 0; }
    void Kill() override { ++kills; }

    std::vector<Blow> blows;
    int kills = 0;
};

// The melee and throwing weapons on the range: the weapons' fixture (whose level director carries the
// explosion manager) and a floor (DEFAULT layer, its top at y = 0) to land on.
class MeleeThrownTest : public WeaponsTest
{
protected:
    static constexpr float FRAME = 0.02f;

    void SetUp() override
    {
        WeaponsTest::SetUp();
        explosions = managers->GetComponent<Vexmoor::ExplosionManager>(); // the level director requires it
        floor = engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
    }

    // The sample weapon at `path`, owned with exactly `bullets` of its first ammunition kind (when it has
    // one) and the attachments fitted, built, reset and raised as the player does it.
    template <class Kind>
    Kind& Build(const char* path, int bullets = 0,
                std::initializer_list<Vexmoor::Weapons::AttachmentId> fitted = {})
    {
        definition = Assets().Load<Vexmoor::Weapons::WeaponSettings>(path);
        game->GetWeapon(definition->type).Unlock();
        if (!definition->bullets.empty()) {
            const Vexmoor::Weapons::BulletType kind = definition->bullets.front().type;
            definition->DiscountBullets(kind, definition->GetBullets(kind));
            definition->AddBullets(kind, bullets);
        }
        for (Vexmoor::Weapons::AttachmentId id : fitted)
            definition->UnlockAttachment(id);
        return dynamic_cast<Kind&>(BuildAndRaise(*definition));
    }

    // The errors logged so far, which are then forgotten (so that the fixture's check does not fail on the
    // errors a test provokes).
    std::vector<std::string> TakeErrors()
    {
        std::vector<std::string> errors;
        std::vector<engine::LogCapture::Entry> kept;
        for (const auto& entry : h.log().entries())
            if (entry.type == engine::LogType::Error)
                errors.push_back(entry.message);
            else
                kept.push_back(entry);
        h.log().Clear();
        for (const auto& entry : kept)
            h.log().Write(entry.type, entry.message);
        return errors;
    }

    // The saved count of the built weapon's first ammunition kind.
    int Saved() const { return definition->GetBullets(definition->bullets.front().type); }

    // Frames until the condition holds, at most `limit`; whether it held.
    template <class Condition> bool RunUntil(Condition condition, int limit = 400)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (condition()) return true;
            h.Step();
        }
        return condition();
    }

    std::size_t OneShots(const std::string& path) const
    {
        return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot, path);
    }

    // A damage receiver on the enemy hit-volume layer with a box of `size`.
    TestTarget& Receiver(const engine::Vector3& position, float size = 0.3f)
    {
        return PlaceTarget(position, {size, size, size});
    }
    // A blow recorder with a box of 0.4, on the enemy hit-volume layer unless told.
    BlowRecorder& Recorder(const engine::Vector3& position,
                           int layer = Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS)
    {
        engine::GameObject* object = engine::GameObject::Create("Recorder");
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        return *object->AddComponent<BlowRecorder>();
    }

    Vexmoor::ExplosionManager* explosions = nullptr;
    engine::GameObject* floor = nullptr;
    Vexmoor::Weapons::WeaponSettings* definition = nullptr;
};

} // namespace weapontest
