#pragma once

#include <climits>

#include "engine/scene/RectTransform.h"
#include "game/core/TupleCache.h"
#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons {
class Minigun;
}

namespace Vexmoor::Weapons::Animations {

// The minigun's driver: the reloadable automatic gun's with the shooting states tagged "SHOT_IN" (the
// spin-up) and "SHOT_LOOP", the barrel spin and the magazine bar on the gun model.
//
// At creation it finds, among the model's descendants (names containing, ignoring case), the display
// point "ep_display" and the spinning part "ep_turn", and makes a copy of the definition's
// minigunSettings.bulletCanvasPrefab under the display: the copy's rectangle is the bar's frame, the
// rectangle of its first image the bar. A model without those parts, or a definition without the
// template, goes without them; a template without an image is a content error, logged naming the
// definition and the field.
//
// Layer 0's states: entering one tagged SHOT_LOOP while the trigger is held raises OnStartLoopShot
// (the minigun fires a shot); entering any other raises OnEndLoopShot.
//
// While the game plays, each frame after the base work: the bar is drawn again when the magazine, the
// capacity or the saved bullets changed (its right offset is minus the frame's right offset times
// clamp(1 - magazine / capacity, 0.1, 1), its top offset kept); then the spin: while a shooting state
// plays, the barrel turns about its local back axis by lerp(0, maxRotateVelocity, t) degrees a frame,
// t running from 0 to 1 over startRotateTime from the start of the shooting; after it, by
// lerp(maxRotateVelocity, 0, t) with t over endRotateTime from the end, whatever speed was reached.
class MinigunAnimator final : public AutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_TAG_SHOT_IN = engine::StringToHash("SHOT_IN");
    static constexpr std::int32_t ID_TAG_SHOT_LOOP = engine::StringToHash("SHOT_LOOP");
    static constexpr float MIN_BAR_FACTOR = 0.1f;

    MinigunAnimator();
    ~MinigunAnimator() override;

    void OnStateChange(engine::AnimatorStateInfo state, int layer) override;
    // Layer 0 is in (or moving to) a state tagged SHOT_IN or SHOT_LOOP.
    bool IsShooting() const override;
    void OnFrame() override;

    engine::RectTransform* BulletBarDisplay() const { return m_bulletBarDisplay.get(); }
    engine::RectTransform* BulletBarCanvas() const { return m_bulletBarCanvas.get(); }
    engine::Transform* Barrel() const { return m_barrel.get(); }
    bool IsRotate() const { return m_isRotate; }

protected:
    void OnCreate() override;

private:
    void CreateBulletBar(engine::Transform& display);
    void DrawBulletBar();
    void Spin();

    engine::Ref<engine::RectTransform> m_bulletBarDisplay;
    engine::Ref<engine::RectTransform> m_bulletBarCanvas;
    engine::Ref<engine::Transform> m_barrel;
    Timer m_startTimer;
    Timer m_endTimer;
    bool m_isRotate = false;
    engine::Ref<engine::Component> m_weapon;
    TupleCache<int, int, int> m_magazineDisplayCache{INT_MAX, INT_MAX, INT_MAX};
    float m_maxRotateVelocity = 0.0f;
};

} // namespace Vexmoor::Weapons::Animations
