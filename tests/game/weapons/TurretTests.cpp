/*
 * Drives the turret weapon from the raising of its kit to the wreck its turret leaves, in a game
 * world advanced step by step. Most tests raise the kit, step until the assembly has made the
 * turret active, then place walkers or deal damage and step again until the turret's state or
 * target changes. Waits are counted in steps, and a negative result from StepUntil means the
 * condition was not met within the limit. The last test needs no kit and questions a bare turret
 * component.
 */
#include "LaunchersTestSupport.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/player/PlayerControls.h"
#include "game/weapons/Turret.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/animations/WeaponAnimation.h"
#include "game/world/ExplosionDamage.h"

using Vexmoor::Weapons::Turret;
using Vexmoor::Weapons::TurretController;
using Vexmoor::Weapons::TurretWeapon;
using State = Vexmoor::Weapons::TurretController::State;

namespace {

// Steps in one second of game time: a frame lasts 0.02 s, and 50 x 0.02 = 1.
constexpr int SECOND = 50;

// A zombie as the turret sees it: a body on the ENEMY layer with its character controller, and a hit
// volume (an attackable on the hit-volume layer) around it.
struct Walker
{
    engine::GameObject* body = nullptr;
    weapontest::TestTarget* volume = nullptr;

    // Body and volume are separate objects with no parent between them, so both have to be moved
    // together. The volume sits 1 above the body's position, level with the centre of the
    // character controller.
    void MoveTo(const engine::Vector3& position) const
    {
        body->transform()->SetPosition(position);
        volume->transform()->SetPosition(position + engine::Vector3(0.0f, 1.0f, 0.0f));
    }
};

class TurretTest : public launchertest::LaunchersTest
{
protected:
    TurretWeapon& Kit()
    {
        // The cast is to a reference, so a definition that builds another weapon class ends the
        // test with std::bad_cast instead of handing out a null kit.
        auto& kit = dynamic_cast<TurretWeapon&>(BuildAndRaise(OwnedDefinition(launchertest::TURRET, 1)));
        return kit;
    }

    // The kit raised and its assembly played to its end.
    Turret& Assembled(TurretWeapon& kit)
    {
        Turret* turret = kit.TurretInstance();
        EXPECT_NE(turret, nullptr);
        // The kit keeps its turret inactive until the assembly is over, which makes activeSelf the
        // sign of completion. The limit is 3 x 50 = 150 steps.
        EXPECT_GE(StepUntil([&] { return turret->gameObject()->activeSelf(); }, 3 * SECOND), 0)
            << "no assembly";
        return *turret;
    }

    Walker PlaceWalker(const engine::Vector3& position)
    {
        Walker walker;
        walker.body = engine::GameObject::Create("Walker");
        walker.body->SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY);
        auto* controller = walker.body->AddComponent<engine::CharacterController>();
        controller->SetCenter({0.0f, 1.0f, 0.0f});
        walker.volume = &PlaceTarget(position, {0.6f, 1.8f, 0.4f});
        // Kinematic, so that the volume stays where MoveTo puts it and neither gravity nor a hit
        // shifts it away from its body.
        walker.volume->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // PlaceTarget has put the volume at the bare position; this call sets the body there and
        // lifts the volume to its proper height.
        walker.MoveTo(position);
        return walker;
    }

    // A point `distance` from the turret's search centre, at the bearing (degrees from +z, to the right).
    static engine::Vector3 Around(const Turret& turret, float distance, float bearing)
    {
        // The offset is a vector of the given length along +z, turned about the vertical axis.
        // With distance 5, bearing 0 gives the centre plus (0, 0, 5), and bearing 90 lies 5 to the
        // right at the same height.
        const engine::Vector3 centre = turret.transform()->position();
        return centre +
               engine::Quaternion::Euler(0.0f, bearing, 0.0f) * engine::Vector3(0.0f, 0.0f, distance);
    }

    void Hit(Turret& turret, float amount)
    {
        // The damage is centred on the turret itself, so distance takes nothing off the amount:
        // the death test relies on hits of 40 counting in full.
        const Vexmoor::ExplosionDamage damage(amount, 0.0f, 3.0f, turret.transform()->position(),
                                              turret.GetCollider(), nullptr);
        turret.ApplyDamage(damage);
    }
};

TEST_F(TurretTest, TheKitShowsItsTurretFillsThePowerBarAndStandsTheTurretAtItsRootPoint)
{
    TurretWeapon& kit = Kit();
    Turret* turret = kit.TurretInstance();
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(turret->gameObject()->activeSelf()) << "made inactive by the reset";
    EXPECT_TRUE(turret->IsDead()) << "no health before the first assembly";
    EXPECT_TRUE(kit.CarriedTurret()->gameObject()->activeSelf());
    EXPECT_TRUE(player->IsViewToFront()) << "the raise levels the view";
    ASSERT_FALSE(hud->powerBar.empty());
    // Read after the raise, so the comparison below measures what the assembly adds to the bar and
    // not what the raise had already sent.
    const float before = hud->powerBar.back();

    Assembled(kit);
    EXPECT_GT(hud->powerBar.back(), before) << "the assembly's progress";
    EXPECT_FLOAT_EQ(turret->Health(), static_cast<float>(kit.weaponSettings->turretSettings.health));
    EXPECT_FALSE(kit.CarriedTurret()->gameObject()->activeSelf());
    const engine::Vector3 expected =
        kit.TurretPoint()->position() + engine::Vector3::up() * TurretWeapon::ASSEMBLY_LIFT;
    EXPECT_LT(engine::Vector3::Distance(turret->transform()->position(), expected), 0.0001f);
    h.Steps(3);
    EXPECT_TRUE(kit.AnimatorController()->animator()->GetCurrentAnimatorStateInfo(0).IsName("Out"))
        << "the kit is put away";
}

TEST_F(TurretTest, TheKitNeverChangesTheControlChannels)
{
    TurretWeapon& kit = Kit();
    // Every channel except Move. A kit that restored the full set, or blocked further channels,
    // would leave a value different from this one.
    const auto withoutMove = static_cast<Vexmoor::PlayerControls>(
        Vexmoor::ALL_PLAYER_CONTROLS & ~static_cast<std::int32_t>(Vexmoor::PlayerControls::Move));
    player->SetEnableControls(withoutMove);
    kit.ReleaseShoot();
    EXPECT_EQ(player->EnableControls(), withoutMove) << "releasing fire puts the kit away, nothing else";
    kit.Lower();
    EXPECT_EQ(player->EnableControls(), withoutMove);
    h.Steps(3);
    EXPECT_TRUE(kit.AnimatorController()->animator()->GetCurrentAnimatorStateInfo(0).IsName("Out"));
}

TEST_F(TurretTest, ItTakesTheNearestVisibleBodyLosesTheOneBehindAWallAndDropsATargetBeyondItsRadius)
{
    TurretWeapon& kit = Kit();
    Turret& turret = Assembled(kit);
    const float radius = turret.Radius();
    // Distance alone would favour this walker, at 3 against 5 and radius - 1. The wall stands
    // halfway along the same bearing, so sight has to decide against it.
    Walker hidden = PlaceWalker(Around(turret, 3.0f, -60.0f));
    engine::GameObject& wall = PlaceSolidWall(Around(turret, 1.5f, -60.0f), {1.5f, 4.0f, 1.5f});
    Walker ahead = PlaceWalker(Around(turret, 5.0f, 0.0f));
    Walker far = PlaceWalker(Around(turret, radius - 1.0f, 90.0f));

    int taken = StepUntil([&] { return turret.GetState() == State::Attack; }, SECOND);
    ASSERT_GE(taken, 0);
    EXPECT_EQ(turret.Target().attackable.get(), ahead.volume) << "the nearest one in sight";

    // The first shot comes m_shootTime after, kicking the aim up; the kick fades by frame time x 20 a frame.
    const int shot = StepUntil([&] { return turret.RecoilRotation() != 0.0f; }, SECOND);
    // StepUntil counts from zero, hence the + 1. The tolerance accepts a shot between 0.45 s and
    // 0.55 s, that is, a result from 22 to 26.
    EXPECT_NEAR(static_cast<float>(shot + 1) * 0.02f, 0.5f, 0.05f);
    // The kick has already faded once by the end of the step that fired: 1 - 0.02 x 20 leaves 0.6
    // of it.
    EXPECT_NEAR(turret.RecoilRotation(), TurretController::RECOIL_KICK * (1.0f - 0.02f * 20.0f), 0.001f);
    h.Step();
    // A second frame multiplies by 0.6 again, leaving 0.36 of the kick.
    EXPECT_NEAR(turret.RecoilRotation(), TurretController::RECOIL_KICK * 0.6f * 0.6f, 0.001f);
    // Shots begin before the barrel points at the walker, so hits are looked for only after two
    // more seconds of turning and firing.
    h.Steps(2 * SECOND);
    ASSERT_FALSE(ahead.volume->received.empty()) << "the barrel came round";
    EXPECT_FLOAT_EQ(ahead.volume->received.back().damage, turret.ShotDamage());
    EXPECT_FLOAT_EQ(ahead.volume->received.back().force.amount, 0.0f);
    EXPECT_EQ(ahead.volume->received.back().aggressor, &turret);

    ahead.volume->dead = true;
    // Two candidates remain, the hidden walker at 3 and the far one at radius - 1. Taking the far
    // one shows that sight is still tested when a target is replaced.
    taken = StepUntil([&] { return turret.Target().attackable.get() == far.volume; }, SECOND);
    EXPECT_GE(taken, 0) << "a dead target is dropped, and the one behind the wall is not taken";
    far.MoveTo(Around(turret, radius + 0.5f, 90.0f));
    EXPECT_GE(StepUntil([&] { return turret.GetState() == State::Idle; }, SECOND), 0) << "beyond the radius";
    EXPECT_TRUE(hidden.volume->received.empty());

    // The first walker is dead and the far one is out of range, so the hidden walker is the one
    // target left to find.
    wall.SetActive(false);
    EXPECT_GE(StepUntil([&] { return turret.Target().attackable.get() == hidden.volume; }, SECOND), 0)
        << "in sight once the wall has gone";
}

TEST_F(TurretTest, ATargetWhoseObjectIsDestroyedIsDroppedNeverFollowed)
{
    TurretWeapon& kit = Kit();
    Turret& turret = Assembled(kit);
    Walker walker = PlaceWalker(Around(turret, 4.0f, 30.0f));
    ASSERT_GE(StepUntil([&] { return turret.GetState() == State::Attack; }, SECOND), 0);
    // Both objects go at once and without notice to the turret, which still holds them as its
    // target. The steps that follow would fail if it used them again.
    engine::DestroyImmediate(walker.volume->gameObject());
    engine::DestroyImmediate(walker.body);
    h.Steps(3);
    EXPECT_GE(StepUntil([&] { return turret.GetState() == State::Idle; }, SECOND), 0);
    EXPECT_EQ(turret.Target().transform.get(), nullptr);
}

TEST_F(TurretTest, ItDiesOnTheHitThatEmptiesItsHealthExplodesOnceAndThinksNoMoreUntilAssembledAgain)
{
    TurretWeapon& kit = Kit();
    Turret& turret = Assembled(kit);
    // Stands 1 to the side of the turret as a witness: the number of hits it receives is the
    // number of explosions.
    weapontest::TestTarget& neighbour =
        PlaceTarget(turret.transform()->position() + engine::Vector3(1.0f, 0.5f, 0.0f));
    int deaths = 0;
    turret.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    ASSERT_FLOAT_EQ(turret.Health(), 100.0f);

    // Health runs 100, 60, 20 and then out on the third hit. The fourth hit and the Kill arrive
    // after death and must not raise OnDead, show the text or explode again.
    Hit(turret, 40.0f);
    Hit(turret, 40.0f);
    EXPECT_FALSE(turret.IsDead());
    Hit(turret, 40.0f);
    EXPECT_TRUE(turret.IsDead());
    Hit(turret, 40.0f);
    turret.Kill();
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(hud->waveTexts.size(), 1u);
    EXPECT_EQ(hud->waveTexts[0].text, "Turret is destroyed, repear to use.");
    EXPECT_EQ(hud->waveTexts[0].color, engine::Color::red());
    EXPECT_FLOAT_EQ(hud->waveTexts[0].seconds, 2.0f);
    EXPECT_FALSE(turret.Laser()->enabled());
    EXPECT_FALSE(turret.LaserLight()->activeSelf());
    const engine::Material* wreck =
        Assets().Load<engine::Material>("settings/weapons/materials/Turret Exploded.asset.json");
    // The turret's children include renderers of other kinds, such as the laser's line, so the
    // wreck material is demanded of mesh renderers only.
    for (const engine::Renderer* part : turret.GetComponentsInChildren<engine::Renderer>())
        if (dynamic_cast<const engine::MeshRenderer*>(part) != nullptr) {
            EXPECT_EQ(part->sharedMaterial(), wreck) << part->gameObject()->name();
        }
    h.Steps(3);
    EXPECT_EQ(neighbour.received.size(), 1u) << "one explosion";
    EXPECT_EQ(neighbour.received[0].aggressor, &turret);

    // In the open and close by, a walker that a living turret would attack within the second
    // allowed here.
    PlaceWalker(Around(turret, 4.0f, 0.0f));
    h.Steps(SECOND);
    EXPECT_EQ(turret.GetState(), State::Idle) << "a wreck does not think";
    EXPECT_TRUE(turret.gameObject()->activeSelf()) << "the wreck stays";

    // Switching the kit off and on and raising it again starts a new assembly, which gives the
    // same turret its health back. The walker placed above is still there to be attacked.
    kit.gameObject()->SetActive(false);
    kit.gameObject()->SetActive(true);
    kit.Rise();
    ASSERT_GE(StepUntil([&] { return !turret.IsDead(); }, 3 * SECOND), 0) << "assembled again";
    EXPECT_GE(StepUntil([&] { return turret.GetState() == State::Attack; }, SECOND), 0);
    EXPECT_FALSE(turret.Laser()->enabled()) << "the wreck's look stays until the next scene";
}

TEST_F(TurretTest, ItsRadiusAsATargetIsItsObstaclesRadiusOrTheLargestSideOfItsBox)
{
    engine::GameObject* object = engine::GameObject::Create("Turret");
    auto* obstacle = object->AddComponent<engine::NavMeshObstacle>();
    auto* turret = object->AddComponent<Turret>();
    // For a box the largest of the three sides counts, even when it is the height: 1.5 out of 0.5,
    // 1.5 and 0.8. For a capsule the obstacle's own radius is returned and the size is ignored.
    obstacle->SetShape(engine::NavMeshObstacleShape::Box);
    obstacle->SetSize({0.5f, 1.5f, 0.8f});
    EXPECT_FLOAT_EQ(turret->GetRadius(), 1.5f);
    obstacle->SetShape(engine::NavMeshObstacleShape::Capsule);
    obstacle->SetRadius(0.7f);
    EXPECT_FLOAT_EQ(turret->GetRadius(), 0.7f);
    EXPECT_EQ(turret->GetTargetType(), Vexmoor::TargetType::Turret);
}

} // namespace
