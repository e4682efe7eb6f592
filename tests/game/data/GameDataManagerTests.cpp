/*
 * Checks how a kill reaches the statistics of the weapon that dealt it. An enemy's endpoint sends
 * an AddWeaponKill message, the message pump delivers it when the harness steps, and the game data
 * manager adds it to a weapon record if that weapon is owned or rented. The counts are then read
 * back through the GameData instance. Killers are built as bare components, so the crediting is
 * tested without any shooting. The last test repeats the path with the objects of the real boot
 * scene after a level has replaced it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/MessageManager.h"
#include "game/data/AddWeaponKillMessage.h"
#include "game/data/GameDataManager.h"
#include "game/data/WeaponData.h"
#include "game/enemies/EnemySettings.h"
#include "game/weapons/C4Bomb.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Vexmoor::GameEvent;
using Vexmoor::Script;
using Vexmoor::Data::GameData;
using Vexmoor::Weapons::WeaponType;

// An enemy kind as the kill statistics see it: its id.
class KilledKind final : public Vexmoor::EnemySettings
{
public:
    explicit KilledKind(std::string kindId) { id = std::move(kindId); }
    // Left empty because a kind that only lends its id to a message has nothing to load.
    void Preload() override {}
};

// The least weapon: a held weapon that deals kills.
class KillingWeapon final : public Vexmoor::Weapons::Weapon
{
public:
    // Left empty because the weapon is only named as the killer in a message; no test fires it.
    void Shoot() override {}
    void ReleaseShoot() override {}
};

// A kind of C4 charge.
class StickyC4 final : public Vexmoor::Weapons::C4Bomb
{
};

// Deals damage without being a weapon (as the turret or a soldier).
class OtherKiller final : public Script
{
};

// A payload of another message type.
struct OtherPayload final : Vexmoor::IMessageData
{
};

// Goes through the current instance, so it serves both the hand-built fixture and the booted game.
// Asking for a weapon without a record makes an empty one, which reads as 0 kills.
int Kills(WeaponType weapon, const char* kind)
{
    // The span only views the string, so it needs a named object that lives through the call.
    const std::string target = kind;
    return GameData::Instance()->GetWeapon(weapon).stats.GetKills(std::span<const std::string>(&target, 1));
}

// The game data's object, the message pump before the manager that listens on it (as the boot scene
// orders them), and an enemy's endpoint that sends its kill as a character does when it dies.
class KillCredit : public datatest::GameDataTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it registers the game types and creates the game data that the
        // credited kills go into.
        datatest::GameDataTest::SetUp();
        Vexmoor::Hermes::Init();
        engine::GameObject::Create("Message Manager")->AddComponent<Vexmoor::MessageManager>();
        manager =
            engine::GameObject::Create("Game Data Manager")->AddComponent<Vexmoor::Data::GameDataManager>();
        enemy = engine::GameObject::Create("Zombie")->AddComponent<Vexmoor::MessageListener>();
        ak47 = engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(
            "settings/weapons/8-AK47.asset.json");
        h.Step(); // the endpoints' registrations are applied at the end of a frame
    }

    // Only queues the message; nothing is counted before the next step. The kind is passed by
    // pointer, so it has to live until that step.
    void SendKill(Script* aggressor, Vexmoor::EnemySettings* kind)
    {
        enemy->SendMessage(GameEvent::AddWeaponKill,
                           std::make_shared<Vexmoor::AddWeaponKillMessage>(aggressor, kind));
    }

    template <class T> T* Make(const char* name)
    {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    Vexmoor::Data::GameDataManager* manager = nullptr;
    Vexmoor::MessageListener* enemy = nullptr;
    Vexmoor::Weapons::WeaponSettings* ak47 = nullptr;
    // A member, so it outlives the steps that deliver messages pointing to it. The tests look it
    // up as "zombie-fat", which also shows that kill targets match whatever their case.
    KilledKind fat{"Zombie-Fat"};
};

// Each case starts from a new game, sends the same kill twice and then looks at all three records,
// so a kill credited to the wrong weapon fails just as a lost one does.
TEST_F(KillCredit, AKillCountsForTheRecordOfWhatDealtItWhenThatRecordIsOwnedOrRented)
{
    struct Case
    {
        const char* what;
        // A factory and not a ready object, so that the killer exists only while its own case
        // runs.
        std::function<Script*()> aggressor;
        std::vector<WeaponType> owned;
        std::vector<WeaponType> rented;
        WeaponType credited; // None: nobody
    };
    const Case cases[] = {
        {"a held weapon",
         [this] {
             auto* weapon = Make<KillingWeapon>("AK47");
             // The definition is what ties a held weapon to its record; the bare weapon further
             // down has none and credits nobody.
             weapon->weaponSettings = ak47;
             return weapon;
         },
         {WeaponType::Ak47},
         {},
         WeaponType::Ak47},
        {"a rented weapon",
         [this] {
             auto* weapon = Make<KillingWeapon>("AK47");
             weapon->weaponSettings = ak47;
             return weapon;
         },
         {},
         {WeaponType::Ak47},
         WeaponType::Ak47},
        {"a weapon neither owned nor rented",
         [this] {
             auto* weapon = Make<KillingWeapon>("AK47");
             weapon->weaponSettings = ak47;
             return weapon;
         },
         {WeaponType::FragmentationGrenade, WeaponType::C4},
         {},
         WeaponType::None},
        {"a weapon without its definition",
         [this] { return Make<KillingWeapon>("Bare"); },
         {WeaponType::Ak47},
         {},
         WeaponType::None},
        {"a thrown grenade, whatever is held now",
         [this] { return Make<Vexmoor::Weapons::SingleFragmentationGrenade>("Grenade"); },
         {WeaponType::FragmentationGrenade, WeaponType::Ak47},
         {},
         WeaponType::FragmentationGrenade},
        {"a thrown grenade of a grenade not owned",
         [this] { return Make<Vexmoor::Weapons::SingleFragmentationGrenade>("Grenade"); },
         {WeaponType::C4},
         {},
         WeaponType::None},
        {"a C4 charge",
         [this] { return Make<Vexmoor::Weapons::C4Bomb>("C4"); },
         {WeaponType::C4},
         {},
         WeaponType::C4},
        {"a kind of C4 charge",
         [this] { return Make<StickyC4>("Sticky C4"); },
         {WeaponType::C4},
         {},
         WeaponType::C4},
        {"something else (a turret, a soldier)",
         [this] { return Make<OtherKiller>("Turret"); },
         {WeaponType::Ak47, WeaponType::FragmentationGrenade, WeaponType::C4},
         {},
         WeaponType::None},
    };
    const WeaponType records[] = {WeaponType::Ak47, WeaponType::FragmentationGrenade, WeaponType::C4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one game data, so this clears the ownership, rentals and kills left by
        // the case before.
        game->Delete();
        for (WeaponType weapon : c.owned)
            game->GetWeapon(weapon).Unlock();
        for (WeaponType weapon : c.rented)
            game->GetWeapon(weapon).Rental(60.0f);
        Script* aggressor = c.aggressor();
        // Two equal messages in one frame have to give 2, so they may not be merged into one.
        SendKill(aggressor, &fat);
        SendKill(aggressor, &fat);
        // A case that credits nobody has no record of its own to ask, so it looks at the AK47's.
        EXPECT_EQ(Kills(c.credited == WeaponType::None ? WeaponType::Ak47 : c.credited, "zombie-fat"), 0)
            << "a kill is credited at the end of the frame";
        h.Step();
        for (WeaponType record : records)
            EXPECT_EQ(Kills(record, "zombie-fat"), record == c.credited ? 2 : 0)
                << "record " << static_cast<int>(record);
        // Destroyed only after the step, since the queued messages still refer to it until then.
        engine::DestroyImmediate(aggressor->gameObject());
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

// Five faulty messages go out in one frame: a destroyed killer, no killer, no kind, no payload and
// a payload of another type. The grenade is owned, so ownership can't be the reason that nothing
// is counted.
TEST_F(KillCredit, AMessageThatNamesNoKillerOrNoKindIsIgnored)
{
    game->GetWeapon(WeaponType::FragmentationGrenade).Unlock();
    auto* grenade = Make<Vexmoor::Weapons::SingleFragmentationGrenade>("Grenade");
    auto* gone = Make<Vexmoor::Weapons::SingleFragmentationGrenade>("Exploded");
    // Sent while the grenade still exists and destroyed before delivery, as when a grenade is gone
    // by the time its kill is handled.
    SendKill(gone, &fat);
    engine::DestroyImmediate(gone->gameObject());
    SendKill(nullptr, &fat);
    SendKill(grenade, nullptr);
    enemy->SendMessage(GameEvent::AddWeaponKill, nullptr);
    enemy->SendMessage(GameEvent::AddWeaponKill, std::make_shared<OtherPayload>());
    h.Step();
    // The list itself has to be empty: not even an entry with a count of 0 may be made.
    EXPECT_TRUE(game->GetWeapon(WeaponType::FragmentationGrenade).stats.kills.empty());
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);

    // Without a game data nothing is credited (and nothing fails).
    engine::DestroyImmediate(services);
    // Killer and kind are both valid here, leaving the absent game data as the only obstacle. No
    // record is left to read, so only the exception count can be checked.
    SendKill(grenade, &fat);
    h.Step();
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

// The game as the executable boots it: the boot scene's objects in their order.
class BootKillCredit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        h.runtime().Get<engine::ContentSystem>();
        Vexmoor::BootGame(h.runtime());
    }

    engine::testing::Harness h;
};

TEST_F(BootKillCredit, TheBootScenesManagerCreditsKillsInTheScenesThatReplaceIt)
{
    engine::SceneManager::LoadScene("Boot");
    // Stops the test here if the boot scene made no game data, as the next lines dereference it.
    ASSERT_NE(GameData::Instance(), nullptr);
    GameData::Instance()->Delete();
    GameData::Instance()->GetWeapon(WeaponType::FragmentationGrenade).Unlock();
    // Lets the boot objects' message registrations take effect before their scene is unloaded.
    h.Step();

    // A level replaces the boot scene, as the home map and the levels do.
    engine::Scene level = engine::SceneManager::CreateScene("Level");
    // The level becomes the active scene before the boot scene is unloaded, so an active scene
    // remains.
    engine::SceneManager::SetActiveScene(level);
    engine::SceneManager::UnloadScene(engine::SceneManager::GetSceneByName("Boot"));
    auto* grenade = engine::GameObject::Create("Grenade", level)
                        ->AddComponent<Vexmoor::Weapons::SingleFragmentationGrenade>();
    auto* enemy = engine::GameObject::Create("Zombie", level)->AddComponent<Vexmoor::MessageListener>();
    // The new enemy's endpoint is registered at the end of this frame, so its kill is sent only
    // afterwards.
    h.Step();
    KilledKind monk{"Zombie-Monk"};
    enemy->SendMessage(GameEvent::AddWeaponKill,
                       std::make_shared<Vexmoor::AddWeaponKillMessage>(grenade, &monk));
    h.Step();
    // Exactly 1: the manager outlived its scene and the kill was not counted twice.
    EXPECT_EQ(Kills(WeaponType::FragmentationGrenade, "Zombie-Monk"), 1);
}

} // namespace
