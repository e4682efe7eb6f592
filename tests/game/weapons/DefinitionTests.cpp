/*
 * Checks how a weapon definition is loaded, validated and turned into a weapon object, and how it
 * applies its rules to the saved record. Most tests take an owned definition and call
 * CreateWeapon() on it; others load an asset directly, or fill in a WeaponSettings by hand to
 * control its few fields. The failure cases write their own small content files, switch the asset
 * root to them and compare error messages. A probe driver records what is in place at the moment
 * its creation hook runs, which turns the order of construction into something a test can read.
 */
#include "WeaponsTestSupport.h"

#include "engine/content/ContentException.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/CameraController.h"
#include "game/weapons/Beretta.h"
#include "game/weapons/Gun.h"
#include "game/weapons/Shotgun.h"
#include "game/weapons/WeaponClass.h"
#include "game/weapons/WeaponFactory.h"
#include "game/weapons/animations/BerettaAnimator.h"
#include "game/weapons/animations/DoubleBerettaAnimator.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/ShotgunAnimator.h"

using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletSettings;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Weapon;
using Vexmoor::Weapons::WeaponClass;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponType;
namespace Animations = Vexmoor::Weapons::Animations;

namespace {

// An animation driver that notes what it finds when its creation hook runs.
class ProbeAnimation final : public Animations::WeaponAnimation
{
public:
    // The base hook runs first, so the flags describe what a driver finds once the shared set-up
    // is done. They are a snapshot: a component added to the object later leaves its flag false.
    void OnCreate() override
    {
        WeaponAnimation::OnCreate();
        Weapon* weapon = ParentWeapon();
        // A missing parent weapon gives false here instead of a null dereference, so a wrong order
        // of construction appears as a failed expectation.
        sawSettings = weapon != nullptr && weapon->weaponSettings;
        sawController = m_animator && m_animator->controller() != nullptr;
        sawRelay = GetComponent<Animations::FixSoundWeaponEvent>() != nullptr;
        sawCameras = GetComponent<Vexmoor::CameraController>() != nullptr;
    }
    bool sawSettings = false;
    bool sawController = false;
    bool sawRelay = false;
    bool sawCameras = false;
};

class Definition : public weapontest::WeaponsTest
{
protected:
    // Writes a content file under a content folder of the test's own, which the asset database then
    // reads from.
    void Write(const std::string& path, const std::string& text)
    {
        // Only writes to disk; the asset database does not look in this folder until
        // UseOwnContent() is called. Binary mode keeps the line ends as they are given, and
        // missing parent folders are made first.
        const std::filesystem::path full = h.dataFolder() / "content" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    void UseOwnContent() { Assets().SetRoot(h.dataFolder() / "content"); }

    // The message of the content error that loading, or creating, the definition raises.
    std::string LoadError(const std::string& path, bool create)
    {
        // Only a ContentException becomes a message; any other exception escapes and fails the
        // test. With create false the error has to come from loading alone, which separates rules
        // checked on the definition's own data from those that need the weapon built.
        try {
            WeaponSettings* settings = Assets().Load<WeaponSettings>(path);
            if (create) settings->CreateWeapon(game, oscillation->transform(), headBob, sway);
        } catch (const engine::ContentException& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(Definition, CreationBuildsTheNamedObjectWithItsClassVariantsDriversAndCameras)
{
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    Weapon* weapon = beretta.CreateWeapon(game, oscillation->transform(), headBob, sway);

    EXPECT_EQ(weapon->gameObject()->name(), "Beretta");
    EXPECT_NE(dynamic_cast<Vexmoor::Weapons::Beretta*>(weapon), nullptr);
    EXPECT_EQ(weapon->transform()->parent(), oscillation->transform());
    EXPECT_EQ(weapon->weaponSettings.get(), &beretta);
    EXPECT_EQ(weapon->CameraAnimation(), headBob);
    // Addresses are compared, so a change to the definition's ammunition list is seen by the
    // weapon without being passed on.
    EXPECT_EQ(weapon->Bullets(), &beretta.bullets) << "shared, not copied";
    ASSERT_TRUE(weapon->SingleWeapon() && weapon->DoubleWeapon());
    EXPECT_NE(dynamic_cast<Animations::BerettaAnimator*>(weapon->SingleWeapon()->animation.get()), nullptr);
    EXPECT_NE(dynamic_cast<Animations::DoubleBerettaAnimator*>(weapon->DoubleWeapon()->animation.get()),
              nullptr);
    EXPECT_EQ(weapon->SingleWeapon()->animation->WeaponCameraAnimation(), sway);

    const Vexmoor::Weapons::InnerWeapon& single = *weapon->SingleWeapon();
    EXPECT_NE(single.model->GetComponent<Animations::FixSoundWeaponEvent>(), nullptr);
    EXPECT_EQ(single.model->GetComponent<Animations::FixSoundWeaponEvent>()->ParentWeapon(), weapon);
    ASSERT_TRUE(single.cameraController);
    EXPECT_EQ(single.cameraController->SceneCamera()->gameObject()->name(), "scene_camera");
    EXPECT_EQ(single.cameraController->WeaponCamera()->gameObject()->name(), "weapon_camera");
    EXPECT_EQ(single.weaponCameraOffset->gameObject()->name(), "camera_weapon_offset");
    ASSERT_EQ(single.gunRenderers.size(), 1u);
    EXPECT_EQ(single.gunRenderers[0]->gameObject()->name(), "weapon_beretta");
    // No skin has been chosen, so the expected material is that of the first entry.
    EXPECT_EQ(single.gunRenderers[0]->sharedMaterial(), beretta.skins[0].material.get());
    EXPECT_TRUE(single.model->GetComponent<engine::Animator>()->controller() == beretta.animator.get());
    // The walk starts at the weapon's own object rather than at one variant. The arms take the
    // hand material and not the skin, so they are told apart by name.
    for (engine::Renderer* renderer : weapon->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        EXPECT_EQ(renderer->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::WEAPON);
        EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
        EXPECT_FALSE(renderer->receiveShadows());
        if (renderer->gameObject()->name() == "arms") {
            EXPECT_EQ(renderer->sharedMaterial(), beretta.handDefaultMaterial.get());
        }
    }

    WeaponSettings& shotgun = OwnedDefinition(weapontest::SHOTGUN, 10);
    Weapon* pump = shotgun.CreateWeapon(game, oscillation->transform(), headBob, sway);
    EXPECT_NE(dynamic_cast<Vexmoor::Weapons::Shotgun*>(pump), nullptr);
    EXPECT_NE(dynamic_cast<Animations::ShotgunAnimator*>(pump->SingleWeapon()->animation.get()), nullptr);
    // Only a dual-wield kind gets a second variant, so code that handles weapons in general has to
    // accept a null DoubleWeapon().
    EXPECT_FALSE(pump->DoubleWeapon()) << "not a dual-wield kind";
}

TEST_F(Definition, TheSettingsAreSetBeforeTheDriversCreationHookAndReadAtItsStart)
{
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    engine::GameObject* object = engine::GameObject::Create("Probe");
    auto* holder = object->AddComponent<weapontest::TestWeapon>();
    // The settings are assigned before the variant is made, because the driver's creation hook
    // runs inside CreateInnerWeapon() and looks for them through its parent weapon. Assigned
    // afterwards, they would leave sawSettings false.
    holder->weaponSettings = &beretta;
    auto variant = WeaponSettings::CreateInnerWeapon(*object->transform(), *beretta.model,
                                                     engine::ComponentTypeOf<ProbeAnimation>(),
                                                     beretta.animator.get(), nullptr, nullptr, headBob, sway);
    auto* probe = dynamic_cast<ProbeAnimation*>(variant->animation.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawSettings);
    EXPECT_TRUE(probe->sawController) << "the controller is given before the driver is added";
    EXPECT_FALSE(probe->sawRelay) << "the relay comes after the driver";
    EXPECT_FALSE(probe->sawCameras);
    EXPECT_EQ(probe->CameraAnimation(), headBob);

    beretta.aimAnimationDuration = 3.5f;
    Weapon* weapon = beretta.CreateWeapon(game, oscillation->transform(), headBob, sway);
    // The driver copies the duration into its aim timer in its start hook, so the game has to step
    // once before the timer shows 3.5.
    h.Step();
    EXPECT_FLOAT_EQ(weapon->SingleWeapon()->animation->AimTimer().duration, 3.5f);
}

TEST_F(Definition, AMissingOrBrokenDefinitionFailsNamingTheAssetAndTheField)
{
    // The smallest controller and templates that get creation as far as a chosen check. Fine has
    // both an Animator at its root and the offset child; the two others lack one of these each.
    Write("animators/Plain.asset.json", R"({"type": "AnimatorController", "fields": {
        "layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}]}}]}})");
    Write("templates/Fine.template.json", R"({"name": "Fine", "components": [{"type": "Animator"}],
        "children": [{"name": "camera_weapon_offset"}]})");
    Write("templates/No Offset.template.json",
          R"({"name": "No Offset", "components": [{"type": "Animator"}]})");
    Write("templates/No Animator.template.json",
          R"({"name": "No Animator", "children": [{"name": "camera_weapon_offset"}]})");
    // Stops right after the model key, so a case adds the template path, any further fields and
    // the closing braces.
    const std::string shotgunWith = R"({"type": "WeaponSettings", "fields": {"type": "Shotgun",
        "animator": "animators/Plain.asset.json", "model": )";
    // An empty text means that no file is written, which gives the missing-file case. The message
    // is the expected start of the error, not the whole of it.
    struct Case
    {
        const char* file;
        std::string text;
        bool create;
        std::string message;
    };
    // Creation stops at the first problem, so a row supplies what the earlier checks ask for. No
    // Model lacks a controller as well, yet the model is what gets named; No Magazine has a usable
    // model and controller, so the capacity of 0 is reached. A capacity of 0.9 is refused like 0,
    // since it holds no whole bullet, and 3e9 is over the 2147483647 that a 32-bit int can hold.
    const Case cases[] = {
        {"Missing.asset.json", "", false, "settings/weapons/Missing.asset.json: missing file"},
        {"Bad Enum.asset.json", R"({"type": "WeaponSettings", "fields": {"type": "Pistol"}})", false,
         "settings/weapons/Bad Enum.asset.json: fields.type"},
        {"Unknown.asset.json", R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "damagee": 3}})",
         false, "settings/weapons/Unknown.asset.json: fields.damagee"},
        {"No Type.asset.json", R"({"type": "WeaponSettings", "fields": {"weaponClass": "Gun"}})", false,
         "settings/weapons/No Type.asset.json: fields.type: a weapon definition needs a weapon type"},
        {"Foreign.asset.json",
         R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "attachments": [{"id": "M4Scope"}]}})",
         false,
         "settings/weapons/Foreign.asset.json: fields.attachments[0].id: Attachment M4Scope not an "
         "attachment of "
         "the weapon Beretta."},
        {"Glock.asset.json", R"({"type": "WeaponSettings", "fields": {"type": "Glock"}})", true,
         "settings/weapons/Glock.asset.json: fields.type: no weapon class builds the weapon type Glock"},
        {"No Model.asset.json", R"({"type": "WeaponSettings", "fields": {"type": "Shotgun"}})", true,
         "settings/weapons/No Model.asset.json: fields.model: the weapon Shotgun has no model template"},
        {"No Animator Controller.asset.json",
         R"({"type": "WeaponSettings", "fields": {"type": "Shotgun", "model": "templates/Fine.template.json"}})",
         true,
         "settings/weapons/No Animator Controller.asset.json: fields.animator: the weapon Shotgun has no "
         "animator "
         "controller"},
        {"No Offset.asset.json", shotgunWith + R"("templates/No Offset.template.json"}})", true,
         "settings/weapons/No Offset.asset.json: fields.model: the model No Offset has no child named "
         "camera_weapon_offset"},
        {"No Animator.asset.json", shotgunWith + R"("templates/No Animator.template.json"}})", true,
         "settings/weapons/No Animator.asset.json: fields.model: the model No Animator has no Animator at "
         "its root"},
        {"Single Beretta.asset.json",
         R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "model": "templates/Fine.template.json",
             "animator": "animators/Plain.asset.json"}})",
         true,
         "settings/weapons/Single Beretta.asset.json: fields.doubleModel: the dual-wield weapon Beretta has "
         "no "
         "double model template"},
        // Values of the right type that mean nothing: a magazine that holds no bullet (the gun would never
        // fire) or more than a count holds, a cap of no ammunition, a kind listed twice.
        {"No Magazine.asset.json", shotgunWith + R"("templates/Fine.template.json"}})", true,
         "settings/weapons/No Magazine.asset.json: fields.gunSettings.defaultMagazineCapacity: the magazine "
         "of "
         "the weapon Shotgun holds no bullet (0): it needs a capacity of 1 or more"},
        {"Part Magazine.asset.json",
         shotgunWith + R"("templates/Fine.template.json", "gunSettings": {"defaultMagazineCapacity": 0.9}}})",
         true,
         "settings/weapons/Part Magazine.asset.json: fields.gunSettings.defaultMagazineCapacity: the "
         "magazine "
         "of the weapon Shotgun holds no bullet (0.9)"},
        {"Huge Magazine.asset.json",
         shotgunWith + R"("templates/Fine.template.json", "gunSettings": {"defaultMagazineCapacity": 3e9}}})",
         true,
         "settings/weapons/Huge Magazine.asset.json: fields.gunSettings.defaultMagazineCapacity: the "
         "magazine "
         "capacity 3000000000 of the weapon Shotgun is more bullets than a count holds"},
        {"No Cap.asset.json",
         R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "bullets": [{"type": "Default"}]}})",
         false,
         "settings/weapons/No Cap.asset.json: fields.bullets[0].maxAmmo: the cap of carried Default "
         "ammunition "
         "is 0: it needs to be 1 or more"},
        {"Twice.asset.json",
         R"({"type": "WeaponSettings", "fields": {"type": "Beretta", "bullets": [
             {"type": "Default", "maxAmmo": 9}, {"type": "Tracer", "maxAmmo": 9}, {"type": "Default", "maxAmmo": 9}]}})",
         false,
         "settings/weapons/Twice.asset.json: fields.bullets[2].type: the ammunition Default is listed twice "
         "(also at bullets[0])"},
    };
    // The files are all written before the root is switched, so the first load already sees the
    // full folder.
    for (const Case& c : cases)
        if (!c.text.empty()) Write(std::string("settings/weapons/") + c.file, c.text);
    UseOwnContent();
    for (const Case& c : cases) {
        const std::string message = LoadError(std::string("settings/weapons/") + c.file, c.create);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. A row may then leave out the end of a long message, as Part Magazine does
        // after its (0.9).
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    // Objects dropped by the failed creations are gone only after a step, so the search for
    // leftovers waits for it.
    h.Step();
    EXPECT_EQ(engine::FindObjectOfType<Weapon>(true), nullptr) << "nothing of a failed weapon stays";
    EXPECT_EQ(Vexmoor::Hermes::Count(), 0) << "nor its event subscriptions";
}

TEST_F(Definition, TheRecordOperationsAddTheDefinitionsCapsAndRules)
{
    // Built by hand with a single Grenade entry, so Unlock() meets an M4 without Default
    // ammunition. The grenades become unlocked with a count of zero, even though
    // bulletsCountForBuy is 3.
    WeaponSettings grenades;
    grenades.type = WeaponType::M4;
    grenades.bullets.resize(1);
    grenades.bullets[0].type = BulletType::Grenade;
    grenades.bullets[0].maxAmmo = 5;
    grenades.bullets[0].bulletsCountForBuy = 3;
    grenades.Unlock();
    EXPECT_TRUE(grenades.IsUnlock());
    EXPECT_EQ(grenades.GetBullets(BulletType::Default), 0) << "no Default entry: no bullets added";
    EXPECT_TRUE(grenades.IsUnlockBullet(BulletType::Grenade)) << "the M4 gets its grenades unlocked";
    EXPECT_EQ(grenades.GetBullets(BulletType::Grenade), 0);
    // The cap of 5 cuts the 9 added, and the normalized value is the count over that cap: 5/5 = 1,
    // then 3/5 = 0.6 after two are spent.
    grenades.AddBullets(BulletType::Grenade, 9);
    EXPECT_EQ(grenades.GetBullets(BulletType::Grenade), 5);
    EXPECT_TRUE(grenades.IsFullAmmo(BulletType::Grenade));
    EXPECT_FLOAT_EQ(grenades.GetNormalizeBullets(BulletType::Grenade), 1.0f);
    grenades.DiscountBullets(BulletType::Grenade, 2);
    EXPECT_FLOAT_EQ(grenades.GetNormalizeBullets(BulletType::Grenade), 0.6f);
    grenades.AddBullets(BulletType::Expansive, 4);
    EXPECT_EQ(grenades.GetBullets(BulletType::Expansive), 0) << "a kind the weapon does not list is ignored";

    auto* m4 = Assets().Load<WeaponSettings>("settings/weapons/7-M4.asset.json");
    m4->UnlockAttachment(AttachmentId::M4Scope);
    // Both sights sit in slot 2, so fitting the second one takes the first out of use. It stays
    // listed for the slot, which is why GetAttachmensBySlot(2) still returns two entries.
    m4->UnlockAttachment(AttachmentId::M4HoloSight);
    EXPECT_TRUE(m4->IsEnableAttachment(AttachmentId::M4HoloSight));
    EXPECT_FALSE(m4->IsEnableAttachment(AttachmentId::M4Scope)) << "one attachment per slot";
    EXPECT_EQ(m4->GetAttachmentEnableBySlot(2)->id, AttachmentId::M4HoloSight);
    EXPECT_EQ(m4->GetAttachmensBySlot(2).size(), 2u);
    EXPECT_EQ(m4->GetAttachmentSlotByID(AttachmentId::M4ExtendedMag), 4);
    EXPECT_EQ(m4->AttachmentIDToSlot(AttachmentId::M4LaserSight), 0);
    // Slot 0 is a real slot, the laser sight's, so an id without a slot gives -1 and callers have
    // to test for a negative value.
    EXPECT_EQ(m4->AttachmentIDToSlot(AttachmentId::None), -1);
    EXPECT_TRUE(m4->Equals(m4));
    EXPECT_FALSE(m4->Equals(&grenades));
    EXPECT_FALSE(m4->Equals(nullptr));
}

TEST_F(Definition, AShotOfAWeaponNeitherOwnedNorRentedCountsInTheScoreboardOnly)
{
    // Loaded straight from the assets and not through OwnedDefinition(), so the player holds no
    // record of it. The shot still reaches the level's scoreboard, while the weapon's own
    // statistics stay empty.
    auto* beretta = Assets().Load<WeaponSettings>(weapontest::BERETTA);
    beretta->AddShot(true);
    EXPECT_EQ(level->scoreboard->stats().shots, 1);
    EXPECT_EQ(beretta->GetStats().Shots(), 0);
    beretta->AddKill("Zombie");
    beretta->AddHeadshot();
    EXPECT_TRUE(beretta->GetStats().kills.empty());
}

TEST_F(Definition, TheBoundRecordsAmmunitionChangesAreRelayed)
{
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    std::vector<std::pair<BulletType, int>> changes;
    beretta.OnBulletChange.Add([&changes](BulletType type, int count) { changes.emplace_back(type, count); });
    beretta.AddBullets(BulletType::Default, 5);
    // The record did change, from 30 to 35, but the relay to OnBulletChange is made when the
    // weapon is created. That is why the first count reported below is 40 and not 35.
    EXPECT_TRUE(changes.empty()) << "nothing is bound yet";

    beretta.CreateWeapon(game, oscillation->transform(), headBob, sway);
    beretta.AddBullets(BulletType::Default, 5);
    beretta.DiscountBullets(BulletType::Default, 1);
    const std::vector<std::pair<BulletType, int>> expected = {{BulletType::Default, 40},
                                                              {BulletType::Default, 39}};
    EXPECT_EQ(changes, expected);
    // A second Initialize() on the same record must not subscribe again. Two subscriptions would
    // report the single discount twice and give four entries instead of three.
    beretta.Initialize(game->GetWeapon(WeaponType::Beretta));
    beretta.DiscountBullets(BulletType::Default, 1);
    EXPECT_EQ(changes.size(), 3u) << "the binding is made once";
}

TEST_F(Definition, TheStoresClassFilterPassesTheClassesThatShareABit)
{
    // The value 5 is binary 101, two class bits set together; a class passes when it shares one of
    // them. None has no bits and could match nothing that way, so as a filter it is a case of its
    // own that lets Melee through.
    const WeaponClass gunOrExplosive = static_cast<WeaponClass>(5);
    EXPECT_TRUE(Vexmoor::Weapons::PassesClassFilter(gunOrExplosive, WeaponClass::Gun));
    EXPECT_TRUE(Vexmoor::Weapons::PassesClassFilter(gunOrExplosive, WeaponClass::Explosive));
    EXPECT_FALSE(Vexmoor::Weapons::PassesClassFilter(gunOrExplosive, WeaponClass::Melee));
    EXPECT_TRUE(Vexmoor::Weapons::PassesClassFilter(WeaponClass::None, WeaponClass::Melee));
}

TEST_F(Definition, TheSkinMaterialIsTheSelectedSkinsAndNoneWhenNoEntryMatches)
{
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    EXPECT_EQ(beretta.GetCurrentSkin(), beretta.skins[0].material.get());
    beretta.UnlockSkin(Vexmoor::Data::SkinID::M4_01);
    // The selection is kept in the record even though this weapon lists no skin with that id. The
    // material lookup then finds no entry and returns null, so callers have to handle a selected
    // skin without a material.
    beretta.ChangeSkin(Vexmoor::Data::SkinID::M4_01);
    EXPECT_TRUE(beretta.IsSelectedSkin(Vexmoor::Data::SkinID::M4_01));
    EXPECT_EQ(beretta.GetCurrentSkin(), nullptr);
}

} // namespace
