/*
 * Runs a gun that launches pooled balls and refills its own ammunition. Initialize finds the
 * launch point and wires the timer, ResetWeapon builds one pool per bullet kind, and
 * BeginRealShoot takes a ball from the current kind's pool. The recharge has two paths that meet
 * in AddToEveryKind: OnReload's ticks while frames run, and the calendar time between OnDeactivate
 * and OnActivate.
 */
#include "game/weapons/Plasma.h"

#include <algorithm>
#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Time.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/PlasmaMissile.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/detail/Launching.h"

namespace Vexmoor::Weapons {

namespace {
constexpr std::string_view ORIGIN_NAME = ":ep_shot";
} // namespace

Plasma::Plasma() = default;
Plasma::~Plasma() = default;

void Plasma::OnCreate()
{
    SemiAutoGun::OnCreate();
    // Gives the first activation a starting moment; with m_riseTime left at 0, the whole tick
    // count would be taken as time away.
    m_riseTime = engine::Calendar::NowTicks();
}

void Plasma::Initialize()
{
    SemiAutoGun::Initialize();
    m_pools.clear();
    m_origin = &detail::RequireModelPoint(*this, ORIGIN_NAME);
    SetDoubleWeapon(false);
    m_reloadTimer.duration = RELOAD_INTERVAL;
    m_reloadTimer.autoReset = true;
    // Cleared first so that a second Initialize does not bind OnReload twice and double each
    // tick's recharge.
    m_reloadTimer.OnElapsed.Clear();
    m_reloadTimer.OnElapsed.Add(this, &Plasma::OnReload);
}

engine::Routine Plasma::ResetWeapon(SceneSettings* scene)
{
    co_await SemiAutoGun::ResetWeapon(scene);
    if (!weaponSettings) co_return;
    const engine::Scene target = detail::SceneOf(scene);
    for (std::size_t i = 0; i < weaponSettings->bullets.size(); ++i) {
        const BulletSettings& bullet = weaponSettings->bullets[i];
        // emplace keeps an existing entry, so without the erase a pool from the previous reset
        // would stay in use.
        m_pools.erase(bullet.type);
        m_pools.emplace(bullet.type, detail::MakeBulletPool<PlasmaMissile>(*weaponSettings, i, target,
                                                                           POOL_SIZE, "PlasmaMissile"));
        weaponSettings->AddBullets(bullet.type, bullet.maxAmmo);
        co_await engine::NextFrame();
    }
}

Pool<PlasmaMissile>* Plasma::Missiles(BulletType type) const
{
    auto found = m_pools.find(type);
    return found != m_pools.end() ? &found->second->pool() : nullptr;
}

void Plasma::OnActivate()
{
    SemiAutoGun::OnActivate();
    if (!m_isInitialized) return;
    AddToEveryKind(WholeSecondsAway());
    m_reloadTimer.Start();
    m_reloadBullets = 0.0f;
}

void Plasma::OnDeactivate()
{
    SemiAutoGun::OnDeactivate();
    m_riseTime = engine::Calendar::NowTicks();
}

int Plasma::WholeSecondsAway() const
{
    // The integer division drops the part second, so 12.7 seconds away count as 12. The clamp
    // turns a negative span into 0 and keeps a huge one within int before the cast.
    const std::int64_t seconds = (engine::Calendar::NowTicks() - m_riseTime) / engine::TICKS_PER_SECOND;
    return static_cast<int>(std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<int>::max()));
}

void Plasma::AddToEveryKind(int count)
{
    if (count <= 0 || !weaponSettings) return;
    for (const BulletSettings& bullet : weaponSettings->bullets)
        weaponSettings->AddBullets(bullet.type, count);
}

void Plasma::OnFrame()
{
    SemiAutoGun::OnFrame();
    if (m_isInitialized) m_reloadTimer.Update(engine::Time::deltaTime());
}

void Plasma::OnReload()
{
    if (!weaponSettings) return;
    m_reloadBullets += weaponSettings->plasmaSettings.reloadPerSecond;
    // The cast truncates and the rest is carried: at a rate of 0.4 the sum runs 0.4, 0.8, 1.2, so
    // the third tick adds 1 and keeps 0.2. The first two pass 0, which AddToEveryKind ignores.
    const int whole = static_cast<int>(m_reloadBullets);
    AddToEveryKind(whole);
    m_reloadBullets -= static_cast<float>(whole);
}

void Plasma::OnShot()
{
    SemiAutoGun::OnShot();
    m_reloadTimer.Start();
}

void Plasma::BeginRealShoot()
{
    const BulletSettings* bullet = CurrentBullet();
    Pool<PlasmaMissile>* missiles = bullet != nullptr ? Missiles(bullet->type) : nullptr;
    if (missiles == nullptr) return;
    // Comes after the pool check, so a shot that can launch nothing is not reported as fired.
    BulletFired();
    PlasmaMissile* missile = missiles->Get();
    const engine::Vector3 position = m_origin ? m_origin->position() : transform()->position();
    // Placed before Initialize, because that call raises the ball's onThrow and its reactions
    // should find the ball at the muzzle.
    missile->transform()->SetPositionAndRotation(position, engine::Quaternion::identity());
    missile->Initialize(detail::ViewForward(*this), bullet->throwForce.RandomFloat(), bullet->damage,
                        bullet->force, this);
    ExecuteShootParticle();
    PlayShotSound();
}

void Plasma::RecallAttachments()
{
    SemiAutoGun::RecallAttachments();
    for (AttachmentId id : {AttachmentId::PlasmaMagazine, AttachmentId::PlasmaBouncer})
        if (AttachmentComponent* component = GetAttachment(id)) component->EnableAttachment(true);
}

} // namespace Vexmoor::Weapons
