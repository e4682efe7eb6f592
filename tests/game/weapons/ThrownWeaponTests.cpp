// Thrown weapons and their bodies: the hand grenade's throw, fuse, bounces and explosion, the throw's power,
// contact damage and glass, the practice grenade, clean pooled lives, the rifle grenade's sweep and
// explosion, and the thrown knife's flight, sticking and end.

#include "MeleeThrownTestSupport.h"

#include <cmath>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"

#include "game/weapons/Grenade.h"
#include "game/weapons/Knife.h"
#include "game/weapons/KnifeThrowing.h"
#include "game/weapons/M4Grenade.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/world/DropItemSettings.h"
#include "game/world/Item.h"
#include "game/world/ItemSettings.h"
#include "game/world/ItemSpawner.h"
#include "game/world/TemplatePool.h"

namespace {

using engine::Vector3;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::Grenade;
using Vexmoor::Weapons::GrenadePractice;
using Vexmoor::Weapons::Knife;
using Vexmoor::Weapons::KnifeThrowing;
using Vexmoor::Weapons::M4Grenade;
using Vexmoor::Weapons::SingleFragmentationGrenade;
using weapontest::BlowRecorder;
using weapontest::TestTarget;

constexpr const char* GRENADE_BOUNCE = "event:/Sounds/Weapons/18-Grenade/Bounce";
constexpr const char* GRENADE_EXPLOSION = "event:/Sounds/Weapons/18-Grenade/Explosion";
constexpr const char* M4_GRENADE_EXPLOSION = "event:/Sounds/Weapons/7-M4/Grenade Explosion";

// Gives the tests two ways to the pooled bodies of a weapon: listing the ones in use, and throwing
// one directly without playing the weapon's throw clip.
class Thrown : public weapontest::MeleeThrownTest
{
protected:
    template <class Body, class Pool> std::vector<Body*> Active(const Pool& pool) const
    {
        // A pool keeps its idle copies switched off, so being active is what marks a body as in
        // use. Body appears only in the result, so callers have to name it.
        std::vector<Body*> active;
        pool.ForEach([&active](Body& body) {
            if (body.gameObject()->activeSelf()) active.push_back(&body);
        });
        return active;
    }
    std::vector<SingleFragmentationGrenade*> Bodies(const Grenade& grenade) const
    {
        return Active<SingleFragmentationGrenade>(grenade.Hand().Grenades()->pool());
    }
    // A body of the weapon's pool, held nowhere, thrown from `from` with `impulse`.
    SingleFragmentationGrenade& Loose(Grenade& grenade, const Vector3& from, const Vector3& impulse)
    {
        SingleFragmentationGrenade* body = grenade.Hand().Grenades()->Get();
        // Restoring to no holder comes before the placement, so that the body is not tied to a
        // hand when it is positioned. The throw comes last because it starts both the flight and
        // the fuse.
        body->Restore(nullptr);
        body->transform()->SetPosition(from);
        body->Throw(impulse);
        return *body;
    }
};

TEST_F(Thrown, AThrownGrenadeBouncesAndGoesOffAtItsFuseLeavingTheDamageByDistanceToItsReceivers)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 2);
    ASSERT_NE(grenade.Hand().Grenades(), nullptr);
    // The pool is filled when the weapon is built, before the first throw asks for a body.
    EXPECT_EQ(grenade.Hand().Grenades()->pool().Count(),
              Vexmoor::Weapons::detail::GrenadeHand::GRENADE_POOL_SIZE);

    // The release only starts the clip. The body leaves when the clip reaches its event, which is
    // why the test waits for an active copy to appear.
    grenade.ReleaseShoot();
    EXPECT_TRUE(grenade.IsThrowing());
    ASSERT_TRUE(RunUntil([&] { return !Bodies(grenade).empty(); }, 60)) << "the throw clip's ThrowGrenade";
    SingleFragmentationGrenade& body = *Bodies(grenade).front();
    EXPECT_EQ(Saved(), 1) << "one grenade spent as it leaves";
    EXPECT_TRUE(body.IsFuseActivated());
    EXPECT_FALSE(grenade.Hand().HeldGrenade()->enabled()) << "the held grenade is hidden";

    int frames = 0;
    // The predicate counts its own calls, one for each frame waited, so frames * FRAME is the time
    // since the body left. The tolerance of three frames absorbs the offset between the throw and
    // the first count.
    ASSERT_TRUE(RunUntil(
        [&] {
            ++frames;
            return !body.gameObject()->activeSelf();
        },
        400));
    EXPECT_NEAR(frames * FRAME, body.detonateTime, 3 * FRAME) << "the fuse counts from the throw";
    EXPECT_GE(OneShots(GRENADE_BOUNCE), 1u) << "it landed and bounced on the floor first";
    EXPECT_EQ(OneShots(GRENADE_EXPLOSION), 1u);
    EXPECT_TRUE(grenade.Hand().HeldGrenade()->enabled()) << "the throw state's end showed it again";
    EXPECT_GE(player->restores, 1) << "and returned to the weapon held before";

    // The explosion is queued: it reaches what is in its radius when the manager resolves it.
    const Vector3 centre = body.transform()->position();
    // The body is switched off but not destroyed, so its last position can still be read as the
    // centre. As nothing has been hurt yet, the receivers can be placed around it now; the next
    // step resolves the explosion.
    ASSERT_EQ(explosions->QueuedCount(), 1);
    // The receivers stand about 1.04, 3.51 and 7.01 from the centre: two inside the explosion's
    // radius and one beyond it.
    BlowRecorder& near = Recorder(centre + Vector3(1, 0.3f, 0));
    BlowRecorder& far = Recorder(centre + Vector3(0, 0.3f, 3.5f));
    BlowRecorder& outside = Recorder(centre + Vector3(7, 0.3f, 0));
    h.Step();
    ASSERT_EQ(near.blows.size(), 1u);
    ASSERT_EQ(far.blows.size(), 1u);
    EXPECT_TRUE(outside.blows.empty());
    for (const BlowRecorder* receiver : {&near, &far}) {
        EXPECT_EQ(receiver->blows[0].type, Vexmoor::DamageType::Explosion);
        EXPECT_EQ(receiver->blows[0].damage, body.damage) << "the full amount: the receiver decides";
        EXPECT_EQ(receiver->blows[0].force.position, centre);
    }
    // Both blows carry the same amount, so the difference arises only when a receiver weighs its
    // blow by distance: the one at 1.04 must come out above the one at 3.51.
    EXPECT_GT(near.Weighed(near.blows[0], body.explosionRadio),
              far.Weighed(far.blows[0], body.explosionRadio));
}

TEST_F(Thrown, TheThrowsPowerGrowsWithTheHoldFromAThirdToFull)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 2);
    // Read once and with no frame stepped afterwards, so that the hold times below are exact
    // differences from the same moment.
    const float now = engine::Time::time();
    struct Case
    {
        float held;
        float power;
    };
    // ThrowPower takes the time at which the hold began, not its length. The cases cover the lower
    // bound, where 0.1 s still gives 0.3, the growth between, where 1 s gives 0.5, and the upper
    // bound, which 3 s has reached.
    for (const Case& c : {Case{0.1f, 0.3f}, Case{1.0f, 0.5f}, Case{3.0f, 1.0f}})
        EXPECT_NEAR(grenade.ThrowPower(now - c.held), c.power, 1e-4f) << c.held << " s held";
    const Vector3 direction = grenade.ThrowDirection();
    EXPECT_NEAR(direction.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(direction.y, std::sin(15.0f * engine::Mathf::Deg2Rad), 1e-3f) << "raised by the launch angle";
    // Three seconds give full power, so the impulse is the unit direction times 6; a weaker throw
    // scales that down.
    EXPECT_NEAR((grenade.ThrowImpulse(now - 3.0f) - direction * 6.0f).magnitude(), 0.0f, 1e-3f);
}

TEST_F(Thrown, AContactDealsItsDamageWhenTheRollBeatsTheThreshold)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 2);
    struct Case
    {
        float povavility;
        bool hurts;
    };
    float x = 0.0f;
    // Only the two ends of the threshold have a predictable outcome: no roll beats 1.0, while 0.0
    // lets the contact hurt. Values between them would make the result depend on chance.
    for (const Case& c : {Case{1.0f, false}, Case{0.0f, true}}) {
        BlowRecorder& receiver = Recorder({x, 0.2f, 6});
        SingleFragmentationGrenade& body = Loose(grenade, {x, 1.5f, 6}, {0, -0.5f, 0});
        // Set after the throw but before the first step, so it is in place before the body can
        // touch the receiver.
        body.impactPovavility = c.povavility;
        h.Steps(40);
        // The body must not have gone off yet, because a blow from its explosion would be mistaken
        // for contact damage.
        ASSERT_TRUE(body.gameObject()->activeSelf());
        EXPECT_EQ(!receiver.blows.empty(), c.hurts) << "threshold " << c.povavility;
        if (c.hurts) {
            EXPECT_EQ(receiver.blows[0].damage, body.impactDamage);
        }
        // The next pair is set up three units aside, away from the grenade that is still lying
        // there.
        x += 3.0f;
    }
}

TEST_F(Thrown, AGrenadeBreaksGlassAndFliesOnAtItsSpeed)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 2);
    BlowRecorder& glass = Recorder({0, 1.0f, 6}, Vexmoor::LayersAndTags::Layers::DEFAULT);
    glass.gameObject()->SetTag(std::string(Vexmoor::LayersAndTags::Tags::GLASS));
    SingleFragmentationGrenade& body = Loose(grenade, {0, 1.0f, 4}, {0, 0, 4.0f});
    h.Steps(2);
    // Taken once the impulse has acted, as the measure for the flight beyond the glass. At least
    // 80 percent must remain, which a body halted or thrown back by the contact would not have.
    const float speed = body.GetComponent<engine::Rigidbody>()->velocity().z;
    ASSERT_GT(speed, 5.0f);
    ASSERT_TRUE(RunUntil([&] { return glass.kills > 0; }, 30)) << "the glass is broken";
    // One more frame lets the effect of the contact on the velocity show before it is compared.
    h.Step();
    EXPECT_GT(body.GetComponent<engine::Rigidbody>()->velocity().z, speed * 0.8f)
        << "not stopped by the glass";
    EXPECT_TRUE(glass.blows.empty()) << "glass takes no contact damage";
}

TEST_F(Thrown, APooledGrenadeBodyStartsItsNextLifeWithTheFuseOffAndNothingPending)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 2);
    SingleFragmentationGrenade& body = Loose(grenade, {0, 2, 6}, {0, 1, 0});
    h.Steps(50);
    // The first life must leave something to clear: without a fuse that has run for over half a
    // second, the zero expected below would prove nothing.
    ASSERT_GT(body.CurrentDetonateTime(), 0.5f);
    body.gameObject()->SetActive(false);
    SingleFragmentationGrenade* again = grenade.Hand().Grenades()->Get();
    // Switching the object off gives it back to the pool. Getting the same copy again matters,
    // since a copy that was never thrown would pass the checks below without any reset.
    ASSERT_EQ(again, &body) << "the same copy, in its next life";
    EXPECT_FALSE(again->IsFuseActivated());
    EXPECT_EQ(again->CurrentDetonateTime(), 0.0f);
    EXPECT_FALSE(again->IsThrow());
    again->Restore(grenade.GetThrowPosition());
    // A fuse left over from the earlier life would have these 200 frames to run out. The queue is
    // checked as well, because an explosion waits there before it does any harm.
    h.Steps(200);
    EXPECT_TRUE(again->gameObject()->activeSelf()) << "a grenade in the hand never goes off";
    EXPECT_EQ(explosions->QueuedCount(), 0);
}

TEST_F(Thrown, TheHandGrenadeTakenAgainAfterAThrowWaitsForItsRelease)
{
    Grenade& grenade = Build<Grenade>(weapontest::GRENADE, 3);
    grenade.ReleaseShoot();
    ASSERT_TRUE(RunUntil([&] { return Saved() == 2; }, 60));
    h.Steps(30);
    // Lowering, switching off, switching on and raising again stand for a change of weapon. A
    // release remembered from the first throw would start the clip once more and bring the stock
    // from 2 to 1.
    grenade.Lower();
    grenade.gameObject()->SetActive(false);
    h.Step();
    grenade.gameObject()->SetActive(true);
    grenade.Rise();
    h.Steps(60);
    EXPECT_EQ(Saved(), 2) << "no throw without a release";
    EXPECT_FALSE(grenade.IsThrowing());
}

TEST_F(Thrown, ThePracticeGrenadeHoldsWithThePowerBarAndThrowsAtTheRelease)
{
    GrenadePractice& practice = Build<GrenadePractice>(weapontest::GRENADE_PRACTICE, 10);
    // Shoot() already puts the weapon in its throwing state, but the clip is held there until
    // ReleaseShoot(). IsThrowing() therefore does not mean that a body has left; the drop in stock
    // from 10 to 9 does.
    practice.Shoot();
    EXPECT_TRUE(practice.IsThrowing());
    EXPECT_TRUE(player->PowerTimer().IsActive()) << "the power bar runs";
    h.Steps(30);
    EXPECT_EQ(Saved(), 10) << "held, not thrown";
    practice.ReleaseShoot();
    ASSERT_TRUE(RunUntil([&] { return Saved() == 9; }, 60)) << "its throw clip throws";
    EXPECT_FALSE(player->PowerTimer().IsActive());
    EXPECT_EQ(Active<SingleFragmentationGrenade>(practice.Hand().Grenades()->pool()).size(), 1u);
    // The held grenade is shown again only at the end of the throwing state, so the test waits for
    // that before looking at it.
    ASSERT_TRUE(RunUntil([&] { return !practice.IsThrowing(); }, 60));
    EXPECT_TRUE(practice.Hand().HeldGrenade()->enabled());
}

TEST_F(Thrown, AThrowingWeaponWithoutItsBodysTemplateIsLoggedNamingTheFieldAndThrowsNothing)
{
    struct Case
    {
        const char* path;
        const char* body; // the template given instead, or none
        const char* field;
        const char* problem;
    };
    // The rows leave the template out or name one without the needed component, and give the field
    // and the wording that the logged error must contain.
    const Case cases[] = {
        {weapontest::KNIFE, nullptr, "fields.throwableWeaponSettings.throwablePrefab",
         "names no KnifeThrowing"},
        {weapontest::GRENADE, "templates/weapons/Throwing Knife.template.json",
         "fields.throwableWeaponSettings.throwablePrefab", "has no SingleFragmentationGrenade"},
        {weapontest::C4, nullptr, "fields.bullets[0].bulletPrefab", "names no charge template"},
    };
    for (const Case& c : cases) {
        auto* settings = Assets().Load<Vexmoor::Weapons::WeaponSettings>(c.path);
        engine::Template* body = c.body != nullptr ? Assets().Load<engine::Template>(c.body) : nullptr;
        // The C4 settings keep their body's template in the first bullet entry, the others in the
        // throwing settings. It has to be replaced before Build, which is when the error is
        // logged.
        if (settings->type == Vexmoor::Weapons::WeaponType::C4)
            settings->bullets[0].bulletPrefab = body;
        else
            settings->throwableWeaponSettings.throwablePrefab = body;
        Vexmoor::Weapons::Weapon& weapon =
            settings->type == Vexmoor::Weapons::WeaponType::Knife
                ? Build<Vexmoor::Weapons::Weapon>(c.path, 0, {AttachmentId::KnifeThrower})
                : Build<Vexmoor::Weapons::Weapon>(c.path, 2);
        // Taking the errors also clears them, so the second call at the end of the loop sees only
        // what the presses added.
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(settings->assetPath()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // The weapons start a throw from different inputs, so all three are pressed and given 60
        // frames to play out.
        weapon.ReleaseShoot();
        weapon.SecondaryShoot();
        weapon.Shoot();
        h.Steps(60);
        if (!settings->bullets.empty()) {
            EXPECT_EQ(Saved(), 2) << c.path << ": nothing thrown, nothing spent";
        }
        EXPECT_TRUE(TakeErrors().empty()) << c.path << ": a throw without a body is no error of its own";
    }
}

// ---- Rifle grenade -----------------------------------------------------------------------------

class RifleGrenade : public Thrown
{
protected:
    // A rifle grenade on its own: a box collider of size 1 whose centre sits 1 ahead of the body, the body
    // turned a quarter to the right (its forward along +x), launched upwards so that it sweeps upwards.
    M4Grenade& Launched()
    {
        engine::GameObject* object = engine::GameObject::Create("Rifle Grenade");
        object->transform()->SetPositionAndRotation({0, 5, 20}, engine::Quaternion::Euler(0, 90, 0));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetCenter({0, 0, 1});
        object->GetComponent<engine::Rigidbody>();
        auto* grenade = object->AddComponent<M4Grenade>();
        object->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        object->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        // The impulse only has to give the sweep a direction: it is so small that the body hardly
        // moves in the frame under test, and with gravity off nothing turns the motion downwards.
        grenade->Throw({0, 0.01f, 0});
        return *grenade;
    }
};

// The quarter turn carries the collider's centre from (0, 0, 1) to (1, 0, 0), so the swept box,
// with half extents of 0.5, covers x from 0.5 to 1.5 and z from -0.5 to 0.5 around the body. The
// crate at x = 1.4 lies inside. The one at z = 1 would be met only if the centre were not turned,
// and the one at z = 0.85 only if the size were used as half extents, reaching z = 1.
TEST_F(RifleGrenade, ItsSweepIsItsColliderTurnedWithTheBodyAtHalfItsSize)
{
    struct Case
    {
        const char* where;
        Vector3 offset; // from the body
        bool explodes;
    };
    for (const Case& c : {Case{"inside the turned box", {1.4f, 0, 0}, true},
                          Case{"where the unturned centre would be", {0, 0, 1.0f}, false},
                          Case{"inside a box of the full size", {1.0f, 0, 0.85f}, false}}) {
        M4Grenade& grenade = Launched();
        engine::GameObject* wall = engine::GameObject::Create("Crate");
        wall->SetLayer(Vexmoor::LayersAndTags::Layers::DINAMYC_OBJECT);
        wall->transform()->SetPosition(grenade.transform()->position() + c.offset);
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        h.Step();
        EXPECT_EQ(!grenade.gameObject()->activeSelf(), c.explodes) << c.where;
        // Each case launches from the same spot, so the crate and the grenade are removed and a
        // frame is stepped before the next pair is made.
        engine::Destroy(wall);
        engine::Destroy(grenade.gameObject());
        h.Step();
    }
}

TEST_F(RifleGrenade, AContactSetsItOffOnceAndItGoesBackToItsPool)
{
    M4Grenade& grenade = Launched();
    BlowRecorder& receiver = Recorder({0, 0.3f, 22});
    // Launched() leaves gravity off. With it on, the body drops from a height of 5 and goes off on
    // the floor, two units in z from the receiver, which is therefore reached by the explosion and
    // not by the fall.
    grenade.GetComponent<engine::Rigidbody>()->SetUseGravity(true);
    ASSERT_TRUE(RunUntil([&] { return !grenade.gameObject()->activeSelf(); }, 200))
        << "it falls onto the floor";
    h.Steps(2);
    ASSERT_EQ(receiver.blows.size(), 1u);
    EXPECT_EQ(receiver.blows[0].damage, grenade.damage);
    EXPECT_EQ(OneShots(M4_GRENADE_EXPLOSION), 1u);
    // Called on a body that is already switched off. The two frames after it would let a second
    // explosion arrive, if one had been started.
    grenade.Exploit();
    h.Steps(2);
    EXPECT_EQ(receiver.blows.size(), 1u) << "a grenade back in its pool does not explode";
    // Switching the body on stands for the pool handing it out again: the new life must begin
    // neither falling nor thrown.
    grenade.gameObject()->SetActive(true);
    EXPECT_FALSE(grenade.IsFalling());
    EXPECT_FALSE(grenade.IsThrow());
}

// ---- Thrown knife ------------------------------------------------------------------------------

// Thrown knives in the player yard, whose floor carries a navigation mesh, with an item spawner that pools
// the zombie drops and the knife pickup.
class ThrownKnives : public Thrown
{
protected:
    static constexpr const char* KNIFE_ITEM = "settings/items/Knife.asset.json";

    void SetUp() override
    {
        Thrown::SetUp();
        auto load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/levels/Player Yard.scene.json", engine::LoadSceneMode::Additive, true, 0, false);
        ASSERT_TRUE(RunUntil([&] { return load->isDone(); }, 20));
        // The spawner is initialised below with whichever scene is active, so the yard has to be
        // the active one by then.
        engine::SceneManager::SetActiveScene(load->scene());
        // Held in a member so that the template lives as long as the test uses the spawner made
        // from it.
        spawnerTemplate = std::make_unique<engine::Template>(engine::Template::ParseDescription(
            R"({"name": "Item Spawner", "components": [{"type": "ItemSpawner",
                "fields": {"m_defaultItems": ["settings/items/Knife.asset.json"]}}]})",
            "item spawner"));
        spawner = engine::Instantiate<Vexmoor::ItemSpawner>(*spawnerTemplate);
        // Initialize() receives the level, so the drop list is filled in before the routine
        // starts.
        level->drops.items =
            Assets().Load<Vexmoor::DropItemSettings>("settings/items/Zombie Drops.asset.json");
        // The spawner sets itself up in a routine, which needs a running object to carry it and
        // frames to finish. The assertion after the wait also covers Pickups(), which dereferences
        // this pool without a check.
        player->StartRoutine(spawner->Initialize(level, engine::SceneManager::GetActiveScene()));
        h.Steps(20);
        ASSERT_NE(spawner->PoolOf(*Assets().Load<Vexmoor::ItemSettings>(KNIFE_ITEM)), nullptr);
        knife = &Build<Knife>(weapontest::KNIFE, 0, {AttachmentId::KnifeThrower});
    }
    // A knife of the weapon's pool thrown from `from` along +z.
    KnifeThrowing& Throw(const Vector3& from, float impulse = 2.0f)
    {
        KnifeThrowing* thrown = knife->Knives()->Get();
        // Placed before the throw, so the flight starts here whatever pose the pooled copy had;
        // with no rotation the knife points along its flight.
        thrown->transform()->SetPositionAndRotation(from, engine::Quaternion::identity());
        thrown->Throw({0, 0, impulse});
        return *thrown;
    }
    // The knife pickups lying in the yard.
    std::vector<Vexmoor::Item*> Pickups()
    {
        return Active<Vexmoor::Item>(*spawner->PoolOf(*Assets().Load<Vexmoor::ItemSettings>(KNIFE_ITEM)));
    }

    std::unique_ptr<engine::Template> spawnerTemplate;
    Vexmoor::ItemSpawner* spawner = nullptr;
    Knife* knife = nullptr;
};

TEST_F(ThrownKnives, AKnifeSticksInAPenetrableTargetFollowsItAndEndsWhenItDies)
{
    TestTarget& target = PlaceTarget({0, 1, 4}, {1, 1, 0.3f});
    // Being kinematic, the target is not pushed by the knife and moves only when the test moves
    // it.
    target.gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    KnifeThrowing& thrown = Throw({0, 1, 1}, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return thrown.Target() != nullptr; }, 60)) << "stuck";
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].damage, 50.0f);
    EXPECT_EQ(target.received[0].aggressor, &thrown);
    EXPECT_FALSE(thrown.timer().IsActive()) << "a stuck knife does not time out";

    // The offset at the time of sticking is the one to keep: when the target moves by (3, 0, 2),
    // the knife must move by the same amount to within 0.01.
    const Vector3 offset = thrown.transform()->position() - target.transform()->position();
    target.transform()->SetPosition({3, 1, 6});
    h.Steps(2);
    EXPECT_LT((thrown.transform()->position() - (target.transform()->position() + offset)).magnitude(), 0.01f)
        << "it follows its target";
    h.Steps(2000);
    EXPECT_TRUE(thrown.gameObject()->activeSelf()) << "stuck in a target that never dies";

    const Vector3 body = thrown.transform()->position();
    // The death is raised by hand, and the knife answers within the call: it goes back to its
    // pool, leaves a pickup and drops its own subscription, so no frame is stepped before the
    // checks.
    target.OnDead.Invoke(target);
    EXPECT_FALSE(thrown.gameObject()->activeSelf()) << "back in its pool";
    EXPECT_EQ(target.OnDead.Count(), 0u) << "no longer listening to its target";
    ASSERT_EQ(Pickups().size(), 1u) << "a pickup in its place";
    // The pickup gets time to settle. Only the horizontal distance is compared, since its resting
    // height differs from that of the stuck knife.
    h.Steps(50);
    const Vector3 lying = Pickups().front()->transform()->position();
    EXPECT_LT(Vector3(lying.x - body.x, 0, lying.z - body.z).magnitude(), 2.5f) << "beside the body";
}

TEST_F(ThrownKnives, AKnifeWhoseTargetIsDestroyedLetsGoOfItWithoutReachingIt)
{
    TestTarget& target = PlaceTarget({0, 1, 4}, {1, 1, 0.3f});
    KnifeThrowing& thrown = Throw({0, 1, 1}, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return thrown.Target() != nullptr; }, 60));
    // No death is raised here, so the knife has to notice by itself that its target is gone, let
    // go of it and end.
    engine::Destroy(target.gameObject());
    h.Steps(2);
    EXPECT_FALSE(thrown.gameObject()->activeSelf());
    EXPECT_EQ(thrown.Target(), nullptr);
}

TEST_F(ThrownKnives, AKnifeThatHitsNothingTimesOutOrComesToRestAndItsNextLifeStartsFresh)
{
    // With no impulse and no gravity it hangs 40 units up, away from anything it could hit, so
    // that the time limit is what ends it.
    KnifeThrowing& flying = Throw({0, 40, 0}, 0.0f);
    flying.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The count is cut to whole frames and stops about half a second short of the 20 s limit; the
    // wait of up to 40 frames then has to see the end.
    h.Steps(static_cast<int>(19.5f / FRAME));
    EXPECT_TRUE(flying.gameObject()->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return !flying.gameObject()->activeSelf(); }, 40)) << "20 s, then it ends";
    EXPECT_TRUE(Pickups().empty())
        << "no navigation mesh near its spot high above the yard: the knife is lost";

    KnifeThrowing& resting = Throw({5, 0.3f, 0}, 0.0f);
    resting.GetComponent<engine::Rigidbody>()->SetUseGravity(true); // the same copy as the one before
    EXPECT_TRUE(RunUntil([&] { return !resting.gameObject()->activeSelf(); }, 500))
        << "asleep on the floor, long before its time";
    // The first knife left no pickup, so this one belongs to the knife that came to rest.
    EXPECT_EQ(Pickups().size(), 1u);

    TestTarget& target = PlaceTarget({0, 1, 4}, {1, 1, 0.3f});
    KnifeThrowing& stuck = Throw({0, 1, 1}, 3.0f);
    ASSERT_TRUE(RunUntil([&] { return stuck.Target() != nullptr; }, 60));
    // The stuck knife is put away without its target dying. It must still unsubscribe, or a later
    // death would call into a copy that is idle or already in another flight.
    stuck.gameObject()->SetActive(false);
    EXPECT_EQ(target.OnDead.Count(), 0u);
    KnifeThrowing* again = knife->Knives()->Get();
    ASSERT_EQ(again, &stuck);
    EXPECT_EQ(again->Target(), nullptr);
    EXPECT_FALSE(again->IsThrow());
    EXPECT_FALSE(again->timer().IsActive());
    // Following must be off, or the new throw would be dragged along by an old target; the
    // collider and collision detection must be on, or the knife could not hit anything again.
    EXPECT_FALSE(again->Follower()->enabled());
    EXPECT_TRUE(again->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(again->GetComponent<engine::Rigidbody>()->detectCollisions());
}

} // namespace
