/*
 * Turns a weapon definition loaded from content into a weapon object in the scene, and answers for
 * the player's progress with it. The definition holds the fixed data, such as ammunition kinds,
 * attachments and skins; what is owned, carried and selected lives in the WeaponData record found
 * by type. OnAfterLoad checks the lists that the lookups rely on, and CreateWeapon later binds the
 * record's bullet event, builds one or two models and hands them to the weapon. Calls that go
 * through Record() throw when there is no GameData, whereas the statistics writers go through
 * TryRecord() and skip the record.
 */
#include "game/weapons/WeaponSettings.h"

#include <string>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/data/BulletData.h"
#include "game/data/EnumText.h"
#include "game/data/GameData.h"
#include "game/data/WeaponData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/CameraController.h"
#include "game/weapons/AttachmentIDUtility.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/InnerWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponFactory.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons {

WeaponSettings::WeaponSettings() = default;

WeaponSettings::~WeaponSettings() = default;

// The record is looked up afresh on each call and not kept, so after a load or a new game the next
// call finds the current one. Null means that there is no GameData instance.
Data::WeaponData* WeaponSettings::TryRecord() const
{
    Data::GameData* gameData = Data::GameData::Instance();
    return gameData != nullptr ? &gameData->GetWeapon(type) : nullptr;
}

// For callers that cannot give a meaningful answer without progress; the exception names the
// definition. Code that may run without game data uses TryRecord() and tests for null.
Data::WeaponData& WeaponSettings::Record() const
{
    Data::WeaponData* record = TryRecord();
    if (record == nullptr)
        throw engine::InvalidOperationException("WeaponSettings: no game data holds the progress of " +
                                                name());
    return *record;
}

// ---- Creation -----------------------------------------------------------------------------------

namespace {

// This is searched for as part of a child's name, ignoring case, so a child called
// "Camera_Weapon_Offset_01" also matches.
constexpr std::string_view OFFSET_NAME = "camera_weapon_offset";
constexpr std::string_view GUN_RENDERER_NAME = "weapon";

// Throws when a part of the definition that creation needs is missing.
void Require(bool present, const WeaponSettings& settings, const char* field, const std::string& problem)
{
    // The field is the path of the faulty entry inside the content, so the error leads straight to
    // the value to correct.
    if (!present) throw engine::ContentException(settings.assetPath(), field, problem);
}

// A weapon with a magazine fires from it: its capacity, of which the whole part counts, is at least one
// bullet and a count of bullets an int holds.
void RequireMagazine(const WeaponSettings& settings, const std::string& typeName)
{
    const float capacity = settings.gunSettings.defaultMagazineCapacity;
    // Only the whole part counts, so 0.5 is refused as an empty magazine while 1.9 passes and
    // means one bullet. A NaN also fails this comparison and is refused.
    Require(capacity >= 1.0f, settings, "fields.gunSettings.defaultMagazineCapacity",
            "the magazine of the weapon " + typeName + " holds no bullet (" + fmt::format("{}", capacity) +
                "): it needs a capacity of 1 or more");
    // The bound is 2 to the power of 31, which a float holds exactly. The largest int, 2147483647,
    // has no exact float and would round up to this same number, so the test has to be a strict
    // "less than".
    Require(capacity < 2147483648.0f, settings, "fields.gunSettings.defaultMagazineCapacity",
            "the magazine capacity " + fmt::format("{}", capacity) + " of the weapon " + typeName +
                " is more bullets than a count holds");
}

} // namespace

// Builds in two stages: first everything that can be checked without a scene object, then the
// object itself inside a try block that takes it down again on failure. The caller therefore gets
// either a complete weapon or an exception, which is a ContentException for any standard exception
// raised while building.
Weapon* WeaponSettings::CreateWeapon(Data::GameData* gameData, engine::Transform* parent,
                                     PlayerCameraAnimation* cameraAnimation,
                                     PlayerWeaponCameraAnimation* weaponCameraAnimation)
{
    const std::string typeName = Data::EnumText(type);
    const engine::ComponentType* weaponClass = WeaponFactory::Find(WeaponFactory::WEAPON_TYPES(), type);
    const engine::ComponentType* driver = WeaponFactory::Find(WeaponFactory::WEAPON_ANIMATORS(), type);
    const bool isDouble = WeaponFactory::IsDoubleWeaponType(type);
    // Null is normal for a single weapon, which is why the check below looks at this driver only
    // when isDouble is set.
    const engine::ComponentType* doubleDriver =
        isDouble ? WeaponFactory::Find(WeaponFactory::DOUBLE_WEAPON_ANIMATORS(), type) : nullptr;
    // The requirements come before GameObject::Create, so a failure here leaves nothing behind in
    // the scene. They also make the dereferences of the model templates further down valid.
    Require(weaponClass != nullptr && driver != nullptr && (!isDouble || doubleDriver != nullptr), *this,
            "fields.type", "no weapon class builds the weapon type " + typeName);
    Require(static_cast<bool>(model), *this, "fields.model",
            "the weapon " + typeName + " has no model template");
    Require(static_cast<bool>(animator), *this, "fields.animator",
            "the weapon " + typeName + " has no animator controller");
    if (isDouble) {
        Require(static_cast<bool>(doubleModel), *this, "fields.doubleModel",
                "the dual-wield weapon " + typeName + " has no double model template");
        Require(static_cast<bool>(doubleAnimator), *this, "fields.doubleAnimator",
                "the dual-wield weapon " + typeName + " has no double animator controller");
    }

    // Binding precedes the build and is not undone if the build fails; the bound flag keeps a
    // second attempt from subscribing again. With a null gameData no binding takes place, yet the
    // skin lookup below still needs a GameData instance.
    if (gameData != nullptr) Initialize(gameData->GetWeapon(type));
    engine::GameObject* object = engine::GameObject::Create(typeName);
    // Names the content field blamed for an exception that carries no field of its own. It moves
    // on to the double model just before that one is built, so the same fault is reported against
    // the right template.
    const char* building = "fields.model";
    try {
        auto* weapon = dynamic_cast<Weapon*>(object->AddComponent(*weaponClass));
        if (weapon == nullptr)
            throw engine::InvalidOperationException("the weapon class of " + typeName + " is not a Weapon");
        object->transform()->SetParent(parent, false);
        weapon->SetCameraAnimation(cameraAnimation);
        weapon->weaponSettings = this;
        // Read once and used for both models, so a dual-wield pair wears the same skin. It is null
        // when the selected skin is not listed in the definition.
        engine::Material* skin = GetCurrentSkin();
        weapon->SetSingleWeapon(CreateInnerWeapon(*object->transform(), *model, *driver, animator.get(),
                                                  handDefaultMaterial.get(), skin, cameraAnimation,
                                                  weaponCameraAnimation));
        if (isDouble) {
            building = "fields.doubleModel";
            weapon->SetDoubleWeapon(CreateInnerWeapon(*object->transform(), *doubleModel, *doubleDriver,
                                                      doubleAnimator.get(), handDefaultMaterial.get(), skin,
                                                      cameraAnimation, weaponCameraAnimation));
        }
        // Has to follow both inner weapons, since their models are children of the object by then.
        WeaponFactory::SetDisableShadow(*object);
        // The address of the definition's own list is passed, so the list must not be replaced or
        // resized while weapons made from it are in use.
        weapon->SetBullets(&bullets);
        // Whether the weapon uses a magazine is known from its class, so this check has to wait
        // for the instance. Weapons that do not reload may leave the capacity unset.
        if (dynamic_cast<IRelodableWeapon*>(weapon) != nullptr) RequireMagazine(*this, typeName);
        return weapon;
    } catch (const engine::ContentException&) {
        // This error already names its field, for example the magazine capacity, so it goes on
        // unchanged; the handler below would replace that field with the model's.
        object->SetActive(false);
        engine::Destroy(object);
        throw;
    } catch (const std::exception& error) {
        object->SetActive(false);
        engine::Destroy(object);
        // Gives other errors a place in the content: a second model without an Animator, for
        // instance, arrives as a ContentException on "fields.doubleModel" with the original text.
        throw engine::ContentException(assetPath(), building, error.what());
    }
}

// Makes one model under the weapon's object and equips it with its animation driver, cameras,
// layer and materials. It throws plain InvalidOperationExceptions because it cannot tell whether
// it is building the single or the double model; CreateWeapon adds the field.
std::shared_ptr<InnerWeapon> WeaponSettings::CreateInnerWeapon(
    engine::Transform& parent, const engine::Template& model, const engine::ComponentType& animatorType,
    engine::AnimatorController* animator, engine::Material* handMaterial, engine::Material* gunMaterial,
    PlayerCameraAnimation* cameraAnimation, PlayerWeaponCameraAnimation* weaponCameraAnimation)
{
    engine::GameObject* instance = engine::Instantiate(model, &parent, false);
    auto* engineAnimator = instance->GetComponent<engine::Animator>();
    engine::Transform* offset = TransformExtension::FindContains(*instance->transform(), OFFSET_NAME,
                                                                 StringComparison::OrdinalIgnoreCase);
    // Both parts are needed later, the Animator by the lines below and the offset by the finished
    // InnerWeapon, so a model lacking either is removed before anything is added to it.
    if (engineAnimator == nullptr || offset == nullptr) {
        instance->SetActive(false);
        engine::Destroy(instance);
        throw engine::InvalidOperationException("the model " + model.name() +
                                                (engineAnimator == nullptr
                                                     ? " has no Animator at its root"
                                                     : " has no child named camera_weapon_offset"));
    }
    engineAnimator->SetController(animator);
    // The animation has to keep running while the model is out of view, since its state drives
    // more than the picture. Root motion is off so that clips cannot move the model away from its
    // parent.
    engineAnimator->SetCullingMode(engine::AnimatorCullingMode::AlwaysAnimate);
    engineAnimator->SetApplyRootMotion(false);

    auto* driver = dynamic_cast<Animations::WeaponAnimation*>(instance->AddComponent(animatorType));
    // The instance is not removed here: it hangs under the weapon's object, which CreateWeapon
    // destroys when the exception reaches it.
    if (driver == nullptr)
        throw engine::InvalidOperationException("the animation driver " + animatorType.name +
                                                " is not a WeaponAnimation");
    driver->SetCameraAnimation(cameraAnimation);
    driver->SetWeaponCameraAnimation(weaponCameraAnimation);
    instance->AddComponent<Animations::FixSoundWeaponEvent>();
    CameraController* cameras = WeaponFactory::AddCameracontroller(*instance);

    // The argument true includes inactive children, so parts that are switched on later have these
    // settings too.
    for (engine::SkinnedMeshRenderer* skinned :
         instance->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        // Bounds are refreshed from the animated pose even off screen; with stale bounds a weapon
        // held close to the camera could be culled while it is in view.
        skinned->SetUpdateWhenOffscreen(true);
        skinned->SetAllowOcclusionWhenDynamic(false);
    }
    // Only objects that carry a renderer change layer; plain transforms and other helpers in the
    // model keep theirs.
    for (engine::Renderer* renderer : instance->GetComponentsInChildren<engine::Renderer>(true))
        renderer->gameObject()->SetLayer(LayersAndTags::Layers::WEAPON);
    WeaponFactory::SetMainMaterials(*instance, handMaterial, gunMaterial);

    auto inner = std::make_shared<InnerWeapon>();
    inner->model = instance;
    inner->animation = driver;
    inner->cameraController = cameras;
    inner->weaponCameraOffset = offset;
    // Collected once here, so that the gun's own renderers can be reached later without another
    // search by name and without touching the hands.
    for (engine::Renderer* renderer :
         WeaponFactory::GetComponentsByName<engine::Renderer>(*instance, GUN_RENDERER_NAME))
        inner->gunRenderers.emplace_back(renderer);
    return inner;
}

// ---- Binding ------------------------------------------------------------------------------------

void WeaponSettings::Initialize(Data::WeaponData& weaponData)
{
    // One definition may create several weapons. Without this guard each creation would add
    // another relay, and a single change of ammunition would raise OnBulletChange several times.
    if (m_isBound) return;
    m_isBound = true;
    // The relay holds the asset weakly: a record that outlives the asset calls nobody.
    const engine::Ref<WeaponSettings> self(this);
    auto relay = [self](const Data::BulletData& bullet) {
        if (WeaponSettings* settings = self.get()) settings->RelayBullets(bullet.ID(), bullet.Count());
    };
    // The relay is copied into both subscriptions, so this record and those that follow it report
    // through the same code.
    weaponData.OnChangeBullets.Add(relay);
    // A load or a new game gives the game new records: the relay moves on to this weapon's new one.
    Data::GameData* game = Data::GameData::Instance();
    // With no GameData instance there is no change of game to follow, so only the record passed in
    // is relayed.
    if (game == nullptr) return;
    // Held weakly as well, so the handler stored in the game data does not keep its own owner in
    // use; both references are tested when the event is raised.
    const engine::Ref<Data::GameData> owner(game);
    game->OnChangeGame.Add([self, owner, relay] {
        WeaponSettings* settings = self.get();
        Data::GameData* current = owner.get();
        if (settings != nullptr && current != nullptr)
            current->GetWeapon(settings->type).OnChangeBullets.Add(relay);
    });
}

void WeaponSettings::InitializeByPreload()
{
    if (m_isBound) return;
    // Called only for its check: with no game data it throws before the flag is set, so the
    // definition stays unbound and can be initialised later.
    Record();
    m_isBound = true;
}

// Listeners subscribe to the definition's event and not to a record's, so they keep working when a
// load replaces the records.
void WeaponSettings::RelayBullets(BulletType bullet, int count)
{
    OnBulletChange.Invoke(bullet, count);
}

// ---- Ownership and ammunition -------------------------------------------------------------------

bool WeaponSettings::IsUnlock() const
{
    return Record().IsUnlock();
}

// Besides the weapon itself this grants a first supply of its default ammunition, capped by the
// definition's maxAmmo. A weapon that lists no Default kind is unlocked without ammunition.
void WeaponSettings::Unlock()
{
    Data::WeaponData& record = Record();
    record.Unlock();
    if (const BulletSettings* bullet = GetBulletByType(BulletType::Default))
        record.AddBullets(BulletType::Default, bullet->bulletsCountForBuy, bullet->maxAmmo);
    // The M4 is the one type treated specially here: its grenades become available together with
    // the gun, but no grenades are added.
    if (type == WeaponType::M4) record.UnlockBullet(BulletType::Grenade);
}

void WeaponSettings::UnlockBullet(BulletType bullet)
{
    Record().UnlockBullet(bullet);
}

bool WeaponSettings::IsUnlockBullet(BulletType bullet) const
{
    return Record().IsUnlockBullet(bullet);
}

void WeaponSettings::AddBullets(BulletType bullet, int count)
{
    // The record takes the cap as an argument because it is the definition that knows it. A kind
    // the weapon does not list has no cap, and the call is then ignored without an error.
    if (const BulletSettings* settings = GetBulletByType(bullet))
        Record().AddBullets(bullet, count, settings->maxAmmo);
}

void WeaponSettings::DiscountBullets(BulletType bullet, int count)
{
    if (const BulletSettings* settings = GetBulletByType(bullet))
        Record().DiscountBullet(bullet, count, settings->maxAmmo);
}

int WeaponSettings::GetBullets(BulletType bullet) const
{
    return Record().GetBullets(bullet);
}

bool WeaponSettings::IsFullAmmo(BulletType bullet) const
{
    const BulletSettings* settings = GetBulletByType(bullet);
    // An equality test, so it relies on counts being kept at or below the cap: with a cap of 90,
    // 89 is not full and 90 is. A kind that is not listed is never full.
    return settings != nullptr && GetBullets(bullet) == settings->maxAmmo;
}

float WeaponSettings::GetNormalizeBullets(BulletType bullet) const
{
    const BulletSettings* settings = GetBulletByType(bullet);
    if (settings == nullptr) return 0.0f;
    // Gives the share of the cap that is carried: 30 bullets with a maxAmmo of 120 give 0.25.
    // CheckBullets refuses caps below 1, so the range is not empty.
    return engine::Mathf::InverseLerp(0.0f, static_cast<float>(settings->maxAmmo),
                                      static_cast<float>(GetBullets(bullet)));
}

// The pointer leads into the definition's list and lasts only as long as that list is unchanged.
// Since CheckBullets refuses duplicates, the first match is the only one.
const BulletSettings* WeaponSettings::GetBulletByType(BulletType bullet) const
{
    for (const BulletSettings& settings : bullets)
        if (settings.type == bullet) return &settings;
    return nullptr;
}

// ---- Attachments --------------------------------------------------------------------------------

bool WeaponSettings::IsEnableAttachment(AttachmentId attachment) const
{
    // Two switches have to agree: the record says that the player has the part fitted, the
    // definition that the part is in use at all. A part enabled in the record but turned off in
    // the definition therefore counts as not fitted.
    if (!Record().IsEnableAttachment(attachment)) return false;
    const AttachmentSettings* settings = GetAttachmentByID(attachment);
    return settings != nullptr && settings->enable;
}

bool WeaponSettings::IsDisableAttachment(AttachmentId attachment) const
{
    return Record().IsDisableAttachment(attachment);
}

// A newly unlocked part is fitted at once, so it also goes through the slot handling of
// EnableAttachment.
void WeaponSettings::UnlockAttachment(AttachmentId attachment)
{
    Record().UnlockAttachment(attachment);
    EnableAttachment(attachment);
}

void WeaponSettings::EnableAttachment(AttachmentId attachment)
{
    // The record does not know the slots, so it is given the ids that share this one's, the
    // attachment itself included. An id that is not listed maps to slot -1, for which the list is
    // empty unless an entry uses that number.
    const std::vector<AttachmentId> slot = GetAttachmentsIDBySlot(AttachmentIDToSlot(attachment));
    Record().EnableAttachment(attachment, slot);
}

void WeaponSettings::DisableAttachment(AttachmentId attachment)
{
    Record().DisableAttachment(attachment);
}

bool WeaponSettings::IsUnlockAttachment(AttachmentId attachment) const
{
    return Record().IsUnlockAttachment(attachment);
}

std::vector<const AttachmentSettings*> WeaponSettings::GetAttachmensBySlot(int slot) const
{
    // The pointers lead into attachments, so they must not outlive a change to that list. Whether
    // the player has unlocked or fitted a part is not considered.
    std::vector<const AttachmentSettings*> found;
    for (const AttachmentSettings& settings : attachments)
        if (settings.slot == slot && settings.enable) found.push_back(&settings);
    return found;
}

std::vector<const AttachmentSettings*>
WeaponSettings::GetAttachmensByType(AttachmentType attachmentType) const
{
    std::vector<const AttachmentSettings*> found;
    for (const AttachmentSettings& settings : attachments)
        if (settings.type == attachmentType && settings.enable) found.push_back(&settings);
    return found;
}

const AttachmentSettings* WeaponSettings::GetAttachmentEnableBySlot(int slot) const
{
    // The first fitted entry in the definition's order wins. The record is asked last, so a slot
    // without usable entries gives null even when there is no game data.
    for (const AttachmentSettings& settings : attachments)
        if (settings.slot == slot && settings.enable && IsEnableAttachment(settings.id)) return &settings;
    return nullptr;
}

// Unlike GetAttachmensBySlot this ignores the enable flag, so the record also hears of parts that
// are turned off in the definition.
std::vector<AttachmentId> WeaponSettings::GetAttachmentsIDBySlot(int slot) const
{
    std::vector<AttachmentId> ids;
    for (const AttachmentSettings& settings : attachments)
        if (settings.slot == slot) ids.push_back(settings.id);
    return ids;
}

int WeaponSettings::AttachmentIDToSlot(AttachmentId attachment) const
{
    const AttachmentSettings* settings = GetAttachmentByID(attachment);
    return settings != nullptr ? settings->slot : -1;
}

const AttachmentSettings* WeaponSettings::GetAttachmentByID(AttachmentId attachment) const
{
    for (const AttachmentSettings& settings : attachments)
        if (settings.id == attachment) return &settings;
    return nullptr;
}

const AttachmentSettings* WeaponSettings::GetDefaultAttachmentBySlot(int slot) const
{
    // Default parts are found by slot alone: neither their enable flag nor the record plays a
    // role, and they may have no id.
    for (const AttachmentSettings& settings : defaultAttachments)
        if (settings.slot == slot) return &settings;
    return nullptr;
}

// ---- Skins --------------------------------------------------------------------------------------

engine::Material* WeaponSettings::GetCurrentSkin() const
{
    // The record stores only an id, which is matched against the definition's skins. Null means
    // that the id is not listed, or that the matching entry has no material.
    const Data::SkinID selected = Record().SelectedSkin();
    for (const SkinSettings& skin : skins)
        if (skin.Equals(selected)) return skin.material.get();
    return nullptr;
}

engine::Sprite* WeaponSettings::GetCurrentSkinIcon() const
{
    const Data::SkinID selected = Record().SelectedSkin();
    for (const SkinSettings& skin : skins)
        if (skin.Equals(selected)) return skin.icon.get();
    return nullptr;
}

void WeaponSettings::UnlockSkin(Data::SkinID skin)
{
    Record().UnlockSkin(skin);
}

void WeaponSettings::ChangeSkin(Data::SkinID skin)
{
    Record().ChangeSkin(skin);
}

bool WeaponSettings::IsUnlockSkin(Data::SkinID skin) const
{
    return Record().IsUnlockSkin(skin);
}

bool WeaponSettings::IsSelectedSkin(Data::SkinID skin) const
{
    return Record().IsSelectedSkin(skin);
}

// ---- Statistics ---------------------------------------------------------------------------------

void WeaponSettings::AddShot(bool succsefull)
{
    // A shot is counted in two independent places, the current level's scoreboard and the weapon's
    // record. A missing director, level or scoreboard skips only the first count, so shots outside
    // a level still reach the record.
    if (const GameManager* director = GameManager::Instance())
        if (const LevelSettings* level = director->CurrentLevel())
            if (Scoreboard* scoreboard = level->scoreboard.get()) scoreboard->AddShot(succsefull);
    if (Data::WeaponData* record = TryRecord()) record->AddShot(succsefull);
}

void WeaponSettings::AddKill(std::string_view target)
{
    // A kill without a target name has nothing to be counted under and is dropped.
    if (target.empty()) return;
    if (Data::WeaponData* record = TryRecord()) record->AddKill(target);
}

void WeaponSettings::AddHeadshot()
{
    if (Data::WeaponData* record = TryRecord()) record->AddHeadshot();
}

Data::WeaponStatsData& WeaponSettings::GetStats()
{
    // Unlike the writers above, this throws without game data, as it has to return a reference.
    // That reference belongs to the current record, so fetch it again after a load or a new game.
    return Record().Stats();
}

void WeaponSettings::Rise()
{
    if (Data::WeaponData* record = TryRecord()) record->Rise();
}

void WeaponSettings::Lower()
{
    if (Data::WeaponData* record = TryRecord()) record->Lower();
}

// ---- Content ------------------------------------------------------------------------------------

void WeaponSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The base class's fields come first. The strings are the keys used in the content, and the
    // error paths in this code repeat them after "fields.", so a renamed key has to be changed in
    // both places.
    engine::ScriptableAsset::VisitFields(visitor);
    engine::Field(visitor, "type", type);
    engine::Field(visitor, "weaponClass", weaponClass);
    engine::Field(visitor, "model", model);
    engine::Field(visitor, "doubleModel", doubleModel);
    engine::Field(visitor, "animator", animator);
    engine::Field(visitor, "doubleAnimator", doubleAnimator);
    engine::Field(visitor, "handDefaultMaterial", handDefaultMaterial);
    engine::Field(visitor, "aimAnimationDuration", aimAnimationDuration);
    engine::Field(visitor, "skins", skins);
    engine::Field(visitor, "velocityMultiplier", velocityMultiplier);
    engine::Field(visitor, "bullets", bullets);
    engine::Field(visitor, "hudSecondaryShotIcon", hudSecondaryShotIcon);
    engine::Field(visitor, "hudTertiaryShotIcon", hudTertiaryShotIcon);
    engine::Field(visitor, "hudCrosshairSprite", hudCrosshairSprite);
    engine::Field(visitor, "hudStaticCrosshairSprite", hudStaticCrosshairSprite);
    engine::Field(visitor, "hudPreviewIcon", hudPreviewIcon);
    engine::Field(visitor, "hudCrosshairRotation", hudCrosshairRotation);
    engine::Field(visitor, "hudInitialCrosshairSize", hudInitialCrosshairSize);
    engine::Field(visitor, "hudFinalCrosshairSize", hudFinalCrosshairSize);
    engine::Field(visitor, "meleeSettings", meleeSettings);
    engine::Field(visitor, "chainsawSettings", chainsawSettings);
    engine::Field(visitor, "minigunSettings", minigunSettings);
    engine::Field(visitor, "gunSettings", gunSettings);
    engine::Field(visitor, "autoGunSettings", autoGunSettings);
    engine::Field(visitor, "throwableWeaponSettings", throwableWeaponSettings);
    engine::Field(visitor, "storeSettings", storeSettings);
    engine::Field(visitor, "turretSettings", turretSettings);
    engine::Field(visitor, "plasmaSettings", plasmaSettings);
    engine::Field(visitor, "attachments", attachments);
    engine::Field(visitor, "defaultAttachments", defaultAttachments);
}

void WeaponSettings::OnAfterLoad()
{
    // Comes first because the attachment checks below judge each id against this type.
    if (type == WeaponType::None)
        throw engine::ContentException(assetPath(), "fields.type", "a weapon definition needs a weapon type");
    // Default parts may go without an id; a fitted attachment always has one of the weapon's block.
    const auto checkIds = [this](const std::vector<AttachmentSettings>& list, const char* field,
                                 bool allowNone) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const AttachmentId id = list[i].id;
            if ((allowNone && id == AttachmentId::None) || AttachmentIDUtility::IsWeaponAttachment(type, id))
                continue;
            // The index leads to the exact entry: a wrong id in the third attachment is reported
            // as "fields.attachments[2].id". Loading stops at the first one found.
            throw engine::ContentException(assetPath(), std::string(field) + "[" + std::to_string(i) + "].id",
                                           "Attachment " + Data::EnumText(id) +
                                               " not an attachment of the weapon " + Data::EnumText(type) +
                                               ".");
        }
    };
    checkIds(attachments, "fields.attachments", false);
    checkIds(defaultAttachments, "fields.defaultAttachments", true);
    CheckBullets();
}

void WeaponSettings::CheckBullets() const
{
    // Every kind is counted against its cap, and the weapon reaches one entry per kind.
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const std::string field = "fields.bullets[" + std::to_string(i) + "].";
        const BulletSettings& bullet = bullets[i];
        if (bullet.maxAmmo < 1)
            throw engine::ContentException(assetPath(), field + "maxAmmo",
                                           "the cap of carried " + Data::EnumText(bullet.type) +
                                               " ammunition is " + std::to_string(bullet.maxAmmo) +
                                               ": it needs to be 1 or more");
        // Each entry is compared only with those before it, so the later of two equal kinds is
        // blamed: if entries 0 and 2 match, the error is on "fields.bullets[2].type" and its text
        // points to bullets[0].
        for (std::size_t k = 0; k < i; ++k)
            if (bullets[k].type == bullet.type)
                throw engine::ContentException(assetPath(), field + "type",
                                               "the ammunition " + Data::EnumText(bullet.type) +
                                                   " is listed twice (also at bullets[" + std::to_string(k) +
                                                   "])");
    }
}

} // namespace Vexmoor::Weapons
