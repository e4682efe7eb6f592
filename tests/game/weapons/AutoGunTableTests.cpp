/*
 * Runs the same fire, release, reload and empty-magazine checks over every gun in GUNS, with the
 * differences between guns held as data in GunCase. SetUp() places the target before a test calls
 * Gun(), which builds the weapon from the current row with a chosen number of saved bullets. A
 * shot is then followed through separate counts that have to agree: the scoreboard, the magazine,
 * the saved bullets and the hits on the target. Rows that spin up first or have no loop sound
 * change the expected numbers, not the steps.
 */
#include "AutoGunTestSupport.h"

#include "game/weapons/AutoGunRelodable.h"

using Vexmoor::Weapons::AutoGunRelodable;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponType;

namespace {

// One sample automatic gun: its definition, whether the press itself fires, whether it has a fire
// loop sound, and the pellets of one shot.
struct GunCase
{
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    const char* path;
    bool firesAtPress;
    bool loopSound;
    int pellets;
};

const GunCase GUNS[] = {
    {"M4", "settings/weapons/7-M4.asset.json", true, true, 1},
    {"Ak47", "settings/weapons/8-AK47.asset.json", true, true, 1},
    {"Aa12", "settings/weapons/4-Aa12.asset.json", true, false, 6},
    {"Minigun", "settings/weapons/14-Minigun.asset.json", false, true, 1},
    {"Uzi", "settings/weapons/13-Uzi.asset.json", true, true, 1},
    {"Vector", "settings/weapons/10-Vector.asset.json", true, true, 1},
    {"M60", "settings/weapons/9-M60.asset.json", true, true, 1},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the gun's name in its
// output instead of the raw bytes of the struct.
void PrintTo(const GunCase& gun, std::ostream* out)
{
    *out << gun.name;
}

// Each sample automatic gun through the fire controls, with a wide target in front of it: what it
// spends, what it resolves and what it asks of its animator.
class AutoGunTable : public weapontest::AutoGunsTest, public ::testing::WithParamInterface<GunCase>
{
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        target = &PlaceTarget({0.0f, 1.2f, 6.0f}, {8.0f, 8.0f, 0.2f});
    }

    AutoGunRelodable& Gun(int saved)
    {
        definition = &OwnedDefinition(GetParam().path, saved);
        return dynamic_cast<AutoGunRelodable&>(BuildAndRaise(*definition));
    }

    // Reads through definition, which is null until Gun() has run.
    int Saved() const { return definition->GetBullets(BulletType::Default); }
    // Shots that reached the target, every pellet of each.
    bool EveryShotResolved() const
    {
        // Three shots of the six-pellet Aa12 need 18 hits. With no shot fired the target has to be
        // untouched, which is what the Minigun row checks right after the press.
        return static_cast<int>(target->received.size()) == Shots() * GetParam().pellets;
    }

    weapontest::TestTarget* target = nullptr;
};

TEST_P(AutoGunTable, APressSpendsAndResolvesTheFirstBulletAtOnceUnlessTheGunSpinsUpFirst)
{
    AutoGunRelodable& gun = Gun(90);
    const int magazine = gun.MagazineBullets();
    gun.Shoot();
    const int expected = GetParam().firesAtPress ? 1 : 0;
    EXPECT_EQ(Shots(), expected);
    EXPECT_EQ(gun.MagazineBullets(), magazine - expected);
    EXPECT_EQ(Saved(), 90 - expected);
    EXPECT_TRUE(EveryShotResolved());
    EXPECT_TRUE(Animator(gun).GetBool("Shoot"));
    EXPECT_TRUE(Animator(gun).GetBool("is-first-shot"));
    // The timer has to run even for the gun that has not fired yet, because its first bullet comes
    // from a later update.
    EXPECT_TRUE(gun.ShotTimer().IsActive());
}

TEST_P(AutoGunTable, HoldingKeepsFiringOneBulletPerShotAndStartsTheContinuousMode)
{
    AutoGunRelodable& gun = Gun(90);
    const int magazine = gun.MagazineBullets();
    gun.Shoot();
    // Thirty default steps are 0.6 s, time enough for three shots even with a spin-up.
    h.Steps(30);
    const int shots = Shots();
    EXPECT_GE(shots, 3);
    EXPECT_EQ(gun.MagazineBullets(), magazine - shots);
    EXPECT_EQ(Saved(), 90 - shots);
    EXPECT_TRUE(EveryShotResolved());
    EXPECT_TRUE(gun.IsPlayShotLoop());
    EXPECT_TRUE(Animator(gun).GetBool("Shoot"));
    EXPECT_EQ(Sound().AudibleInstanceCount(SoundPath("/ShootLoop")), GetParam().loopSound ? 1u : 0u);
}

TEST_P(AutoGunTable, AReleaseStopsTheFireAndTheLoopAndLowersTheShootFlag)
{
    AutoGunRelodable& gun = Gun(90);
    gun.Shoot();
    h.Steps(30);
    gun.ReleaseShoot();
    const int shots = Shots();
    h.Steps(30);
    EXPECT_EQ(Shots(), shots);
    EXPECT_EQ(Saved(), 90 - shots);
    EXPECT_FALSE(Animator(gun).GetBool("Shoot"));
    EXPECT_FALSE(gun.ShotTimer().IsActive());
    EXPECT_EQ(Sound().AudibleInstanceCount(SoundPath("/ShootLoop")), 0u);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, SoundPath("/ShootTail")),
              GetParam().loopSound ? 1u : 0u);
}

TEST_P(AutoGunTable, AReloadPassesTheCapacityAndRefillsTheMagazineAtTheClipsEvent)
{
    // With 200 bullets saved, enough remain after the burst for the refill to reach full capacity
    // instead of stopping at the saved count.
    AutoGunRelodable& gun = Gun(200);
    const int capacity = gun.MagazineCapacity();
    gun.Shoot();
    h.Steps(30);
    gun.ReleaseShoot();
    h.Steps(10);
    const int spent = Shots();
    ASSERT_EQ(gun.MagazineBullets(), capacity - spent);

    gun.Reload();
    EXPECT_TRUE(gun.IsReload());
    EXPECT_TRUE(Animator(gun).GetBool("Reload"));
    EXPECT_EQ(Animator(gun).GetInteger("MagazineCapacity"), capacity);
    // Reload() raises the request and the animator flags at once; IsRealoading() is read only
    // after the animator has had two updates to act on them.
    h.Steps(2);
    EXPECT_TRUE(gun.IsRealoading());
    gun.Shoot();
    EXPECT_EQ(Shots(), spent) << "no press while reloading";
    h.Steps(150);
    EXPECT_FALSE(gun.IsReload());
    EXPECT_EQ(gun.MagazineBullets(), capacity);
    EXPECT_EQ(Saved(), 200 - spent) << "the magazine is a part of the saved bullets";
}

TEST_P(AutoGunTable, EmptyPressesSoundAmmoMissingAndTheThirdInARowChangesTheWeapon)
{
    AutoGunRelodable& gun = Gun(0);
    ASSERT_EQ(gun.MagazineBullets(), 0);
    // No step separates the presses, yet each one counts: an empty press is not held back by the
    // wait that follows a real shot.
    for (int press = 1; press <= 3; ++press) {
        gun.Shoot();
        gun.ReleaseShoot();
        EXPECT_EQ(player->weaponChanges, press == 3 ? 1 : 0) << "press " << press;
    }
    EXPECT_EQ(Shots(), 0);
    EXPECT_FALSE(Animator(gun).GetBool("is-first-shot"));
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, "event:/Sounds/Weapons/Ammo Missing"),
              3u);
}

TEST_P(AutoGunTable, WithUnlimitedAmmunitionTheMagazineEmptiesAndRefillsWithNoBulletSaved)
{
    // Set before the gun is built, because the magazine is filled during the build and with
    // nothing saved it would otherwise start at zero.
    player->SetUnlimitedAmmo(true);
    AutoGunRelodable& gun = Gun(0);
    const int capacity = gun.MagazineCapacity();
    EXPECT_EQ(gun.MagazineBullets(), capacity) << "the scene starts with a full magazine";
    gun.SetMagazine(2.0f);
    gun.Shoot();
    h.Steps(30);
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(gun.MagazineBullets(), 0);
    EXPECT_EQ(Saved(), 0);
    EXPECT_TRUE(gun.IsReload()) << "the last bullet asks for a reload";
    // The test makes no ReleaseShoot() call, so the gun itself has let go of the trigger.
    EXPECT_FALSE(gun.IsShotPress()) << "and releases the trigger";
    h.Steps(150);
    EXPECT_EQ(gun.MagazineBullets(), capacity);
    EXPECT_EQ(Shots(), 2) << "nothing fires the refilled magazine while nobody presses";
}

INSTANTIATE_TEST_SUITE_P(SampleGuns, AutoGunTable, ::testing::ValuesIn(GUNS),
                         [](const ::testing::TestParamInfo<GunCase>& info) { return info.param.name; });

} // namespace
