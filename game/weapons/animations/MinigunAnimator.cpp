/*
 * Drives the barrel spin, the magazine bar and the shot loop events of the minigun. OnCreate finds
 * the model parts and reads the settings, and each playing frame then redraws the bar if needed,
 * advances both timers and turns the barrel. State changes on layer 0 raise the loop events
 * separately from that frame work. The parts are optional: the code that uses a missing weapon,
 * bar or barrel skips its work.
 */
#include "game/weapons/animations/MinigunAnimator.h"

#include <algorithm>

#include "engine/content/ContentException.h"
#include "engine/content/Template.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/level/Game.h"
#include "game/weapons/Minigun.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons::Animations {

namespace {

constexpr std::string_view DISPLAY_NAME = "ep_display";
constexpr std::string_view BARREL_NAME = "ep_turn";

// How far the timer has run, 0..1; a timer of no duration has run its course.
float Progress(const Timer& timer)
{
    // A zero duration gives 1 without asking the timer, so a gun with no spin-up time turns at
    // full speed at once.
    return timer.duration > 0.0f ? engine::Mathf::Clamp01(timer.GetNormalizedTime()) : 1.0f;
}

} // namespace

MinigunAnimator::MinigunAnimator() = default;

MinigunAnimator::~MinigunAnimator() = default;

void MinigunAnimator::OnCreate()
{
    AutoGunRelodableAnimator::OnCreate();
    const engine::Transform& root = *transform();
    engine::Transform* display =
        TransformExtension::FindContains(root, DISPLAY_NAME, StringComparison::OrdinalIgnoreCase);
    m_barrel = TransformExtension::FindContains(root, BARREL_NAME, StringComparison::OrdinalIgnoreCase);
    Minigun* minigun = GetComponentInParent<Minigun>(true);
    // Stored as a Component, so the bar methods cast it back to Minigun.
    m_weapon = minigun;
    const WeaponSettings* settings = minigun != nullptr ? minigun->weaponSettings.get() : nullptr;
    if (settings != nullptr) {
        m_maxRotateVelocity = settings->minigunSettings.maxRotateVelocity;
        m_startTimer.duration = settings->minigunSettings.startRotateTime;
        m_endTimer.duration = settings->minigunSettings.endRotateTime;
    }
    m_startTimer.autoReset = false;
    m_endTimer.autoReset = false;
    // The spin-down has run its course: the barrel stands still.
    m_endTimer.Start();
    // At 1 the spin-down lerp gives 0. Left at 0, the timer would turn an idle barrel at full
    // speed after creation.
    m_endTimer.SetNormalizedTime(1.0f);
    m_endTimer.Pause();
    m_isRotate = false;
    // Has to follow the assignment of m_weapon, through which CreateBulletBar reaches the
    // settings.
    if (display != nullptr) CreateBulletBar(*display);
}

void MinigunAnimator::CreateBulletBar(engine::Transform& display)
{
    auto* minigun = dynamic_cast<Minigun*>(m_weapon.get());
    const WeaponSettings* settings = minigun != nullptr ? minigun->weaponSettings.get() : nullptr;
    const engine::Template* prefab =
        settings != nullptr ? settings->minigunSettings.bulletCanvasPrefab.get() : nullptr;
    if (prefab == nullptr) return;
    engine::GameObject* bar = engine::Instantiate(*prefab, &display, false);
    engine::Image* image = bar->GetComponentInChildren<engine::Image>(true);
    // Checked before the references are stored, so a rejected copy leaves both empty and
    // DrawBulletBar returns early.
    if (bar->transform()->rectTransform() == nullptr || image == nullptr) {
        Log::Error(engine::ContentException(
                       settings->assetPath(), "fields.minigunSettings.bulletCanvasPrefab",
                       "the magazine bar " + prefab->name() + " needs a rectangle at its root and an Image")
                       .what());
        bar->SetActive(false);
        engine::Destroy(bar);
        return;
    }
    m_bulletBarCanvas = bar->transform()->rectTransform();
    m_bulletBarDisplay = image->rectTransform();
}

void MinigunAnimator::OnStateChange(engine::AnimatorStateInfo state, int layer)
{
    if (layer != 0) return;
    if (IsTag(state, ID_TAG_SHOT_LOOP)) {
        // Entering the loop state without m_isShoot raises neither event.
        if (m_isShoot) OnStartLoopShot.Invoke();
    } else {
        OnEndLoopShot.Invoke();
    }
}

bool MinigunAnimator::IsShooting() const
{
    return IsStateOrNextTagged(ID_TAG_SHOT_IN) || IsStateOrNextTagged(ID_TAG_SHOT_LOOP);
}

void MinigunAnimator::OnFrame()
{
    AutoGunRelodableAnimator::OnFrame();
    // The base work above still runs outside play, but the timers and the barrel hold where they
    // are.
    if (!Game::IsPlaying()) return;
    DrawBulletBar();
    const float delta = engine::Time::deltaTime();
    // Both timers advance before Spin reads them, so a timer started in Spin gets its first step
    // on the next playing frame.
    m_startTimer.Update(delta);
    m_endTimer.Update(delta);
    Spin();
}

void MinigunAnimator::DrawBulletBar()
{
    auto* minigun = dynamic_cast<Minigun*>(m_weapon.get());
    engine::RectTransform* display = m_bulletBarDisplay.get();
    const engine::RectTransform* canvas = m_bulletBarCanvas.get();
    if (minigun == nullptr || display == nullptr || canvas == nullptr) return;
    const int magazine = minigun->MagazineBullets();
    const int capacity = minigun->MagazineCapacity();
    // The cache starts at INT_MAX, so the first real counts differ from it and the bar gets its
    // initial drawing.
    if (!m_magazineDisplayCache.Evaluate(magazine, capacity, minigun->BulletsCount())) return;
    // With 30 of 120 rounds left this is 0.75, and a frame offset of 40 puts the bar's right
    // offset at -30. A full magazine gives 0, which the clamp below raises to 0.1, or -4. A
    // capacity of zero counts as empty.
    const float empty =
        capacity > 0 ? 1.0f - static_cast<float>(magazine) / static_cast<float>(capacity) : 1.0f;
    const float factor = engine::Mathf::Clamp(empty, MIN_BAR_FACTOR, 1.0f);
    display->SetOffsetMax({-(canvas->offsetMax().x * factor), display->offsetMax().y});
}

void MinigunAnimator::Spin()
{
    float speed = 0.0f;
    if (IsShooting()) {
        // m_isRotate records that the spin-up was started, so a finished start timer is not
        // started again on each frame of held fire.
        if (!m_startTimer.IsActive() && !m_isRotate) {
            m_startTimer.Start();
            m_isRotate = true;
        }
        // With a maximum of 20 and progress 0.25 the barrel turns by 5; the spin-down at the same
        // progress gives 15.
        speed = engine::Mathf::Lerp(0.0f, m_maxRotateVelocity, Progress(m_startTimer));
    } else {
        if (!m_endTimer.IsActive() && m_isRotate) {
            m_endTimer.Start();
            m_isRotate = false;
        }
        speed = engine::Mathf::Lerp(m_maxRotateVelocity, 0.0f, Progress(m_endTimer));
    }
    if (engine::Transform* barrel = m_barrel.get()) barrel->Rotate(engine::Vector3::back(), speed);
}

} // namespace Vexmoor::Weapons::Animations
