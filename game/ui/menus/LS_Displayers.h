#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/core/TargetScript.h"

namespace Vexmoor {
class LanguageKey;
class LevelDatabase;
class LevelSettings;
class SceneSettings;
} // namespace Vexmoor

namespace Vexmoor::UI::LevelSelector {

// The chapter and mission caption of a level on its label: "{0} {1}-{2} {3}": the chapter key's text,
// the level's chapter number, the mission key's text and the level's place in m_levels counted from 1.
class LS_ChapterDisplayer : public TargetScript<engine::Text>
{
public:
    struct Languge
    {
        engine::Ref<LanguageKey> chapter;
        engine::Ref<LanguageKey> mission;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    void Initialize(const LevelSettings& level);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<LevelDatabase> m_levels;
    Languge m_languge;
};

// The level's name, between straight double quotes, on its label.
class LS_TitleDisplayer : public TargetScript<engine::Text>
{
public:
    void Initialize(const LevelSettings& level);
};

// Shows the icon of the level's first scene (the first scene entry that names its scene settings) and
// hides the others; a level without such an entry leaves the icons as they are.
class LS_IconDisplayer : public Script
{
public:
    struct Data
    {
        engine::Ref<SceneSettings> scene;
        engine::Ref<engine::Image> icon;

        void VisitFields(engine::FieldVisitor& visitor);
    };

    void Initilize(const LevelSettings& level);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::vector<Data> m_icons;
};

// Mirrors every text label among its children (inactive ones included) horizontally at creation.
class TextMirror : public Script
{
protected:
    void OnCreate() override;
};

} // namespace Vexmoor::UI::LevelSelector
