#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// Fades the alpha of a set of images together, in unscaled time (it goes on while the game is
// paused). A fade first waits its wait time, the images keeping the start alpha; then each frame the
// alpha moves from where it is towards the target by the share clamp01(fading time / Duration), so it
// comes close to the target well before Duration. Once it has faded for more than 1 s it stops and
// raises OnComplete with the alpha it reached: a fade reports after 1 s of fading whatever its
// Duration. A new fade restarts from the values given. Null entries of the image list are skipped.
class HUDFadeController : public Script
{
public:
    // The fading time after which a fade reports.
    static constexpr float COMPLETE_TIME = 1.0f;

    float Duration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    // Raised once per fade, with its final alpha.
    engine::Event<float>& OnComplete() { return m_onComplete; }

    // A fade from `start` (or from the current alpha) to `end` after `waitTime` seconds.
    void SetFade(float start, float end, float waitTime);
    void SetFade(float end, float waitTime);
    // Every image takes `alpha` at once; the fade's own state is left as it is.
    void Stop(float alpha);

    bool IsActive() const { return m_isActive; }
    float Alpha() const { return m_alpha; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;

private:
    float m_duration = 3.0f;
    std::vector<engine::Ref<engine::Image>> m_images;
    engine::Event<float> m_onComplete;
    float m_alpha = 0.0f;
    float m_target = 0.0f;
    float m_time = 0.0f;
    float m_waitTime = 0.0f;
    bool m_isActive = false;
};

} // namespace Vexmoor::UI::Hud
