#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"
#include "game/ui/hud/HUDFadeController.h"

namespace Vexmoor::UI::Hud {

// The base of the HUD's full-screen fades: an image shown through a fade controller. When a fade
// reports, the image stays shown exactly when the alpha it reached is above the smallest positive
// float. Clear hides the image and puts every image of the fade at alpha 0. Without a fade controller
// nothing fades (the operations of the derived controllers then only show or hide the image).
class HUDFadeImageController : public Script
{
public:
    // Image hidden; every image of the fade at alpha 0.
    virtual void Clear();

    engine::Image* image() const { return m_image.get(); }
    HUDFadeController* fadeController() const { return m_fadeController.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

    // Shows the image and starts a fade from `start` to `end` after `waitTime`.
    void StartFade(float start, float end, float waitTime);
    // Shows or hides the image and puts every image of the fade at `alpha` at once.
    void Still(bool shown, float alpha);
    void ShowImage(bool shown);
    virtual void OnFadeComplete(float alpha);

private:
    engine::Ref<engine::Image> m_image;
    engine::Ref<HUDFadeController> m_fadeController;
    engine::Ref<HUDFadeController> m_subscribed;
};

// The damage splash: each hit shows the next splash sprite at full alpha, which fades out after a
// wait of m_duration seconds. Hits that follow each other within m_duration seconds (game time) walk
// through the sprites, in order of severity, and stay on the last; a hit after a longer pause starts
// again at the first. The scene gives at least one sprite (without one a hit shows nothing).
class HUDDamageController final : public HUDFadeImageController
{
public:
    void ApplyDamage();

    int index() const { return m_index; }
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_duration = 4.0f;
    std::vector<engine::Ref<engine::Sprite>> m_sprites;
    int m_index = 0;
    // The game time of the last hit; below 0 before the first.
    float m_time = -1.0f;
};

// The death fade: the image fades in over the screen; when the fade reports, OnDead is raised
// (whatever alpha it reached).
class HUDDeadController final : public HUDFadeImageController
{
public:
    void StartDead();
    engine::Event<>& OnDead() { return m_onDead; }

protected:
    void OnFadeComplete(float alpha) override;

private:
    engine::Event<> m_onDead;
};

// The cover of a scene change: it fades in before the level loads its next scene (ExitScene), stays
// fully shown while the scene loads (ChangeToWaitScene, the new HUD's first state) and fades out once
// the new scene plays (EnterScene). The two fades answer the controller's Duration, though each reports
// after 1 s of fading.
class HUDSceneChangeController final : public HUDFadeImageController
{
public:
    float EnterScene();
    float ExitScene();
    void ChangeToWaitScene();
};

} // namespace Vexmoor::UI::Hud
