/*
 * Shoots pooled arrows in a cycle: RecallArrow parents an arrow to the bow, Shoot starts
 * m_powerTimer, ReleaseShoot pauses it, and RealThrowArrow turns the timer's reading into an
 * impulse and lets the arrow go. m_currentArrow tells whether an arrow is on the string, and each
 * of these steps checks it first. Initialize has to come before ResetWeapon, since it finds the
 * point the first arrow is parented to.
 */
#include "game/weapons/Rambow.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/player/CameraController.h"
#include "game/weapons/ArrowObject.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/RambowAnimator.h"
#include "game/weapons/detail/Launching.h"

namespace Vexmoor::Weapons {

namespace {
constexpr std::string_view ORIGIN_NAME = ":ep_arrow";
} // namespace

Rambow::Rambow() = default;
Rambow::~Rambow() = default;

void Rambow::Initialize()
{
    Weapon::Initialize();
    SetDoubleWeapon(false);
    m_arrowOrigin = &detail::RequireModelPoint(*this, ORIGIN_NAME);
    const BulletSettings* bullet = CurrentBullet();
    // Written as a negated comparison so that NaN is refused as well; a test for throwTime <= 0
    // would let it pass.
    if (bullet == nullptr || !(bullet->throwTime > 0.0f))
        throw engine::ContentException(weaponSettings ? weaponSettings->assetPath() : name(),
                                       "fields.bullets[0].throwTime", "the draw time must be above 0");
    m_powerTimer.duration = bullet->throwTime;
    // Without auto reset a draw held beyond throwTime stays at full power instead of starting
    // over.
    m_powerTimer.autoReset = false;
    m_powerTimer.Stop();
}

Animations::RambowAnimator* Rambow::Animator() const
{
    return dynamic_cast<Animations::RambowAnimator*>(AnimatorController());
}

ArrowObject* Rambow::CurrentArrow() const
{
    return m_currentArrow.get();
}

Pool<ArrowObject>* Rambow::Arrows() const
{
    return m_arrows ? &m_arrows->pool() : nullptr;
}

engine::Routine Rambow::ResetWeapon(SceneSettings* scene)
{
    co_await Weapon::ResetWeapon(scene);
    m_arrows.reset();
    // Forgotten along with the old pool: RecallArrow does nothing while an arrow is set, so the
    // new pool's first arrow would not go on the string.
    m_currentArrow = engine::Ref<ArrowObject>();
    if (!weaponSettings || CurrentBullet() == nullptr) co_return;
    // The pointer difference gives the bullet's index, which holds only while CurrentBullet points
    // into this same bullets array.
    const std::size_t index = static_cast<std::size_t>(CurrentBullet() - weaponSettings->bullets.data());
    m_arrows = detail::MakeBulletPool<ArrowObject>(*weaponSettings, index, detail::SceneOf(scene), POOL_SIZE,
                                                   "ArrowObject");
    co_await engine::NextFrame();
    RecallArrow();
}

void Rambow::RecallArrow()
{
    if (!m_arrows || m_currentArrow) return;
    ArrowObject* arrow = m_arrows->Get();
    engine::Transform& self = *arrow->transform();
    engine::Transform* origin = m_arrowOrigin.get();
    self.SetParent(origin, false);
    self.SetLocalPosition(ARROW_LOCAL_POSITION);
    ObjectExtension::SetLayerRecursivily(*arrow->gameObject(), LayersAndTags::Layers::WEAPON);
    if (origin != nullptr) self.SetForward(origin->forward());
    arrow->Initialize();
    m_currentArrow = arrow;
}

void Rambow::Rise()
{
    Weapon::Rise();
    RecallArrow();
}

void Rambow::Shoot()
{
    const Animations::RambowAnimator* animator = Animator();
    if (!m_currentArrow || (animator != nullptr && !animator->IsShootEnable())) {
        // A refused press clears the flag, so the release that follows it does nothing.
        m_shooted = false;
        return;
    }
    m_shooted = true;
    m_powerTimer.Start();
    if (Animations::RambowAnimator* driver = Animator()) driver->SetShoot(true);
}

void Rambow::ReleaseShoot()
{
    if (!m_currentArrow || !m_shooted) return;
    m_shooted = false;
    if (Animations::RambowAnimator* driver = Animator()) driver->SetShoot(false);
    // Paused and not stopped, because the arrow leaves later, in RealThrowArrow, and LooseImpulse
    // still needs the time drawn.
    m_powerTimer.Pause();
}

float Rambow::LooseImpulse() const
{
    const BulletSettings* bullet = m_currentBullet;
    if (bullet == nullptr) return 0.0f;
    const float low = bullet->throwForce.Min();
    const float high = bullet->throwForce.Max();
    // The maximum is scaled by the draw and the minimum is only a floor, not the start of a blend.
    // For a range of 10 to 40, a draw of 0.1 gives 4, raised to 10, a draw of 0.5 gives 20 and a
    // full one 40, so the impulse stays at 10 for the first quarter.
    return std::max(low, std::min(high * m_powerTimer.GetNormalizedTime(), high));
}

void Rambow::RealThrowArrow()
{
    ArrowObject* arrow = m_currentArrow.get();
    if (arrow == nullptr) return;
    const Vexmoor::CameraController* cameras = CameraController();
    const engine::Camera* camera = cameras != nullptr ? cameras->SceneCamera() : nullptr;
    const engine::Transform& view = camera != nullptr ? *camera->transform() : *transform();
    // The arrow jumps from the string to the camera so that it flies along the line of sight;
    // without a camera the bow's own transform takes its place.
    arrow->transform()->SetPositionAndRotation(view.position(),
                                               engine::Quaternion::LookRotation(view.forward()));
    const BulletSettings* bullet = CurrentBullet();
    arrow->Throw(LooseImpulse(), bullet != nullptr ? bullet->missingShotParticle.get() : nullptr);
    // Emptied so that a repeated clip event throws nothing and RecallArrow can put the next arrow
    // on.
    m_currentArrow = engine::Ref<ArrowObject>();
}

void Rambow::OnFrame()
{
    Weapon::OnFrame();
    if (m_isInitialized) m_powerTimer.Update(engine::Time::deltaTime());
}

} // namespace Vexmoor::Weapons
