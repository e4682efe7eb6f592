/*
 * Builds the launching weapons from their asset definitions and checks the class and animation
 * driver that each type yields, and the errors that bad definitions give. A weapon goes through
 * CreateWeapon, then Initialize, then the ResetWeapon routine, and faults surface at different
 * stages: a wrong model or draw time throws from Initialize, while a wrong projectile template is
 * logged during the reset. Fields changed on a definition are put back after use, and each weapon
 * is destroyed before the next is built.
 */
#include "LaunchersTestSupport.h"

#include <typeindex>

#include "engine/content/ContentException.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/Rambow.h"
#include "game/weapons/RocketLauncher.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/animations/PlasmaAnimator.h"
#include "game/weapons/animations/RambowAnimator.h"
#include "game/weapons/animations/RocketLauncherAnimator.h"
#include "game/weapons/animations/TurretWeaponAnimator.h"

using Vexmoor::Weapons::Weapon;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponType;
namespace Animations = Vexmoor::Weapons::Animations;
namespace Weapons = Vexmoor::Weapons;

namespace {

class LauncherDefinition : public launchertest::LaunchersTest
{
protected:
    // Answers a reference to the loaded definition, so a test's edits go to that object itself and
    // the test has to undo them.
    WeaponSettings& Definition(const char* path) { return *Assets().Load<WeaponSettings>(path); }

    Weapon& Create(WeaponSettings& settings)
    {
        return *settings.CreateWeapon(game, oscillation->transform(), headBob, sway);
    }

    // The message of the content error that initialising the definition's weapon raises.
    std::string InitializeError(WeaponSettings& settings)
    {
        Weapon& weapon = Create(settings);
        // This text stays when nothing is thrown, so the caller's search fails and prints it.
        // Exceptions of other types are not caught here.
        std::string message = "no error";
        try {
            weapon.Initialize();
        } catch (const engine::ContentException& error) {
            message = error.what();
        }
        // Reached with or without a content error, so a weapon that failed half way does not stay
        // in the scene.
        engine::DestroyImmediate(weapon.gameObject());
        return message;
    }
};

TEST_F(LauncherDefinition, EachLaunchingTypeBuildsItsClassWithItsDriver)
{
    struct Case
    {
        const char* path;
        WeaponType type;
        std::type_index weapon;
        std::type_index driver;
    };
    // The Bazooka's asset serves two rows, the second with RPG written over its type, which shows
    // that the type field and not the asset chooses the class.
    for (const Case& c : {
             Case{launchertest::BAZOOKA, WeaponType::Bazooka, typeid(Weapons::Bazooka),
                  typeid(Animations::BazookaAnimator)},
             Case{launchertest::BAZOOKA, WeaponType::RPG, typeid(Weapons::RPG),
                  typeid(Animations::RPGAnimation)},
             Case{launchertest::PLASMA, WeaponType::Plasma, typeid(Weapons::Plasma),
                  typeid(Animations::PlasmaAnimator)},
             Case{launchertest::RAMBOW, WeaponType::Rambow, typeid(Weapons::Rambow),
                  typeid(Animations::RambowAnimator)},
             Case{launchertest::TURRET, WeaponType::Turret, typeid(Weapons::TurretWeapon),
                  typeid(Animations::TurretWeaponAnimator)},
         }) {
        WeaponSettings& settings = Definition(c.path);
        const WeaponType authored = settings.type;
        settings.type = c.type;
        Weapon& weapon = Create(settings);
        // typeid on the reference gives the dynamic class, so a subclass of the expected class
        // fails as well.
        EXPECT_EQ(std::type_index(typeid(weapon)), c.weapon) << c.path;
        ASSERT_NE(weapon.SingleWeapon(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*weapon.SingleWeapon()->animation)), c.driver) << c.path;
        EXPECT_EQ(weapon.DoubleWeapon(), nullptr);
        // Class, driver and variants are there straight after creation; the current weapon is
        // asked for once Initialize has run.
        weapon.Initialize();
        EXPECT_NE(weapon.CurrentWeapon(), nullptr) << "the single variant is chosen";
        engine::DestroyImmediate(weapon.gameObject());
        settings.type = authored;
    }
}

TEST_F(LauncherDefinition, AModelWithoutItsLaunchPointOrABowWithoutADrawTimeFailsInitializeNamingTheField)
{
    const engine::Ref<engine::Template> plain =
        Assets().Load<engine::Template>("templates/weapons/Shotgun.template.json");
    for (const char* path :
         {launchertest::BAZOOKA, launchertest::PLASMA, launchertest::RAMBOW, launchertest::TURRET}) {
        WeaponSettings& settings = Definition(path);
        const engine::Ref<engine::Template> model = settings.model;
        // The shotgun's model has no launch point for these four weapons, so each must fail on its
        // model field.
        settings.model = plain;
        const std::string error = InitializeError(settings);
        EXPECT_NE(error.find(settings.assetPath() + ": fields.model"), std::string::npos) << error;
        EXPECT_NE(error.find("the model has no part whose name contains"), std::string::npos) << error;
        settings.model = model;
    }
    WeaponSettings& bow = Definition(launchertest::RAMBOW);
    const float drawTime = bow.bullets[0].throwTime;
    // The bow has its own model back by now, which leaves the zero draw time as the field to
    // complain about.
    bow.bullets[0].throwTime = 0.0f;
    const std::string error = InitializeError(bow);
    EXPECT_NE(error.find("fields.bullets[0].throwTime"), std::string::npos) << error;
    bow.bullets[0].throwTime = drawTime;
}

TEST_F(LauncherDefinition, AProjectileTemplateWithoutItsComponentFailsTheResetNamingTheEntry)
{
    const engine::Ref<engine::Template> flash =
        Assets().Load<engine::Template>("templates/weapons/Muzzle Flash.template.json");
    for (const char* path :
         {launchertest::BAZOOKA, launchertest::PLASMA, launchertest::RAMBOW, launchertest::TURRET}) {
        WeaponSettings& settings = OwnedDefinition(path, 1);
        const engine::Ref<engine::Template> prefab = settings.bullets[0].bulletPrefab;
        settings.bullets[0].bulletPrefab = flash;
        Weapon& weapon = Create(settings);
        weapon.Initialize();
        // Initialize has passed with the wrong template in place; the complaint comes from the
        // reset. That runs as a routine, so its exception ends up in the log instead of reaching
        // this function, and the log is searched after a few steps.
        player->StartRoutine(weapon.ResetWeapon(nullptr));
        h.Steps(3);
        bool reported = false;
        for (const auto& entry : h.log().entries())
            reported =
                reported || (entry.type == engine::LogType::Exception &&
                             entry.message.find(settings.assetPath() + ": fields.bullets[0].bulletPrefab") !=
                                 std::string::npos);
        EXPECT_TRUE(reported) << path;
        // Emptied so that the next path is judged by its own entries.
        h.log().Clear();
        engine::DestroyImmediate(weapon.gameObject());
        settings.bullets[0].bulletPrefab = prefab;
    }
}

} // namespace
