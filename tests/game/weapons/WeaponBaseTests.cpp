/*
 * Checks how the base weapon fits attachments to its models and handles ammunition, activation
 * time, game events, sounds and its one-gun and two-gun variants. The fixture fills a definition,
 * and Build hangs copies of a small described rig under a weapon and initialises it. Tests that
 * need an attachment in use call Own before Build, then let a recall, a reset or a switch fit the
 * parts. Results are read from the active flags of the current model's parts, from the saved
 * record and from counters in the test doubles.
 */
#include "WeaponsTestSupport.h"

#include "engine/content/Template.h"
#include "engine/render/Renderer.h"
#include "game/core/FAudioClip.h"
#include "game/data/WeaponStatsData.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentUtility.h"
#include "game/weapons/animations/WeaponAnimation.h"

using Vexmoor::Weapons::AttachmentComponent;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::AttachmentSearchConfig;
using Vexmoor::Weapons::AttachmentSearchMode;
using Vexmoor::Weapons::AttachmentSettings;
using Vexmoor::Weapons::AttachmentType;
using Vexmoor::Weapons::AttachmentUtility;
using Vexmoor::Weapons::BulletSettings;
using Vexmoor::Weapons::InnerWeapon;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponType;

namespace {

// An animation driver that counts the raises it is asked to replay.
class CountingAnimation final : public Vexmoor::Weapons::Animations::WeaponAnimation
{
public:
    // Counts the call and plays nothing, so a test can tell a replayed raise by comparing the
    // number before and after.
    void Rise() override { ++rises; }
    int rises = 0;
};

// The model of an M4 with parts for every pass: default parts in slots 0 to 2 (the rail of slot 2 also
// ends with "scope", so the scope lists it among its own parts), a scope, a cap that only begins with
// "scope", a suppressor, a laser with two beam origins and a grenade launcher without parts.
constexpr const char* RIG = R"({
  "name": "Rig", "components": [{"type": "Animator"}],
  "children": [
    {"name": "weapon_body", "components": [{"type": "MeshRenderer"}]},
    {"name": "grip_default", "components": [{"type": "MeshRenderer"}]},
    {"name": "muzzle_default", "components": [{"type": "MeshRenderer"}]},
    {"name": "sight_default", "components": [{"type": "MeshRenderer"}]},
    {"name": "rail_scope", "components": [{"type": "MeshRenderer"}]},
    {"name": "m4_SCOPE", "components": [{"type": "MeshRenderer"}]},
    {"name": "scope_cap", "components": [{"type": "MeshRenderer"}]},
    {"name": "suppressor", "components": [{"type": "MeshRenderer"}]},
    {"name": "laser", "components": [{"type": "MeshRenderer"}],
     "children": [{"name": "Laser_Origin_A"}, {"name": "laser_origin_b"}]},
    {"name": "camera_weapon_offset"}
  ]
})";

AttachmentSettings Attachment(AttachmentId id, AttachmentType type, int slot, const char* objectName)
{
    // Fields not named here keep their defaults; SetUp adds the skin and the laser settings
    // afterwards, by position in the list.
    AttachmentSettings settings;
    settings.id = id;
    settings.type = type;
    settings.slot = slot;
    settings.objectName = objectName;
    return settings;
}

// A weapon assembled as the factory and Initialize assemble it, over one or two copies of the rig.
class WeaponBase : public weapontest::WeaponsTest
{
protected:
    // The base SetUp runs first because record() reads from the game it prepares. Nothing is owned
    // yet at the end, so a test without a call to Own sees the default parts.
    void SetUp() override
    {
        WeaponsTest::SetUp();
        // The definition below refers to the beam and the material by raw pointer. The fixture
        // owns both and declares them before settings, so they are destroyed after it.
        rig = std::make_unique<engine::Template>(engine::Template::ParseDescription(RIG, "rig"));
        beam = std::make_unique<engine::Template>(
            engine::Template::ParseDescription(R"({"name": "Beam"})", "beam"));
        partMaterial = std::make_unique<engine::Material>("Standard");
        settings.type = WeaponType::M4;
        settings.SetName("7-M4");
        // The order matters: SetUp and one of the tests reach into this list by index, 1 being the
        // suppressor, 2 the scope and 3 the laser. Each attachment has a slot of its own, numbered
        // like its index.
        settings.attachments = {
            Attachment(AttachmentId::M4GrenadeLauncher, AttachmentType::Barrel, 0, ""),
            Attachment(AttachmentId::M4Suppressor, AttachmentType::Barrel, 1, "suppressor"),
            Attachment(AttachmentId::M4Scope, AttachmentType::Sight, 2, "scope"),
            Attachment(AttachmentId::M4LaserSight, AttachmentType::Laser, 3, "laser")};
        // The scope is the attachment given a skin here, which lets a test recognise its parts by
        // their material.
        settings.attachments[2].skins.push_back({});
        settings.attachments[2].skins.back().material = partMaterial.get();
        settings.attachments[3].laserSettings.childPrefab = beam.get();
        settings.attachments[3].laserSettings.laserOrigin = "laser_origin";
        // Slot 2 has two default parts and slot 3 has none. One of the two, rail_scope, also
        // matches the scope's name, which covers a part that is both a default and an attachment's
        // own.
        settings.defaultAttachments = {
            Attachment(AttachmentId::None, AttachmentType::None, 0, "grip_default"),
            Attachment(AttachmentId::None, AttachmentType::None, 1, "muzzle_default"),
            Attachment(AttachmentId::None, AttachmentType::None, 2, "sight_default"),
            Attachment(AttachmentId::None, AttachmentType::None, 2, "rail_scope")};
        record().Unlock();
    }

    Vexmoor::Data::WeaponData& record() { return game->GetWeapon(WeaponType::M4); }

    // Two places have to agree: the saved record, where the attachment is unlocked, and the
    // definition, where it is enabled.
    void Own(AttachmentId id)
    {
        record().UnlockAttachment(id);
        settings.EnableAttachment(id);
    }

    // The definition and the variants are set before Initialize, which looks for the attachments'
    // parts in the models it finds there. Nothing is recalled here; a test that wants the owned
    // attachments fitted calls RecallAttachments itself.
    weapontest::TestWeapon& Build(bool twoModels = false)
    {
        engine::GameObject* object = engine::GameObject::Create("M4");
        object->transform()->SetParent(oscillation->transform(), false);
        weapon = object->AddComponent<weapontest::TestWeapon>();
        weapon->weaponSettings = &settings;
        weapon->SetSingleWeapon(Variant(*object));
        // This overload takes the two-gun variant itself; the one with a bool, further down,
        // chooses which variant is current.
        if (twoModels) weapon->SetDoubleWeapon(Variant(*object));
        weapon->Initialize();
        // Makes the one-gun variant current, so that tests start from the same variant whether one
        // model or two were built.
        weapon->SetDoubleWeapon(false);
        return *weapon;
    }

    // Copies the rig as it stands at the time of the call, so a test that wants another model
    // replaces rig before Build.
    std::shared_ptr<InnerWeapon> Variant(engine::GameObject& parent)
    {
        auto inner = std::make_shared<InnerWeapon>();
        inner->model = engine::Instantiate(*rig, parent.transform(), false);
        inner->animation = inner->model->AddComponent<CountingAnimation>();
        return inner;
    }

    // Whether the named part of the current model is shown (its object active).
    bool Shown(const char* name) const
    {
        // Inactive parts are searched too, since a hidden part is just what is often asked for.
        // The flag is the part's own, so a hidden model above it does not change the answer.
        for (engine::Transform* part :
             weapon->CurrentWeapon()->model->GetComponentsInChildren<engine::Transform>(true))
            if (part->gameObject()->name() == name) return part->gameObject()->activeSelf();
        // Without this failure a misspelt name would look like a hidden part and satisfy an
        // EXPECT_FALSE.
        ADD_FAILURE() << "no part " << name;
        return false;
    }

    std::unique_ptr<engine::Template> rig;
    std::unique_ptr<engine::Template> beam;
    std::unique_ptr<engine::Material> partMaterial;
    WeaponSettings settings;
    weapontest::TestWeapon* weapon = nullptr;
};

TEST_F(WeaponBase, EverySlotShowsItsDefaultPartsUntilAnAttachmentInUseOccupiesIt)
{
    Own(AttachmentId::M4Suppressor);
    Build().RecallAttachments();
    EXPECT_TRUE(Shown("suppressor"));
    EXPECT_FALSE(Shown("muzzle_default"));
    // The suppressor occupies slot 1 alone, so the defaults of slots 0 and 2 stay. The scope and
    // the laser are not owned and remain hidden.
    for (const char* free : {"grip_default", "sight_default", "rail_scope"})
        EXPECT_TRUE(Shown(free)) << free;
    EXPECT_FALSE(Shown("m4_SCOPE"));
    EXPECT_FALSE(Shown("laser"));
}

TEST_F(WeaponBase, ABlackListedAttachmentIsHiddenWithItsSlotsDefaultsShownUntilTheNextSceneReset)
{
    Own(AttachmentId::M4Suppressor);
    Build();
    const AttachmentId banned[] = {AttachmentId::M4Suppressor};
    // The ban is laid over the record and does not alter it: the attachment counts as absent when
    // the parts are recalled, and its slot falls back to muzzle_default.
    weapon->AddAttachmentToBlackList(banned);
    weapon->RecallAttachments();
    EXPECT_FALSE(Shown("suppressor")) << "the saved record has it fitted";
    EXPECT_TRUE(Shown("muzzle_default"));

    // No step follows, so the routine has to empty the list and fit the suppressor again as soon
    // as it is started, before it first waits.
    player->StartRoutine(weapon->ResetWeapon(nullptr));
    EXPECT_TRUE(weapon->AttachmentBlackList().empty());
    EXPECT_TRUE(Shown("suppressor"));
    EXPECT_FALSE(Shown("muzzle_default"));
}

TEST_F(WeaponBase, AnAttachmentKeepsTheDefaultPartsItListsAndAnEmptyPartListHidesThemAll)
{
    Own(AttachmentId::M4Scope);
    Own(AttachmentId::M4GrenadeLauncher);
    Build().RecallAttachments();
    // The scope's name is matched against the end of each part's name, ignoring case: m4_SCOPE and
    // rail_scope match, while sight_default does not and is hidden as an ordinary default of slot
    // 2.
    EXPECT_TRUE(Shown("m4_SCOPE"));
    EXPECT_TRUE(Shown("rail_scope")) << "listed among the scope's parts";
    EXPECT_FALSE(Shown("sight_default"));
    EXPECT_TRUE(Shown("scope_cap")) << "a name that only begins with the attachment's name is no part of it";
    // The launcher has an empty object name, which for an attachment means no parts at all. With
    // nothing to keep, the default of slot 0 is hidden.
    EXPECT_TRUE(weapon->GetAttachment(AttachmentId::M4GrenadeLauncher)->Renderers().empty());
    EXPECT_FALSE(Shown("grip_default"));
}

TEST_F(WeaponBase, PartsAreFoundByTheEndOfTheirNameIgnoringCaseInBothModels)
{
    Build(true);
    const AttachmentComponent* scope = weapon->GetAttachment(AttachmentId::M4Scope);
    ASSERT_NE(scope, nullptr);
    ASSERT_EQ(scope->Renderers().size(), 4u)
        << "m4_SCOPE and rail_scope of the one-gun model, then the two-gun's";
    // Within a model the parts come in the order of the rig, where rail_scope stands before
    // m4_SCOPE. Indices 0 and 1 belong to the one-gun model, 2 and 3 to the other.
    EXPECT_EQ(scope->Renderers()[0]->gameObject()->name(), "rail_scope");
    EXPECT_EQ(scope->Renderers()[1]->gameObject()->name(), "m4_SCOPE");
    EXPECT_TRUE(scope->Renderers()[0]->IsChildOf(weapon->SingleWeapon()->model->transform()));
    EXPECT_TRUE(scope->Renderers()[3]->IsChildOf(weapon->DoubleWeapon()->model->transform()));
    EXPECT_EQ(scope->Renderers()[1]->gameObject()->GetComponent<engine::Renderer>()->sharedMaterial(),
              partMaterial.get())
        << "parts wear the attachment's first skin";
    EXPECT_EQ(weapon->Attachments().size(), settings.attachments.size()) << "one component per id";
    // Defaults are gathered by slot across both models: sight_default and rail_scope, twice each.
    EXPECT_EQ(AttachmentUtility::Find(weapon->DefaultAttachments(), 2)->size(), 4u);
}

// The two origins share their beginning and differ in their last letter and in case, so they are
// found by containing the configured name, not by ending with it. The laser is not owned here: its
// beams are made when the weapon is built, not when it is fitted.
TEST_F(WeaponBase, ALaserGetsABeamUnderEveryOriginOfItsParts)
{
    Build();
    std::vector<std::string> beams;
    // Inactive objects are included because the laser is hidden. Instantiate appends "(Clone)" to
    // the name of the copy, and comparing the whole list also rules out a second beam under one
    // origin.
    for (engine::Transform* part :
         weapon->SingleWeapon()->model->GetComponentsInChildren<engine::Transform>(true))
        if (part->gameObject()->name() == "Beam(Clone)")
            beams.push_back(part->parent()->gameObject()->name());
    EXPECT_EQ(beams, (std::vector<std::string>{"Laser_Origin_A", "laser_origin_b"}));
}

TEST_F(WeaponBase, SwitchingAnAttachmentReplaysTheRaiseAndRaisesItsEventOnce)
{
    Own(AttachmentId::M4Suppressor);
    Build();
    auto* animation = dynamic_cast<CountingAnimation*>(weapon->AnimatorController());
    AttachmentComponent* suppressor = weapon->GetAttachment(AttachmentId::M4Suppressor);
    int enabled = 0;
    int disabled = 0;
    suppressor->OnAttachmentEnable.Add([&enabled] { ++enabled; });
    suppressor->OnAttachmentDisable.Add([&disabled] { ++disabled; });
    // Taken as a baseline because building the weapon may already have asked for a raise.
    const int before = animation->rises;

    // One call has four effects to check: the raise is replayed, the disable event fires once
    // without the enable event, the part is hidden and the saved record changes.
    weapon->DisableAttachment(AttachmentId::M4Suppressor);
    EXPECT_EQ(animation->rises, before + 1);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(enabled, 0);
    EXPECT_FALSE(Shown("suppressor"));
    EXPECT_FALSE(record().IsEnableAttachment(AttachmentId::M4Suppressor)) << "recorded in the saved game";
    weapon->EnableAttachment(AttachmentId::M4Suppressor);
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(Shown("suppressor"));
}

TEST_F(WeaponBase, SearchesTakeTheirModeAndADefaultWithoutANameTakesEveryRenderer)
{
    std::vector<engine::Transform*> parts;
    for (const char* name : {"Sight", "big_sight", "sight_cap", "rail"})
        parts.push_back(engine::GameObject::Create(name)->transform());
    std::vector<engine::Transform*> found;
    // Case is ignored in both the pattern and the names. By ending, "SIGHT" finds Sight and
    // big_sight; by containing, sight_cap joins them.
    AttachmentUtility::Search(
        AttachmentSearchConfig<engine::Transform>{"SIGHT", AttachmentSearchMode::EndWith, parts, found});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->gameObject()->name(), "big_sight");
    AttachmentUtility::Search(
        AttachmentSearchConfig<engine::Transform>{"sight", AttachmentSearchMode::Contain, parts, found});
    // The same vector is passed again, still holding two results. A size of 3 and not 5 shows that
    // a search replaces the earlier contents.
    EXPECT_EQ(found.size(), 3u);
    try {
        // The cast yields a value outside the named modes. The search must refuse it by throwing,
        // and the exact message is compared.
        AttachmentUtility::Search(AttachmentSearchConfig<engine::Transform>{
            "sight", static_cast<AttachmentSearchMode>(7), parts, found});
        ADD_FAILURE() << "an unknown mode is refused";
    } catch (const engine::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Search: Attachment Search Mode is not supported.");
    }

    // An empty name has the opposite meaning for a default part: it takes every renderer of the
    // model, nine in this rig, where an attachment would get none.
    settings.defaultAttachments = {Attachment(AttachmentId::None, AttachmentType::None, 5, "")};
    Build();
    const auto* everything = AttachmentUtility::Find(weapon->DefaultAttachments(), 5);
    ASSERT_NE(everything, nullptr);
    EXPECT_EQ(everything->size(),
              weapon->SingleWeapon()->model->GetComponentsInChildren<engine::Renderer>(true).size());
}

TEST_F(WeaponBase, APartWithoutARendererOrAnAttachmentWithoutASkinStillBuildsAndHides)
{
    // Replaced before Build, which copies the rig. The one part that matches the suppressor has no
    // renderer, and the model has no animator either.
    rig = std::make_unique<engine::Template>(engine::Template::ParseDescription(R"({
        "name": "Bare", "children": [{"name": "empty_suppressor"}, {"name": "camera_weapon_offset"}]})",
                                                                                "bare"));
    settings.attachments[1].skins.clear();
    Build();
    const AttachmentComponent* suppressor = weapon->GetAttachment(AttachmentId::M4Suppressor);
    // Parts are listed by their objects, so one without a renderer still counts and can be hidden.
    // With no skins to choose from, the material skin is null.
    ASSERT_EQ(suppressor->Renderers().size(), 1u);
    EXPECT_FALSE(Shown("empty_suppressor"));
    EXPECT_EQ(suppressor->GetMaterialSkin(), nullptr);
}

// ---- Life cycle ---------------------------------------------------------------------------------

TEST_F(WeaponBase, TheCurrentBulletIsTheFirstKindOnceAskedAndNoneWithoutAmmunition)
{
    Build();
    EXPECT_EQ(weapon->CurrentBullet(), nullptr);
    // The weapon is given a pointer to this vector, so the vector has to stay alive and keep its
    // size while the weapon is asked for its bullet.
    std::vector<BulletSettings> bullets(2);
    bullets[0].type = Vexmoor::Weapons::BulletType::Grenade;
    weapon->SetBullets(&bullets);
    const BulletSettings* first = weapon->CurrentBullet();
    EXPECT_EQ(first, &bullets[0]);
    // Moves the Grenade type to the second entry. A weapon that chose again by type could now
    // return &bullets[1]; the unchanged pointer shows that the first choice is remembered.
    std::swap(bullets[0].type, bullets[1].type);
    EXPECT_EQ(weapon->CurrentBullet(), first) << "kept once chosen";
}

TEST_F(WeaponBase, LoweringReleasesTheTriggerAndResetsTheScopeMask)
{
    Build();
    weapon->Lower();
    EXPECT_EQ(weapon->releases, 1);
    EXPECT_EQ(player->scopeResets, 1);
}

TEST_F(WeaponBase, TheTimeInHandIsCountedOnlyOnceTheWeaponIsInitialised)
{
    // Assembled by hand because Build would initialise the weapon at once, and the point here is
    // to switch the object off and on before that.
    engine::GameObject* object = engine::GameObject::Create("M4");
    weapon = object->AddComponent<weapontest::TestWeapon>();
    weapon->weaponSettings = &settings;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(record().Stats().IsRise()) << "activations before initialisation leave the statistics alone";

    weapon->Initialize();
    // Off and on once more, now initialised: the activation opens a period in hand and the next
    // deactivation closes it and adds its length to the record.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(record().Stats().IsRise());
    // A calendar tick is 100 ns, so 10,000,000 of them make a second and the clock moves on by 30
    // s, the time expected below.
    h.calendar().AdvanceTicks(30LL * 10000000LL);
    object->SetActive(false);
    EXPECT_FALSE(record().Stats().IsRise());
    EXPECT_NEAR(record().Stats().time, 30.0, 1e-6);
}

TEST_F(WeaponBase, GameStartAndGameOverSwitchTheCurrentVariantsAnimator)
{
    Build();
    engine::Animator* animator = weapon->SingleWeapon()->model->GetComponent<engine::Animator>();
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameOver);
    EXPECT_FALSE(animator->enabled());
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart);
    EXPECT_TRUE(animator->enabled());
    // The broadcast after the destruction must not reach the dead weapon. The count of zero shows
    // that it removed its listeners for both events.
    engine::DestroyImmediate(weapon->gameObject());
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameOver);
    EXPECT_EQ(Vexmoor::Hermes::Count(), 0) << "a destroyed weapon leaves both events";
}

TEST_F(WeaponBase, WeaponSoundsTakeTheDefinitionsNameAsTheirTypeAndIgnoreAnythingButAClip)
{
    Build();
    Vexmoor::FAudioClip clip;
    // Folder and type are given values that must not appear in the result. The path is built from
    // Weapons and the definition's name, and only the sound, Reload, is taken from the clip.
    clip.folder = "Player";
    clip.type = "Other";
    clip.sound = "Reload";
    weapon->PlayWeaponSound(&clip);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, "event:/Sounds/Weapons/7-M4/Reload"), 1u);
    // A material and a null are both passed over without a sound, so the count stays at 1.
    weapon->PlayWeaponSound(partMaterial.get());
    weapon->PlayWeaponSound(nullptr);
    EXPECT_EQ(Sound().RecordCount(engine::AudioRecordKind::OneShot, "event:/Sounds/Weapons/7-M4/Reload"), 1u);
    weapon->PlayWeaponInstance(&clip);
    // The one-shot from before is still audible, and the instance makes two. Stopping ends the
    // instance alone, which shows after a step, and the one-shot plays on.
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/7-M4/Reload"), 2u);
    weapon->StopWeaponInstance();
    h.Step();
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/7-M4/Reload"), 1u);
}

TEST_F(WeaponBase, OneVariantIsCurrentAndShownAtATime)
{
    Build(true);
    EXPECT_EQ(weapon->CurrentWeapon(), weapon->SingleWeapon().get());
    EXPECT_FALSE(weapon->DoubleWeapon()->model->activeSelf());
    // Choosing the other variant changes what CurrentWeapon returns and swaps the active flags of
    // the two models in the same call, with no step needed.
    weapon->SetDoubleWeapon(true);
    EXPECT_EQ(weapon->CurrentWeapon(), weapon->DoubleWeapon().get());
    EXPECT_TRUE(weapon->DoubleWeapon()->model->activeSelf());
    EXPECT_FALSE(weapon->SingleWeapon()->model->activeSelf());
}

} // namespace
