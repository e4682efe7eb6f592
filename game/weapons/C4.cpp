/*
 * Keeps one charge object per ammunition kind and moves it between hand, throw and explosion, with
 * the animator setting the pace. ResetWeapon makes the charges and listens to their OnDead;
 * ReloadBomb puts one in hand and ExecuteRealThrow sends it off. Detonate calls C4Bomb::Explode,
 * whose OnDead event comes back to OnBombExploded, where the saved count drops. m_bombInHand
 * decides whether input throws or detonates, and fired marks a throw whose charge is still to be
 * paid for.
 */
#include "game/weapons/C4.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Routine.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/level/SceneSettings.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/C4Bomb.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/C4Animator.h"
#include "game/weapons/animations/WeaponAnimation.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* C4_THROW_POSITION = ":ep_c4_bomb";
constexpr const char* NOT_IMPLEMENTED = "The method or operation is not implemented.";

// Null when the controller is absent or of another type. Callers test for it and skip just the
// animator call.
Animations::C4Animator* Driver(const Weapon& weapon)
{
    return dynamic_cast<Animations::C4Animator*>(weapon.AnimatorController());
}
} // namespace

C4::C4()
{
    // Reserves buckets up front; this is no limit on how many kinds the map can hold.
    m_c4Bombs.reserve(BOMB_CAPACITY);
}

C4::~C4() = default;

void C4::Initialize()
{
    Throwable::Initialize();
    throwPosition = TransformExtension::FindContains(*transform(), C4_THROW_POSITION,
                                                     StringComparison::OrdinalIgnoreCase);
    if (!throwPosition)
        Log::Error(engine::ContentException(weaponSettings->assetPath(), "fields.model",
                                            "the model has no part named like \"" +
                                                std::string(C4_THROW_POSITION) + "\"")
                       .what());
    SetDoubleWeapon(false);
}

void C4::OnDestroyed()
{
    // The OnDead handlers capture this weapon, and the charges are separate objects, so the
    // handlers must be removed before the weapon goes away.
    for (auto& [type, charge] : m_c4Bombs)
        Forget(charge);
    Throwable::OnDestroyed();
}

void C4::Forget(Charge& charge)
{
    if (C4Bomb* bomb = charge.bomb.get()) bomb->OnDead.Remove(charge.gone);
    // Clearing the token leaves the entry ready for a new subscription, whether or not the bomb
    // still existed.
    charge.gone = {};
}

C4Bomb* C4::Bomb(BulletType type) const
{
    auto found = m_c4Bombs.find(type);
    return found != m_c4Bombs.end() ? found->second.bomb.get() : nullptr;
}

BulletType C4::CurrentType()
{
    const BulletSettings* bullet = CurrentBullet();
    return bullet != nullptr ? bullet->type : BulletType::Default;
}

C4Bomb* C4::CurrentBomb()
{
    return Bomb(CurrentType());
}

int C4::Charges()
{
    return weaponSettings ? weaponSettings->GetBullets(CurrentType()) : 0;
}

engine::Routine C4::ResetWeapon(SceneSettings* scene)
{
    // The base reset finishes first; the charges are then rebuilt without another suspension, so
    // no other code sees a half-built set.
    co_await Throwable::ResetWeapon(scene);
    if (Animations::WeaponAnimation* driver = AnimatorController()) driver->ResetAnimator();
    const std::vector<BulletSettings>& bullets = weaponSettings->bullets;
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const engine::Template* prefab = bullets[i].bulletPrefab.get();
        // Finds the entry left by an earlier reset, or makes an empty one. If two bullets share a
        // type, the later one replaces the charge of the earlier.
        Charge& charge = m_c4Bombs[bullets[i].type];
        // Unsubscribing comes before the old object is destroyed and its reference cleared, since
        // Forget reaches the event through that reference.
        Forget(charge);
        if (C4Bomb* old = charge.bomb.get()) engine::Destroy(old->gameObject());
        // Cleared before the checks below, so a kind whose template fails them is left with a null
        // bomb and the loop goes on to the next kind.
        charge.bomb = nullptr;
        const std::string field = "fields.bullets[" + std::to_string(i) + "].bulletPrefab";
        if (prefab == nullptr) {
            Log::Error(
                engine::ContentException(weaponSettings->assetPath(), field, "names no charge template")
                    .what());
            continue;
        }
        engine::GameObject* object = engine::Instantiate(*prefab);
        // A charge waits inactive until ReloadBomb restores it. Explode ignores it in that state,
        // and Rise takes it as free to load.
        object->SetActive(false);
        C4Bomb* bomb = object->GetComponent<C4Bomb>();
        if (bomb == nullptr) {
            engine::Destroy(object);
            Log::Error(engine::ContentException(weaponSettings->assetPath(), field,
                                                "the charge template " + prefab->name() + " has no C4Bomb")
                           .what());
            continue;
        }
        if (scene != nullptr) scene->MoveGameObject(object);
        const BulletType type = bullets[i].type;
        charge.bomb = bomb;
        // The type is captured by value, so the right kind is paid for even if the player has
        // changed ammunition since the throw.
        charge.gone = bomb->OnDead.Add([this, type](IMortal&) { OnBombExploded(type); });
    }
    // ReloadBomb returns early without charges or a bomb, leaving this false; the SetBombInHand
    // call after it then tells the animator that the hand is empty.
    m_bombInHand = false;
    ReloadBomb();
    SetBombInHand(m_bombInHand);
    m_readyToThrow = false;
    m_readyToDetonate = false;
    fired = false;
}

void C4::Rise()
{
    Throwable::Rise();
    const C4Bomb* bomb = CurrentBomb();
    // An active charge is either in hand already or lying where it was thrown, and loading it
    // again would pull it back. Only an inactive one is fetched.
    if (Charges() > 0 && bomb != nullptr && !bomb->gameObject()->activeSelf()) ReloadBomb();
    SetBombInHand(m_bombInHand);
    if (m_bombInHand) StartWindUp();
}

void C4::StartWindUp()
{
    if (Animations::C4Animator* driver = Driver(*this)) driver->StartThrow();
    m_powerTime = engine::Time::time();
}

void C4::SetBombInHand(bool inHand)
{
    if (Animations::C4Animator* driver = Driver(*this)) driver->SetBombInHand(inHand);
}

void C4::ReloadBomb()
{
    C4Bomb* bomb = CurrentBomb();
    if (Charges() <= 0 || bomb == nullptr) return;
    m_bombInHand = true;
    SetBombInHand(true);
    bomb->Restore(throwPosition.get());
    // Restarts the measure of power, so time spent before this charge came to hand does not count
    // towards its throw.
    m_powerTime = engine::Time::time();
}

void C4::ReleaseShoot()
{
    // Only starts the animation; m_bombInHand stays true until ExecuteRealThrow, which is where
    // the charge really leaves.
    if (!m_bombInHand) return;
    if (Animations::C4Animator* driver = Driver(*this)) driver->Throw();
    SetBombInHand(true);
}

void C4::Shoot()
{
    if (m_bombInHand) return;
    if (Animations::C4Animator* driver = Driver(*this)) driver->Detonate();
}

void C4::ShootHudButton()
{
    if (!m_bombInHand) {
        if (Animations::C4Animator* driver = Driver(*this)) driver->Detonate();
    } else if (!fired) {
        StartWindUp();
    }
}

void C4::ExecuteRealThrow()
{
    // The drop state and a clip event may both ask: the charge in hand leaves once.
    if (!m_bombInHand) return;
    // Cleared before the throw, so a second request returns at the test above and cannot apply
    // another impulse.
    m_bombInHand = false;
    SetBombInHand(false);
    fired = true;
    m_readyToThrow = false;
    if (C4Bomb* bomb = CurrentBomb()) bomb->Throw(ThrowImpulse(m_powerTime));
}

void C4::Detonate()
{
    m_readyToDetonate = false;
    if (Animations::C4Animator* driver = Driver(*this)) driver->EndDetonate();
    // Only a charge that is out goes off; its going off ends the charge out (OnBombExploded).
    if (C4Bomb* bomb = CurrentBomb(); bomb != nullptr && !m_bombInHand) bomb->Explode();
    // Must follow Explode, because OnBombExploded spends a charge only while fired is true. With 3
    // saved, the explosion makes it 2 and clears the flag; clearing it first would leave 3. This
    // line also covers the case where nothing exploded.
    fired = false;
}

void C4::OnBombExploded(BulletType type)
{
    // One throw pays once: after the first explosion clears the flag, further events change
    // nothing until the next throw.
    if (!fired) return;
    fired = false;
    weaponSettings->DiscountBullets(type, 1);
}

void C4::StartThrow()
{
    throw engine::NotSupportedException(NOT_IMPLEMENTED);
}

void C4::EndThrow()
{
    throw engine::NotSupportedException(NOT_IMPLEMENTED);
}

} // namespace Vexmoor::Weapons
