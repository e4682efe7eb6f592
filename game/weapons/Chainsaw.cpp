/*
 * Runs a held cutting attack whose fuel is a float copy of a whole-number saved count. Shoot opens
 * the cut, the hit event sets m_isHit, and OnFrame burns fuel while that flag holds. BurnFuel
 * writes whole units back to the settings. ReleaseShoot and Lower clear both flags, and an empty
 * tank makes OnFrame lower the saw and ask the player for another weapon.
 */
#include "game/weapons/Chainsaw.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioManager.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/MeleeWeaponAnimator.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* CHAINSAW_ATTACK_POINT = ":saw_joint";
constexpr int LOOP_IDLE = 0;
constexpr int LOOP_CUTTING = 1;
constexpr float SECONDS_PER_MINUTE = 60.0f;
} // namespace

void Chainsaw::Initialize()
{
    // Found before the base class initializes, so attackPoint is already set while that runs.
    attackPoint = FindModelPart(CHAINSAW_ATTACK_POINT);
    AutoMeeleWeapon::Initialize();
    SetDoubleWeapon(false);
    const ParticleSettings* blood = weaponSettings->chainsawSettings.bloodHitParticle.get();
    // Without a usable effect or an attack point the saw still works: m_bloodParticle stays null
    // and AttackCallback skips the emission.
    if (blood == nullptr || blood->particleSystem.empty() || !attackPoint) return;
    const int variant = engine::Random::Range(0, static_cast<int>(blood->particleSystem.size()));
    const engine::Template* source = blood->particleSystem[static_cast<std::size_t>(variant)].get();
    if (source == nullptr) return;
    engine::GameObject* effect = engine::Instantiate(*source);
    effect->transform()->SetParent(attackPoint.get(), false);
    effect->transform()->SetLocalPosition(engine::Vector3::zero());
    effect->transform()->SetLocalScale(engine::Vector3::one());
    m_bloodParticle = effect->GetComponent<engine::ParticleSystem>();
}

int Chainsaw::SavedFuel() const
{
    return weaponSettings ? weaponSettings->GetBullets(BulletType::Default) : 0;
}

void Chainsaw::Rise()
{
    // Reading the whole count again drops any fraction burnt but not yet saved: 98.9 left against
    // a saved 99 becomes 99.
    m_gasoline = static_cast<float>(SavedFuel());
    if (AudioManager* audio = AudioManager::Instance()) audio->LoopWeaponStart(weaponSettings->name());
}

void Chainsaw::Shoot()
{
    // The first test keeps repeated calls during one cut from restarting the animation and sound.
    if (m_isShooting || m_gasoline <= 0.0f) return;
    m_isShooting = true;
    if (auto* driver = dynamic_cast<Animations::ChainsawAnimator*>(AnimatorController())) driver->Attack();
    if (AudioManager* audio = AudioManager::Instance()) audio->LoopWeaponChange(LOOP_CUTTING);
}

void Chainsaw::ReleaseShoot()
{
    AutoMeeleWeapon::ReleaseShoot();
    m_isShooting = false;
    m_isHit = false;
    if (auto* driver = dynamic_cast<Animations::ChainsawAnimator*>(AnimatorController())) driver->AttackOut();
    if (AudioManager* audio = AudioManager::Instance()) audio->LoopWeaponChange(LOOP_IDLE);
}

void Chainsaw::Lower()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->LoopWeaponStop();
    AutoMeeleWeapon::Lower();
    m_isShooting = false;
    m_isHit = false;
}

void Chainsaw::OnMeleeWeaponHit()
{
    // The event counts only during a cut, so one that arrives after release does not start the
    // fuel burning.
    if (m_isShooting) m_isHit = true;
    AutoMeeleWeapon::OnMeleeWeaponHit();
}

void Chainsaw::AttackCallback(bool damaged)
{
    AutoMeeleWeapon::AttackCallback(damaged);
    if (auto* driver = dynamic_cast<Animations::ChainsawAnimator*>(AnimatorController()))
        driver->Damage(damaged);
    if (damaged)
        if (engine::ParticleSystem* blood = m_bloodParticle.get())
            blood->Emit(weaponSettings->chainsawSettings.bloodHitParticleCount);
}

bool Chainsaw::EnableChangeToNext() const
{
    return AutoMeeleWeapon::EnableChangeToNext() && m_gasoline > 0.0f;
}

engine::Routine Chainsaw::ResetWeapon(SceneSettings* scene)
{
    // Cycling tests m_gasoline before the saw is ever raised, so it must be filled here; left at
    // 0, a fuelled saw would be passed over. This function is not itself a coroutine, so the fuel
    // is read at the call, before the returned routine is awaited.
    m_gasoline = static_cast<float>(SavedFuel());
    return AutoMeeleWeapon::ResetWeapon(scene);
}

void Chainsaw::BurnFuel(float deltaTime)
{
    m_gasoline -= weaponSettings->chainsawSettings.fuelConsumptionMinute / SECONDS_PER_MINUTE * deltaTime;
    if (m_gasoline < 0.0f) m_gasoline = 0.0f;
    // The fraction stays in m_gasoline until it makes a whole unit. With 100 saved and 60 burnt
    // per minute, 0.5 seconds leaves 99.5 and discounts 0; at 98.9 the difference is 1.1, so 1 is
    // discounted and 99 stay saved. At zero fuel the difference is the whole saved count.
    const float spent = static_cast<float>(SavedFuel()) - m_gasoline;
    if (spent > 0.0f)
        weaponSettings->DiscountBullets(BulletType::Default, static_cast<int>(std::floor(spent)));
}

void Chainsaw::OnFrame()
{
    AutoMeeleWeapon::OnFrame();
    if (!IsInitialized()) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->LoopWeaponPause(engine::Time::timeScale() == 0.0f);
    // Burning comes before the empty test, so the frame that uses the last fuel also puts the saw
    // away.
    if (m_isHit) BurnFuel(engine::Time::deltaTime());
    if (m_gasoline > 0.0f) return;
    if (auto* driver = dynamic_cast<Animations::ChainsawAnimator*>(AnimatorController())) driver->AttackOut();
    // Lowering stops the loop sound and clears the cut flags before the player is asked to change
    // weapon.
    Lower();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->ChangeWeapon(true);
}

} // namespace Vexmoor::Weapons
