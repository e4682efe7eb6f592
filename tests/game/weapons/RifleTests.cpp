/*
 * Builds an M4 or an AK47 with chosen attachments and checks what they change: grenade launches,
 * recoil, fields of view, bayonet blows and magazine capacity. The fitted set lives in the
 * settings behind `definition`; a test that takes an attachment off disables it there and then
 * calls RecallAttachments(), which makes the rifle follow. A press takes effect partly at once,
 * such as animator flags and spent grenades, and partly through clip events, so those results are
 * read only after h.Steps(). The bayonet's handler is also called directly where the animation
 * does not matter.
 */
#include "AutoGunTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/player/CameraController.h"
#include "game/weapons/Ak47.h"
#include "game/weapons/M4.h"
#include "game/weapons/M4Grenade.h"

using Vexmoor::Weapons::Ak47;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::M4;
using Vexmoor::Weapons::M4Grenade;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponType;

namespace {

// Used to build the rifle and also as the start of the error text that names a missing field, so
// the two must stay the same string.
constexpr const char* M4_PATH = "settings/weapons/7-M4.asset.json";
constexpr const char* AK47_PATH = "settings/weapons/8-AK47.asset.json";
constexpr const char* STAB = "event:/Sounds/Weapons/8-AK47/Stab";

// The sample rifles with the attachments each test fits.
class Rifles : public weapontest::AutoGunsTest
{
protected:
    // Build comes first, because the stocking below goes through `definition`, which has to point
    // at this rifle's settings. Grenades are a second bullet type beside the 90 ordinary rounds
    // and must be unlocked as well as added.
    M4& Carbine(std::initializer_list<AttachmentId> fitted, int grenades = 0)
    {
        M4& rifle = Build<M4>(M4_PATH, fitted, 90);
        game->GetWeapon(WeaponType::M4).UnlockBullet(BulletType::Grenade);
        definition->AddBullets(BulletType::Grenade, grenades);
        return rifle;
    }

    engine::Camera& SceneCamera(const Vexmoor::Weapons::Weapon& weapon)
    {
        return *weapon.CameraController()->SceneCamera();
    }
    engine::Camera& WeaponCamera(const Vexmoor::Weapons::Weapon& weapon)
    {
        return *weapon.CameraController()->WeaponCamera();
    }

    // The pooled grenades in flight or in the hand.
    std::vector<M4Grenade*> ActiveGrenades(const M4& rifle)
    {
        // Needs a rifle whose Grenades() is not null. The result is a snapshot: it does not follow
        // later launches or returns, so tests call this again after each change.
        std::vector<M4Grenade*> active;
        rifle.Grenades()->ForEach([&active](M4Grenade& grenade) {
            if (grenade.gameObject()->activeInHierarchy()) active.push_back(&grenade);
        });
        return active;
    }
};

// ---- M4 grenade launcher -----------------------------------------------------------------------

TEST_F(Rifles, TheLauncherThrowsAPooledGrenadeFromItsModelAlongTheWeaponAndSpendsOne)
{
    M4& rifle = Carbine({AttachmentId::M4GrenadeLauncher}, 2);
    ASSERT_TRUE(rifle.IsSecondaryShootEnable());
    EXPECT_TRUE(Animator(rifle).GetBool("is-m203-enabled"));
    ASSERT_NE(rifle.Grenades(), nullptr);
    EXPECT_EQ(rifle.Grenades()->Count(), M4::GRENADE_POOL_SIZE);
    // The pool is filled up front with inactive copies, so a full count and no active grenade
    // belong together.
    EXPECT_TRUE(ActiveGrenades(rifle).empty());

    // No step follows until the checks of flags, position and impulse are done: all of that has to
    // happen inside the press itself.
    rifle.SecondaryShoot();

    EXPECT_EQ(rifle.GrenadeCount(), 1);
    EXPECT_TRUE(Animator(rifle).GetBool("reload-greande")) << "one grenade left to load";
    EXPECT_TRUE(Animator(rifle).GetBool("throw-grenade"));
    const std::vector<M4Grenade*> flying = ActiveGrenades(rifle);
    ASSERT_EQ(flying.size(), 1u);
    // The first renderer of the fitted attachment is taken as the launcher's model, and the
    // grenade must start exactly there.
    const engine::Transform* launcher =
        rifle.GetAttachment(AttachmentId::M4GrenadeLauncher)->Renderers()[0].get();
    EXPECT_EQ(flying[0]->transform()->position(), launcher->position());
    EXPECT_TRUE(flying[0]->IsThrow());
    // Reading z alone works because the rifle faces along the world's z axis in this scene.
    EXPECT_FLOAT_EQ(flying[0]->Impulse().z, 6.0f) << "the thrower impulse along the weapon's forward axis";
    EXPECT_EQ(flying[0]->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::GRENADE);
    const float start = flying[0]->transform()->position().z;
    // Five frames are 0.1 s, so moving more than 0.2 means an average above 2 units a second. A
    // grenade that was merely dropped would not pass.
    h.Steps(5);
    EXPECT_TRUE(flying[0]->IsFalling());
    EXPECT_GT(flying[0]->transform()->position().z, start + 0.2f) << "the launch impulse was applied";
}

TEST_F(Rifles, NoRifleShotWhileAGrenadeIsLaunchedAndTheReloadClipClearsTheLaunchersReload)
{
    M4& rifle = Carbine({AttachmentId::M4GrenadeLauncher}, 2);
    rifle.SecondaryShoot();
    // The animator needs a few frames to enter the state tagged THROW_GRENADE, and it is this
    // state that must block both the shot and a second launch.
    h.Steps(3);
    ASSERT_TRUE(rifle.AnimatorController()->animator()->GetCurrentAnimatorStateInfo(0).tagHash ==
                engine::StringToHash("THROW_GRENADE"));
    rifle.Shoot();
    EXPECT_EQ(Shots(), 0);
    rifle.SecondaryShoot();
    EXPECT_EQ(rifle.GrenadeCount(), 1) << "no launch while one is under way";
    // Brackets the clip's event: 63 frames (1.26 s) after the launch the flag still stands, and
    // 103 frames (2.06 s) after it the flag is gone.
    h.Steps(60);
    EXPECT_TRUE(Animator(rifle).GetBool("reload-greande")) << "the launcher's reload is playing";
    h.Steps(40);
    EXPECT_FALSE(Animator(rifle).GetBool("reload-greande")) << "its clip's event loaded the launcher";

    // Spends the last grenade, 1 to 0. The flag follows what is left after the launch, so here it
    // stays false, whereas the first launch left one and set it.
    rifle.SecondaryShoot();
    EXPECT_EQ(rifle.GrenadeCount(), 0);
    EXPECT_FALSE(Animator(rifle).GetBool("reload-greande")) << "the last grenade: nothing left to load";
    h.Steps(40);
    rifle.SecondaryShoot();
    // Both launched grenades are still active here, the first one 143 frames after its launch, so
    // a third launch would show as 3.
    EXPECT_EQ(ActiveGrenades(rifle).size(), 2u) << "no grenade left, no third launch";
}

TEST_F(Rifles, APooledGrenadeStartsItsNextLifeWithNoLaunchPendingAndNotFalling)
{
    M4& rifle = Carbine({AttachmentId::M4GrenadeLauncher}, 3);
    rifle.SecondaryShoot();
    h.Steps(2);
    M4Grenade* first = ActiveGrenades(rifle).at(0);
    // Without this the later check would prove nothing: a grenade that never fell would trivially
    // come back as not falling.
    ASSERT_TRUE(first->IsFalling());
    // Hands the grenade back by hand. An inactive copy is a free one, so the next Get() answers
    // the same object.
    first->gameObject()->SetActive(false);
    M4Grenade* again = rifle.Grenades()->Get();
    ASSERT_EQ(again, first);
    EXPECT_FALSE(again->IsFalling());
    EXPECT_FALSE(again->IsThrow());
}

TEST_F(Rifles, TheLauncherNeedsItsModelShownAndAGrenade)
{
    // Grenades are in stock, so the missing launcher is the one reason left for the refusal.
    M4& bare = Carbine({}, 2);
    EXPECT_FALSE(bare.IsSecondaryShootEnable());
    bare.SecondaryShoot();
    EXPECT_EQ(bare.GrenadeCount(), 2) << "the launcher is not fitted: its model is hidden";
    EXPECT_FALSE(Animator(bare).GetBool("throw-grenade"));
}

TEST_F(Rifles, ALauncherWithoutAGrenadeTemplateIsLoggedNamingTheFieldAndThrowsNothing)
{
    // Does the steps of Carbine() by hand, because the launcher's bullet list has to be emptied
    // before the rifle is built from it.
    definition = &OwnedDefinition(M4_PATH, 90);
    for (Vexmoor::Weapons::AttachmentSettings& attachment : definition->attachments)
        if (attachment.id == AttachmentId::M4GrenadeLauncher) attachment.throwerSettings.bullets.clear();
    definition->UnlockAttachment(AttachmentId::M4GrenadeLauncher);
    game->GetWeapon(WeaponType::M4).UnlockBullet(BulletType::Grenade);
    definition->AddBullets(BulletType::Grenade, 2);
    auto& rifle = dynamic_cast<M4&>(BuildAndRaise(*definition));
    const std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Index 1 is the launcher's place in the settings' attachment list. The message names
    // bullets[0] although the list was cleared, since that is the entry the launcher looks for.
    EXPECT_NE(errors[0].find(std::string(M4_PATH) +
                             ": fields.attachments[1].throwerSettings.bullets[0].bulletPrefab"),
              std::string::npos)
        << errors[0];
    h.log().Clear();
    EXPECT_EQ(rifle.Grenades(), nullptr);
    // With no pool the press must do nothing at all: the two grenades are not spent.
    rifle.SecondaryShoot();
    EXPECT_EQ(rifle.GrenadeCount(), 2);
}

// ---- M4 sights ---------------------------------------------------------------------------------

TEST_F(Rifles, TheScopeAndTheLaserLowerTheRecoilAndTheScopeClipsSetTheFieldsOfView)
{
    // Recoil 2, scope fall 30, laser fall 10.
    M4& rifle = Carbine({AttachmentId::M4Scope, AttachmentId::M4LaserSight});
    // Only the laser counts while the scope is not in use: 2 * (1 - 0.10) = 1.8.
    EXPECT_FLOAT_EQ(rifle.Recoil(), 1.8f);
    ASSERT_TRUE(rifle.IsTertiaryShootEnable());
    rifle.TertiaryShoot();
    EXPECT_TRUE(rifle.IsScopeActive());
    // The falls are added before they are applied: 2 * (1 - 0.30 - 0.10) = 1.2. Applied one after
    // the other they would give 1.26.
    EXPECT_FLOAT_EQ(rifle.Recoil(), 1.2f);
    EXPECT_TRUE(Animator(rifle).GetBool("is-scope"));
    h.Steps(20);
    EXPECT_FLOAT_EQ(SceneCamera(rifle).fieldOfView(), 25.0f) << "the scope-in clip's event";
    EXPECT_FLOAT_EQ(WeaponCamera(rifle).fieldOfView(), 20.0f);

    // The second press leaves the scope view. Recoil goes back to 1.8, not 2, because the laser
    // stays fitted.
    rifle.TertiaryShoot();
    h.Steps(20);
    EXPECT_FALSE(rifle.IsScopeActive());
    EXPECT_FLOAT_EQ(rifle.Recoil(), 1.8f);
    EXPECT_FLOAT_EQ(SceneCamera(rifle).fieldOfView(), player->CameraFieldOfView());
    EXPECT_FLOAT_EQ(WeaponCamera(rifle).fieldOfView(), 45.0f) << "the weapon camera's own";
    EXPECT_GE(player->scopeResets, 1) << "the scope mask is hidden";
}

TEST_F(Rifles, WithOnlyTheHolographicSightItsFieldsOfViewServeAndTheScopesFallLowersTheRecoil)
{
    M4& rifle = Carbine({AttachmentId::M4HoloSight});
    rifle.TertiaryShoot();
    // The scope's fall of 30 serves for this sight too: 2 * (1 - 0.30) = 1.4.
    EXPECT_FLOAT_EQ(rifle.Recoil(), 1.4f);
    h.Steps(20);
    EXPECT_FLOAT_EQ(SceneCamera(rifle).fieldOfView(), 45.0f);
    EXPECT_FLOAT_EQ(WeaponCamera(rifle).fieldOfView(), 35.0f);

    // The sight goes while its view is still on. No frame is stepped before the checks, so
    // RecallAttachments() must itself restore both cameras and cannot leave it to a clip.
    definition->DisableAttachment(AttachmentId::M4HoloSight);
    rifle.RecallAttachments();
    EXPECT_FALSE(rifle.IsScopeActive()) << "taking the sight off leaves the scope view";
    EXPECT_FLOAT_EQ(SceneCamera(rifle).fieldOfView(), player->CameraFieldOfView());
    EXPECT_FLOAT_EQ(WeaponCamera(rifle).fieldOfView(), 45.0f);
    EXPECT_FALSE(rifle.IsTertiaryShootEnable());
}

TEST_F(Rifles, TheScopeDoesNotSwitchWhileShootingAndFoldsTheIronSightsDown)
{
    M4& rifle = Carbine({AttachmentId::M4Scope});
    engine::Transform* ironSight = nullptr;
    // The iron sight belongs to the default attachments, which are grouped by slot, so it is
    // looked for by object name across all of them.
    for (const auto& [slot, renderers] : rifle.DefaultAttachments())
        for (const auto& renderer : renderers)
            if (renderer->gameObject()->name() == "m4_iron_sight") ironSight = renderer->transform();
    ASSERT_NE(ironSight, nullptr);
    EXPECT_TRUE(ironSight->gameObject()->activeSelf());
    // With the scope fitted the sight stays visible but lies folded by -90 degrees about x; once
    // the scope is off it stands at the identity rotation.
    EXPECT_NEAR(engine::Quaternion::Angle(ironSight->localRotation(),
                                          engine::Quaternion::Euler({-90.0f, 0.0f, 0.0f})),
                0.0f, 0.01f);

    rifle.Shoot();
    // Gives the animator time to enter a shooting state, which is what blocks the scope.
    h.Steps(2);
    rifle.TertiaryShoot();
    EXPECT_FALSE(rifle.IsScopeActive()) << "no scope while a shooting state plays";
    rifle.ReleaseShoot();

    definition->DisableAttachment(AttachmentId::M4Scope);
    rifle.RecallAttachments();
    EXPECT_NEAR(engine::Quaternion::Angle(ironSight->localRotation(), engine::Quaternion::identity()), 0.0f,
                0.01f);
}

// ---- Ak47 bayonet ------------------------------------------------------------------------------

// The bayonet's box: 0.3 m ahead of the blade, half extents (0.3, 0.4, 0.4), along the view.
TEST_F(Rifles, TheBayonetStabHitsWhatIsInItsBoxAtTheClipsEventAndPlaysTheStab)
{
    Ak47& rifle = Build<Ak47>(AK47_PATH, {AttachmentId::Ak47Bayonet}, 90);
    ASSERT_NE(rifle.Bayonet(), nullptr);
    const engine::Vector3 blade = rifle.Bayonet()->position();
    // Taking the box as reaching from z -0.1 to 0.7 and x -0.3 to 0.3 around the blade, this
    // target spans z 0.3 to 0.5 and is inside. The next one starts at z 1.4 and the last at x 0.7,
    // so both are outside.
    weapontest::TestTarget& inside =
        PlaceTarget(blade + engine::Vector3{0.0f, 0.0f, 0.4f}, {0.2f, 0.2f, 0.2f});
    weapontest::TestTarget& beyond =
        PlaceTarget(blade + engine::Vector3{0.0f, 0.0f, 1.5f}, {0.2f, 0.2f, 0.2f});
    weapontest::TestTarget& aside =
        PlaceTarget(blade + engine::Vector3{0.8f, 0.0f, 0.4f}, {0.2f, 0.2f, 0.2f});
    h.Step();
    ASSERT_TRUE(rifle.IsSecondaryShootEnable());

    rifle.SecondaryShoot();
    EXPECT_TRUE(Animator(rifle).GetBool("attack"));
    // The press only starts the attack. The blow lands at an event of the clip, which falls within
    // these 30 frames.
    h.Steps(30);

    ASSERT_EQ(inside.received.size(), 1u);
    EXPECT_FLOAT_EQ(inside.received[0].damage, 60.0f) << "the attachment's blow";
    EXPECT_EQ(inside.received[0].aggressor, &rifle);
    EXPECT_TRUE(beyond.received.empty());
    EXPECT_TRUE(aside.received.empty());
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, STAB), 1u);
    EXPECT_FLOAT_EQ(rifle.CrossairRecoilPercentage(), 1.0f);
}

TEST_F(Rifles, WithoutBreakingThroughTheBayonetHitsTheFirstAttackableAndEachNearerOneAfterIt)
{
    struct Case
    {
        bool nearFirst;
        bool breakThrough;
        std::size_t nearHits;
        std::size_t farHits;
    };
    // The placing order is meant to set the order in which the targets are found. Far first: far
    // is hit, and near, being nearer, is hit too. Near first: far is farther than the last hit and
    // is skipped, unless breaking through is on.
    for (Case c : {Case{false, false, 1, 1}, Case{true, false, 1, 0}, Case{true, true, 1, 1}}) {
        Ak47& rifle = Build<Ak47>(AK47_PATH, {AttachmentId::Ak47Bayonet}, 90);
        // Set after the build and before the blow, so the rifle must read it when it strikes.
        definition->meleeSettings.breakThrought = c.breakThrough;
        const engine::Vector3 blade = rifle.Bayonet()->position();
        const engine::Vector3 nearPlace = blade + engine::Vector3{0.0f, 0.0f, 0.1f};
        const engine::Vector3 farPlace = blade + engine::Vector3{0.0f, 0.0f, 0.6f};
        weapontest::TestTarget* nearTarget = nullptr;
        weapontest::TestTarget* farTarget = nullptr;
        if (c.nearFirst) nearTarget = &PlaceTarget(nearPlace, {0.1f, 0.1f, 0.1f});
        farTarget = &PlaceTarget(farPlace, {0.1f, 0.1f, 0.1f});
        if (!c.nearFirst) nearTarget = &PlaceTarget(nearPlace, {0.1f, 0.1f, 0.1f});
        h.Step();
        rifle.OnMeleeWeaponHit();
        EXPECT_EQ(nearTarget->received.size(), c.nearHits) << c.nearFirst << c.breakThrough;
        EXPECT_EQ(farTarget->received.size(), c.farHits) << c.nearFirst << c.breakThrough;
        // Clears the scene, so that the next case's box holds none of these targets.
        for (engine::GameObject* object :
             {rifle.gameObject(), nearTarget->gameObject(), farTarget->gameObject()})
            engine::DestroyImmediate(object);
    }
    // The three blows hit 2, 1 and 2 targets. The sound belongs to the blow, so the count is 3 and
    // not 5.
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, STAB), 3u) << "one per blow that hit";
}

TEST_F(Rifles, AStabThatTouchesNothingPlaysNoSoundAndARifleWithoutTheBayonetDoesNotStab)
{
    Ak47& rifle = Build<Ak47>(AK47_PATH, {AttachmentId::Ak47Bayonet}, 90);
    // Calls the clip event's handler with nothing placed in the box, so silence comes from the
    // empty result.
    rifle.OnMeleeWeaponHit();
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, STAB), 0u);
    engine::DestroyImmediate(rifle.gameObject());

    definition->DisableAttachment(AttachmentId::Ak47Bayonet);
    Ak47& bare = Build<Ak47>(AK47_PATH, {}, 90);
    EXPECT_FALSE(bare.IsSecondaryShootEnable());
    bare.SecondaryShoot();
    EXPECT_FALSE(Animator(bare).GetBool("attack"));
}

// ---- Ak47 magazines ----------------------------------------------------------------------------

TEST_F(Rifles, EachExtendedMagazineSetsItsCapacityWhileFittedAndTakingOneOffCutsOnlyAtTheNextRise)
{
    Ak47& first = Build<Ak47>(AK47_PATH, {AttachmentId::Ak47ExtendedMag}, 90);
    EXPECT_EQ(first.MagazineCapacity(), 40) << "the magazine listed first, beside the other of its slot";
    engine::DestroyImmediate(first.gameObject());

    Ak47& drum = Build<Ak47>(AK47_PATH, {AttachmentId::Ak47ExtendedMag2}, 90);
    EXPECT_EQ(drum.MagazineCapacity(), 60);
    EXPECT_EQ(drum.MagazineBullets(), 60);
    definition->DisableAttachment(AttachmentId::Ak47ExtendedMag2);
    // Capacity drops from 60 to 30 at once, but the loaded bullets do not. Until the next rise the
    // magazine may therefore hold more than its capacity.
    drum.RecallAttachments();
    EXPECT_EQ(drum.MagazineCapacity(), 30);
    EXPECT_EQ(drum.MagazineBullets(), 60) << "the bullets stay until the next rise";
    drum.Lower();
    drum.Rise();
    EXPECT_EQ(drum.MagazineBullets(), 30);
}

} // namespace
