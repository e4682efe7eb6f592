#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/GameDifficulty.h"

namespace Vexmoor {

class AnimatedBar;
class LevelDatabase;
class LevelSettings;

// The completion bar of a level button: its bar's target image hidden for a level not completed,
// shown and filled for a completed one.
class HomeLevelCompletedBar : public Script
{
public:
    void Initialize(bool isComplete);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<AnimatedBar> m_animatedBar;
};

// A story level's button on the home map: its label shows the level's story number, its completion
// bar whether the level is completed; a tap opens the level selector on it.
class HomeLevelButton : public Script, public engine::IPointerClickHandler
{
public:
    LevelSettings* Level() const { return m_level.get(); }
    void SetLevel(LevelSettings* level);

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnStart() override;

private:
    engine::Ref<LevelSettings> m_level;
    engine::Ref<engine::Text> m_text;
    engine::Ref<HomeLevelCompletedBar> m_completedBar;
};

// Shows exactly the buttons of the levels unlocked at the normal difficulty and scrolls the map to the
// last unlocked story level's button (the map stays when no button holds it). The buttons are those
// among its active children when it is created.
class HomeLevelButtonsController : public Script
{
public:
    void SanpToUnlockLevel(engine::ScrollRect& scroll);
    const std::vector<engine::Ref<HomeLevelButton>>& buttons() const { return m_buttons; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    engine::Ref<engine::ScrollRect> m_mapScroll;
    engine::Ref<LevelDatabase> m_storyLevles;
    std::vector<engine::Ref<HomeLevelButton>> m_buttons;
};

// A difficulty light of a level button: for an unlocked level, on exactly when the level is completed
// at its difficulty; a locked level's light keeps its state.
class HomeDifficultyLigth : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    engine::Ref<HomeLevelButton> m_levelButton;
    Data::GameDifficulty m_difficulty = Data::GameDifficulty::Normal;
    engine::Ref<engine::Image> m_image;
};

// The day of the level director's current story level ("Day {0}" by default); its object is switched
// off when there is none or its story data is not enabled.
class HomeDayDisplay : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;

private:
    engine::Ref<engine::Text> m_text;
    std::string m_patern = "Day {0}";
};

// A notice panel shown the first time a home map is made in a run (Init shows it again next time).
class HomeDemo : public Script
{
public:
    // The maker's social page.
    static constexpr const char* SOCIAL_PAGE_URL = "https://vexmoor.example/community";

    static void Init() { s_isShow = true; }
    void OnClose();
    void OnOpenLink();

protected:
    void OnCreate() override;

private:
    static inline bool s_isShow = true;
};

} // namespace Vexmoor
