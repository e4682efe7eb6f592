#pragma once

#include <initializer_list>
#include <string>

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

    Vexmoor::ExplosionManager* explosions = nullptr;
    engine::GameObject* floor = nullptr;
    Vexmoor::Weapons::WeaponSettings* definition = nullptr;
};

} // namespace weapontest
