/*
 * Launches pooled rockets, one for each time the launcher is armed. Shoot checks the saved
 * ammunition and m_fired, and BeginRealShoot then spends a bullet, takes a rocket from the pool of
 * the current kind, places it and propels it. The pools live in m_rockets, keyed by ammunition
 * kind: ResetWeapon fills the map and OnGameOver empties it, and while it is empty no rocket can
 * leave.
 */
#include "game/weapons/RocketLauncher.h"

#include "engine/math/Quaternion.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/Rocket.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/GunAnimator.h"
#include "game/weapons/detail/Launching.h"

namespace Vexmoor::Weapons {

namespace {
constexpr std::string_view ORIGIN_NAME = ":weapon";
} // namespace

RocketLauncher::RocketLauncher() = default;
RocketLauncher::~RocketLauncher() = default;

void RocketLauncher::Initialize()
{
    Gun::Initialize();
    m_rockets.clear();
    m_origin = &detail::RequireModelPoint(*this, ORIGIN_NAME);
    SetDoubleWeapon(false);
}

engine::Routine RocketLauncher::ResetWeapon(SceneSettings* scene)
{
    co_await Gun::ResetWeapon(scene);
    if (!weaponSettings) co_return;
    const engine::Scene target = detail::SceneOf(scene);
    for (std::size_t i = 0; i < weaponSettings->bullets.size(); ++i) {
        const BulletType type = weaponSettings->bullets[i].type;
        // The old pool must go first, because emplace leaves an existing key untouched. If a kind
        // is listed twice, the later entry's pool remains.
        m_rockets.erase(type);
        m_rockets.emplace(type,
                          detail::MakeBulletPool<Rocket>(*weaponSettings, i, target, POOL_SIZE, "Rocket"));
        // Waiting after each pool spreads the construction: three kinds take three waits. Until
        // its turn comes, a kind still has the pool it had before the reset.
        co_await engine::NextFrame();
    }
}

// The returned pointer does not own the pool and is valid until the next reset, Initialize or game
// over drops that pool.
Pool<Rocket>* RocketLauncher::Rockets(BulletType type) const
{
    auto found = m_rockets.find(type);
    return found != m_rockets.end() ? &found->second->pool() : nullptr;
}

int RocketLauncher::SavedRockets() const
{
    const BulletSettings* bullet = m_currentBullet;
    if (bullet == nullptr && m_bullets != nullptr && !m_bullets->empty()) bullet = &m_bullets->front();
    return bullet != nullptr && weaponSettings ? weaponSettings->GetBullets(bullet->type) : 0;
}

bool RocketLauncher::BulletsAreAvailableToShoot()
{
    return SavedRockets() > 0;
}

bool RocketLauncher::EnableChangeToNext() const
{
    return Gun::EnableChangeToNext() && SavedRockets() > 0;
}

void RocketLauncher::Shoot()
{
    if (!BulletsAreAvailableToShoot() || m_fired) return;
    if (auto* animator = dynamic_cast<Animations::GunAnimator*>(AnimatorController())) animator->Shoot();
    BeginRealShoot();
    m_fired = true;
}

void RocketLauncher::BeginRealShoot()
{
    const BulletSettings* bullet = CurrentBullet();
    Pool<Rocket>* rockets = bullet != nullptr ? Rockets(bullet->type) : nullptr;
    // Leaving before BulletFired keeps the ammunition unchanged when there is no pool to take a
    // rocket from.
    if (rockets == nullptr) return;
    BulletFired();
    Rocket* rocket = rockets->Get();
    const engine::Vector3 position = m_origin ? m_origin->position() : transform()->position();
    rocket->transform()->SetPositionAndRotation(position,
                                                engine::Quaternion::LookRotation(detail::ViewForward(*this)));
    // Propel comes last: an activation of the rocket would cancel the request, and the impulse
    // follows whatever forward axis the rocket has at the next physics step, so the rotation must
    // already be set.
    rocket->Propel();
}

void RocketLauncher::Rise()
{
    Gun::Rise();
    m_fired = false;
}

void RocketLauncher::OnGameOver()
{
    m_rockets.clear();
}

void RocketLauncher::CheckAmmo()
{
    if (BulletsAreAvailableToShoot()) return;
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->ChangeWeapon(true);
}

} // namespace Vexmoor::Weapons
