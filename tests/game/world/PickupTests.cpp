// Pickups taken by the player walking into them: what each kind of the pack gives, and what does not take
// them.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/level/Scoreboard.h"
#include "game/weapons/Knife.h"
#include "game/world/PlayerAlignmentToView.h"
#include "tests/game/world/PickupTestSupport.h"

namespace {

using namespace pickuptest;
using playertest::WeaponType;
using Vexmoor::Weapons::BulletType;

// The knife, counting the knives given back.
class CountingKnife final : public playertest::Counting<Vexmoor::Weapons::Knife>
{
public:
    // Total handed over through AddAmmo, so a test can tell one knife from two or none.
    int given = 0;
    // Only tallies and does not pass the count on to the real knife, so the weapon's own stock and
    // limits cannot affect the number read.
    void AddAmmo(int count) override { given += count; }
};

// Looks through the messages the HUD has recorded for one that equals the text as a whole; a
// longer message that merely contains it does not count.
bool Shown(const playertest::TestHud& hud, const std::string& message)
{
    return std::find(hud.messages.begin(), hud.messages.end(), message) != hud.messages.end();
}

TEST_F(PickupTest, AHealthPackTakenAtFullHealthIsStillTakenWithItsSoundAndShowsFull)
{
    // The expected FULL message depends on this: with health missing, the pack would have
    // something to heal.
    ASSERT_EQ(player->Health(), 100.0f);
    Vexmoor::Item* pack = DropAt(HEALTH, player->transform()->position());
    ASSERT_TRUE(Taken(*pack));
    EXPECT_EQ(PickSounds(), 1u);
    EXPECT_TRUE(Shown(*hud, "health FULL"));
    // rfind with position 0 can match only at the start, so this looks for messages beginning with
    // "shield", whatever amount follows.
    EXPECT_TRUE(std::none_of(hud->messages.begin(), hud->messages.end(), [](const std::string& message) {
        return message.rfind("shield", 0) == 0;
    })) << "a shield range of 0 to 0 gives no shield";
    EXPECT_EQ(ActiveItems(HEALTH), 0) << "back in its pool";
}

TEST_F(PickupTest, CoinsGoToTheLevelsScoreboard)
{
    Vexmoor::Item* coins = DropAt(COIN, player->transform()->position());
    ASSERT_TRUE(Taken(*coins));
    // The amount varies between 10 and 30, so the test reads what was credited and then expects
    // the HUD to show that same number.
    const int earned = level->scoreboard->stats().coins;
    EXPECT_GE(earned, 10);
    EXPECT_LE(earned, 30);
    EXPECT_TRUE(Shown(*hud, "money " + std::to_string(earned)));
}

TEST_F(PickupTest, AnAmmunitionBoxCountsOnTheScoreboardEvenWhenNothingFits)
{
    Vexmoor::Weapons::WeaponSettings* beretta = DefinitionOf(WeaponType::Beretta);
    game->GetWeapon(WeaponType::Beretta).Unlock();
    // Far more than the weapon is expected to hold; the assertion below confirms that it is full
    // before the box is dropped.
    beretta->AddBullets(BulletType::Default, 100000);
    ASSERT_TRUE(beretta->IsFullAmmo(BulletType::Default));
    const int full = beretta->GetBullets(BulletType::Default);
    ASSERT_TRUE(Taken(*DropAt(BERETTA_AMMO, player->transform()->position())));
    EXPECT_EQ(beretta->GetBullets(BulletType::Default), full);
    EXPECT_EQ(level->scoreboard->stats().ammoBox, 1);
    EXPECT_TRUE(Shown(*hud, "bullet Beretta FULL"));
}

TEST_F(PickupTest, AKnifeGivesTheKnifeOneThrowingKnifeAndIsTakenEvenWithoutTheKnife)
{
    // Taken before the knife is added, so this pickup has no weapon to reach.
    ASSERT_TRUE(Taken(*DropAt(KNIFE, player->transform()->position()))) << "no knife: taken, nothing given";
    auto& knife = AddWeapon<CountingKnife>(WeaponType::Knife);
    // The copy taken goes back to its pool; the next drop reuses it once a step has seen it leave the player.
    h.Step();
    ASSERT_TRUE(Taken(*DropAt(KNIFE, player->transform()->position())));
    // Two pickups and two sounds but one knife given: only the second drop found the weapon.
    EXPECT_EQ(knife.given, 1);
    EXPECT_EQ(PickSounds(), 2u);
}

TEST_F(PickupTest, APickupIsLeftWhereItIsByWhatIsNotThePlayer)
{
    const Vector3 spot{6, 0, 6};
    Vexmoor::Item* coins = DropAt(COIN, spot);
    // Gives the coins time to come down from their start two metres up before the zombie sets out.
    h.Steps(20);
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    zombie->SetTag("Zombie");
    zombie->transform()->SetPosition(spot + Vector3(-3, 0.5f, 0));
    zombie->AddComponent<engine::BoxCollider>();
    // Kinematic, so the loop alone decides where the zombie is and no force or collision diverts
    // it.
    zombie->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    for (int frame = 0; frame < 30; ++frame) {
        // Walks from 3 m before the coins to 2.8 m past them in steps of 0.2 m; at frame 15 the
        // offset is -3 + 15 x 0.2 = 0, right on the spot.
        zombie->transform()->SetPosition(spot + Vector3(-3.0f + 0.2f * static_cast<float>(frame), 0.5f, 0));
        h.Step();
    }
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    EXPECT_EQ(level->scoreboard->stats().coins, 0);
    EXPECT_EQ(PickSounds(), 0u);
}

TEST_F(PickupTest, ALabelInTheWorldTurnsToFaceThePlayersViewAboutTheVertical)
{
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->SetPosition({5, 3, 5});
    label->AddComponent<Vexmoor::PlayerAlignmentToView>();
    h.Steps(2);
    const engine::Transform* camera = player->MainCamera()->transform();
    Vector3 toCamera = camera->position() - label->transform()->position();
    // The height difference is dropped before normalizing, because the label may turn only about
    // the vertical and must not tilt towards the camera.
    toCamera.y = 0.0f;
    EXPECT_EQ(label->transform()->forward(), toCamera.normalized());
    EXPECT_NEAR(label->transform()->up().y, 1.0f, 1e-5f) << "upright";
}

} // namespace
